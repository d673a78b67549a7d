/*
 * Turns the network battle's settings, frame and acknowledgement messages into fixed-size
 * little-endian byte arrays and back, and brings what a client adopts into range. The server fills
 * a settings message with MakeNetConfig and sends EncodeNetConfig's bytes; the client turns them
 * back with DecodeNetConfig and writes them into its own blocks with AdoptNetConfig. Each frame's
 * message passes the same way through EncodeNetFrame and DecodeNetFrame.
 */
#include "virelquand/game/net/net_messages.h"

#include <algorithm>
#include <cstring>

#include "platform/core/le_bytes.h"

namespace vq3 {

// The edition field is not set here and keeps the struct's default, kNetEditionCode; the frame
// rate comes from the argument, not from the settings block.
NetConfigMessage MakeNetConfig(std::int32_t frameRate, const std::int32_t* config, const std::int32_t* record) {
  NetConfigMessage m;
  m.frameRate = frameRate;
  m.level = config[kConfigLevel];
  m.life = config[kConfigLife];
  m.speed = config[kConfigSpeed];
  m.rounds = config[kConfigRounds];
  m.stage = record[kRecordLastStage];
  for (int s = 0; s < 2; ++s) {
    m.character[s] = record[kRecordLastCharacter + s];
    m.variant[s] = record[kRecordLastVariant + s];
    m.colour[s] = record[kRecordLastColour + s];
  }
  return m;
}

std::array<BYTE, kNetConfigSize> EncodeNetConfig(const NetConfigMessage& m) {
  // Thirteen words of four bytes fill the 52 bytes of kNetConfigSize. On the wire the stage sits
  // between the characters and the variants, unlike the struct's order, and DecodeNetConfig reads
  // back in this same order.
  const std::int32_t fields[13] = {m.edition,      m.frameRate,    m.level,      m.life,       m.speed,
                                   m.rounds,       m.character[0], m.character[1], m.stage,    m.variant[0],
                                   m.variant[1],   m.colour[0],    m.colour[1]};
  std::array<BYTE, kNetConfigSize> out{};
  for (int i = 0; i < 13; ++i) platform::WriteLeI32(out.data() + 4 * i, fields[i]);
  return out;
}

NetConfigMessage DecodeNetConfig(const BYTE* b) {
  NetConfigMessage m;
  auto at = [b](int i) { return platform::ReadLeI32(b + 4 * i); };
  m.edition = at(0);
  m.frameRate = at(1);
  m.level = at(2);
  m.life = at(3);
  m.speed = at(4);
  m.rounds = at(5);
  m.character[0] = at(6);
  m.character[1] = at(7);
  m.stage = at(8);
  m.variant[0] = at(9);
  m.variant[1] = at(10);
  m.colour[0] = at(11);
  m.colour[1] = at(12);
  return m;
}

std::array<BYTE, kNetFrameSize> EncodeNetFrame(const NetFrameMessage& m) {
  std::array<BYTE, kNetFrameSize> out{};
  // Bytes 0 to 3 hold the count, 4 to 7 the input word, 8 to 11 the random index.
  platform::WriteLe32(out.data(), m.count);
  platform::WriteLe32(out.data() + 4, m.input);
  platform::WriteLe32(out.data() + 8, m.randomIndex);
  return out;
}

NetFrameMessage DecodeNetFrame(const BYTE* b) {
  return NetFrameMessage{platform::ReadLe32(b), platform::ReadLe32(b + 4), platform::ReadLe32(b + 8)};
}

std::array<BYTE, kNetAckSize> MakeNetAck() {
  std::array<BYTE, kNetAckSize> out{};
  // The text is copied without its terminator; the zero-filled array supplies the zero byte after
  // it and the padding out to kNetAckSize.
  std::memcpy(out.data(), kNetAckText, std::strlen(kNetAckText));
  return out;
}

bool IsNetAck(const BYTE* bytes, std::size_t size) {
  // length counts the bytes before the first zero, or all of size when there is none. The text
  // followed by an extra character gives ten, not nine, and is refused.
  const std::size_t length = std::find(bytes, bytes + size, BYTE{0}) - bytes;
  return length == std::strlen(kNetAckText) && std::memcmp(bytes, kNetAckText, length) == 0;
}

// For example 0 becomes 1 and 120 becomes 60.
std::int32_t ClampFrameRate(std::int32_t rate) { return std::clamp(rate, kNetMinFrameRate, kNetMaxFrameRate); }

void AdoptNetConfig(const NetConfigMessage& m, const NetMenuLimits& limits, std::int32_t* config,
                    std::int32_t* record) {
  config[kConfigFrameRate] = ClampFrameRate(m.frameRate);
  config[kConfigLevel] = std::clamp(m.level, 0, 3);
  config[kConfigLife] = std::clamp(m.life, 0, 2);
  config[kConfigSpeed] = std::clamp(m.speed, 0, 2);
  config[kConfigRounds] = std::clamp(m.rounds, 1, 3);
  record[kRecordLastStage] = std::clamp(m.stage, 0, 9);
  // The count is forced into 1 to kNetCast, so a clamped character always indexes highestColour.
  // With 11 selectable characters a received 12 becomes 10, and a colour of 3 becomes 2 when that
  // character's highest index is 2.
  const int count = std::clamp(limits.selectableCount, 1, kNetCast);
  for (int s = 0; s < 2; ++s) {
    const int character = std::clamp(m.character[s], 0, count - 1);
    record[kRecordLastCharacter + s] = character;
    record[kRecordLastVariant + s] = std::clamp(m.variant[s], 0, 1);
    record[kRecordLastColour + s] = std::clamp(m.colour[s], 0, std::clamp(limits.highestColour[character], 0, 3));
  }
}

int NetBattleSide(const char* commandLine) {
  if (!commandLine) return 0;
  // Whole-string, case-sensitive comparisons: a trailing space or capital letters give 0.
  if (std::strcmp(commandLine, "netvssv") == 0) return 1;
  if (std::strcmp(commandLine, "netvscl") == 0) return 2;
  return 0;
}

}  // namespace vq3
