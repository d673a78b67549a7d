// The network battle's stream as a client takes it: the server's settings
// message adopted into the settings and records (every word within its
// menu's range, for either cast), then frame messages, which read back as
// they were sent.
#include <algorithm>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "virelquand/game/net/net_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Run run(size, 4, 1 << 16);
  // A shorter input cannot hold a settings message, so nothing is tested.
  if (size < vq3::kNetConfigSize) return 0;
  const vq3::NetConfigMessage m = vq3::DecodeNetConfig(data);
  vq3::NetMenuLimits small;
  // The smaller limits allow 11 selectable characters, each with colours up to 2.
  small.selectableCount = 11;
  small.highestColour.fill(2);
  // Adoption is checked under the default limits and then under the smaller ones, each time into
  // new arrays.
  for (const vq3::NetMenuLimits& limits : {vq3::NetMenuLimits{}, small}) {
    // Every word starts at -9, outside all checked ranges, so a word left unwritten fails its
    // check, and a stray write shows at words 0, 665 or the config's word 0.
    std::vector<std::int32_t> config(vq3::kConfigBlockWords, -9), record(vq3::kRecordWords, -9);
    vq3::AdoptNetConfig(m, limits, config.data(), record.data());
    auto in = [](std::int32_t v, int lo, int hi) { return v >= lo && v <= hi; };
    fuzz::Expect(in(config[4], 1, 60), "the frame rate is one the game draws at");
    fuzz::Expect(in(config[10], 0, 3) && in(config[11], 0, 2) && in(config[12], 0, 2) && in(config[13], 1, 3),
                 "level, life, speed and rounds are on their menus");
    fuzz::Expect(in(record[664], 0, 9), "the stage is one the select screen takes");
    for (int s = 0; s < 2; ++s) {
      const std::int32_t character = record[662 + s];
      fuzz::Expect(in(character, 0, limits.selectableCount - 1), "the character can be selected");
      fuzz::Expect(in(record[676 + s], 0, 1), "the variant is 0 or 1");
      // Reached only after the character check passed, since Expect aborts otherwise.
      fuzz::Expect(in(record[678 + s], 0, limits.highestColour[character]), "the colour is one of the character's");
    }
    fuzz::Expect(config[0] == -9 && record[0] == -9 && record[665] == -9, "other words are left alone");
  }
  // Each whole frame after the settings message is decoded and re-encoded, and a trailing partial
  // frame is ignored.
  for (std::size_t at = vq3::kNetConfigSize; at + vq3::kNetFrameSize <= size; at += vq3::kNetFrameSize) {
    const vq3::NetFrameMessage f = vq3::DecodeNetFrame(data + at);
    const auto back = vq3::EncodeNetFrame(f);
    fuzz::Expect(std::equal(back.begin(), back.end(), data + at), "a frame message reads back as sent");
  }
  return 0;
}
