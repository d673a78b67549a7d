// The network battle's messages as bytes, the command words, and what a client
// takes over from the server's settings message.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "virelquand/game/net/net_messages.h"

namespace {

// Reads four bytes little-endian. The top byte is widened to uint32 before its shift so it never
// shifts into the sign bit of int; bytes C3 0B 00 00 give 3011.
std::int32_t Le(const BYTE* p) {
  return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

TEST(NetMessages, SettingsMessageCarriesTheServersWordsInOrder) {
  // -7 in every word shows that only the chosen words reach the message.
  std::vector<std::int32_t> config(vq3::kConfigBlockWords, -7), record(vq3::kRecordWords, -7);
  config[10] = 3, config[11] = 2, config[12] = 1, config[13] = 3;
  record[662] = 4, record[663] = 9, record[664] = 6, record[676] = 1, record[677] = 0, record[678] = 2,
  record[679] = 3;
  const vq3::NetConfigMessage m = vq3::MakeNetConfig(40, config.data(), record.data());
  const auto bytes = vq3::EncodeNetConfig(m);
  ASSERT_EQ(bytes.size(), 52u);
  // Order: edition, frame rate, config 10 to 13, record 662 to 664, then record 676 to 679; 13
  // words make 52 bytes.
  const std::int32_t expected[13] = {3011, 40, 3, 2, 1, 3, 4, 9, 6, 1, 0, 2, 3};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(Le(bytes.data() + 4 * i), expected[i]) << "offset " << 4 * i;
  const vq3::NetConfigMessage back = vq3::DecodeNetConfig(bytes.data());
  // Decoding and encoding again gives the same bytes.
  EXPECT_EQ(vq3::EncodeNetConfig(back), bytes);
}

TEST(NetMessages, FrameMessageIsCountInputAndIndex) {
  const auto bytes = vq3::EncodeNetFrame({7, 0xC0F1, 0x89ABCDEF});
  // Three little-endian words; the input 0xC0F1 fills the low two bytes of the second word.
  const std::array<BYTE, 12> expected = {7, 0, 0, 0, 0xF1, 0xC0, 0, 0, 0xEF, 0xCD, 0xAB, 0x89};
  EXPECT_EQ(bytes, expected);
  const vq3::NetFrameMessage back = vq3::DecodeNetFrame(bytes.data());
  EXPECT_EQ(back.count, 7u);
  EXPECT_EQ(back.input, 0xC0F1u);
  EXPECT_EQ(back.randomIndex, 0x89ABCDEFu);
}

TEST(NetMessages, AcknowledgementIsNineCharactersThenZeros) {
  const auto ack = vq3::MakeNetAck();
  ASSERT_EQ(ack.size(), 1024u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ack.data())).size(), 9u);
  for (std::size_t i = 9; i < ack.size(); ++i) ASSERT_EQ(ack[i], 0) << i;
  EXPECT_TRUE(vq3::IsNetAck(ack.data(), ack.size()));
  // Only the bytes up to the first zero count.
  auto withTail = ack;
  withTail[500] = 'x';
  EXPECT_TRUE(vq3::IsNetAck(withTail.data(), withTail.size()));
  auto longer = ack;
  longer[9] = 'x';
  EXPECT_FALSE(vq3::IsNetAck(longer.data(), longer.size()));
  auto shorter = ack;
  shorter[8] = 0;
  EXPECT_FALSE(vq3::IsNetAck(shorter.data(), shorter.size()));
  std::array<BYTE, 1024> none{};
  EXPECT_FALSE(vq3::IsNetAck(none.data(), none.size()));
}

TEST(NetMessages, CommandWordsAreTheWholeLine) {
  struct Case {
    const char* line;
    int side;
  };
  // Only an exact match counts: case, spaces, a prefix, an extra character or both words give 0.
  const Case cases[] = {{"netvssv", 1}, {"netvscl", 2},  {"NETVSSV", 0}, {"netvssv ", 0}, {" netvscl", 0},
                        {"netvs", 0},   {"", 0},         {"netvssvx", 0}, {"netvscl netvssv", 0}};
  for (const Case& c : cases) EXPECT_EQ(vq3::NetBattleSide(c.line), c.side) << '"' << c.line << '"';
  EXPECT_EQ(vq3::NetBattleSide(nullptr), 0);
}

struct Adopted {
  // 55 makes words the adoption leaves alone easy to spot.
  std::vector<std::int32_t> config = std::vector<std::int32_t>(vq3::kConfigBlockWords, 55);
  std::vector<std::int32_t> record = std::vector<std::int32_t>(vq3::kRecordWords, 55);
};

// Default limits keep character 12 in the next test.
Adopted Adopt(const vq3::NetConfigMessage& m, const vq3::NetMenuLimits& limits = {}) {
  Adopted a;
  vq3::AdoptNetConfig(m, limits, a.config.data(), a.record.data());
  return a;
}

TEST(NetMessages, ClientAdoptsTheServersWordsInRange) {
  vq3::NetConfigMessage m;
  // Fields map to words: level 10, life 11, speed 12, rounds 13, characters 662/663, stage 664,
  // variants 676/677, colours 678/679.
  m.frameRate = 30, m.level = 2, m.life = 1, m.speed = 2, m.rounds = 3;
  m.character[0] = 12, m.character[1] = 0, m.stage = 9, m.variant[0] = 1, m.variant[1] = 0;
  m.colour[0] = 3, m.colour[1] = 2;
  const Adopted a = Adopt(m);
  EXPECT_EQ(a.config[4], 30);
  EXPECT_EQ(a.config[10], 2);
  EXPECT_EQ(a.config[11], 1);
  EXPECT_EQ(a.config[12], 2);
  EXPECT_EQ(a.config[13], 3);
  EXPECT_EQ(a.record[662], 12);
  EXPECT_EQ(a.record[663], 0);
  EXPECT_EQ(a.record[664], 9);
  EXPECT_EQ(a.record[676], 1);
  EXPECT_EQ(a.record[677], 0);
  EXPECT_EQ(a.record[678], 3);
  EXPECT_EQ(a.record[679], 2);
  // Words the message does not carry stay as they were.
  for (int w : {0, 3, 5, 9, 14, 45}) EXPECT_EQ(a.config[w], 55) << w;
  for (int w : {0, 661, 665, 675, 680, 699}) EXPECT_EQ(a.record[w], 55) << w;
}

// Under default limits the ranges are frame rate 1..60, level 0..3, life and speed 0..2, rounds
// 1..3, character 0..12, stage 0..9, variant 0..1 and colour 0..3; values outside go to the nearer
// end.
TEST(NetMessages, WordsOutsideTheMenusAreBroughtIntoRange) {
  struct Case {
    const char* what;
    void (*set)(vq3::NetConfigMessage&, std::int32_t);
    bool inConfig;
    int word;
    std::int32_t sent, adopted;
  };
  const Case cases[] = {
      {"frame rate 0", [](vq3::NetConfigMessage& m, std::int32_t v) { m.frameRate = v; }, true, 4, 0, 1},
      {"frame rate -60", [](vq3::NetConfigMessage& m, std::int32_t v) { m.frameRate = v; }, true, 4, -60, 1},
      {"frame rate 1000", [](vq3::NetConfigMessage& m, std::int32_t v) { m.frameRate = v; }, true, 4, 1000, 60},
      {"level 4", [](vq3::NetConfigMessage& m, std::int32_t v) { m.level = v; }, true, 10, 4, 3},
      {"level -1", [](vq3::NetConfigMessage& m, std::int32_t v) { m.level = v; }, true, 10, -1, 0},
      {"life 3", [](vq3::NetConfigMessage& m, std::int32_t v) { m.life = v; }, true, 11, 3, 2},
      {"speed 0x7FFFFFFF", [](vq3::NetConfigMessage& m, std::int32_t v) { m.speed = v; }, true, 12, 0x7FFFFFFF, 2},
      {"rounds 0", [](vq3::NetConfigMessage& m, std::int32_t v) { m.rounds = v; }, true, 13, 0, 1},
      {"rounds 9", [](vq3::NetConfigMessage& m, std::int32_t v) { m.rounds = v; }, true, 13, 9, 3},
      {"character 13", [](vq3::NetConfigMessage& m, std::int32_t v) { m.character[0] = v; }, false, 662, 13, 12},
      {"character -2", [](vq3::NetConfigMessage& m, std::int32_t v) { m.character[1] = v; }, false, 663, -2, 0},
      {"stage 10", [](vq3::NetConfigMessage& m, std::int32_t v) { m.stage = v; }, false, 664, 10, 9},
      {"stage -1", [](vq3::NetConfigMessage& m, std::int32_t v) { m.stage = v; }, false, 664, -1, 0},
      {"variant 2", [](vq3::NetConfigMessage& m, std::int32_t v) { m.variant[0] = v; }, false, 676, 2, 1},
      {"variant -1", [](vq3::NetConfigMessage& m, std::int32_t v) { m.variant[1] = v; }, false, 677, -1, 0},
      {"colour 4", [](vq3::NetConfigMessage& m, std::int32_t v) { m.colour[0] = v; }, false, 678, 4, 3},
      {"colour INT_MIN", [](vq3::NetConfigMessage& m, std::int32_t v) { m.colour[1] = v; }, false, 679,
       static_cast<std::int32_t>(0x80000000u), 0},
  };
  for (const Case& c : cases) {
    vq3::NetConfigMessage m;
    // Rounds 2 gives every case an in-range rounds value except the word under test.
    m.rounds = 2;
    c.set(m, c.sent);
    const Adopted a = Adopt(m);
    EXPECT_EQ((c.inConfig ? a.config : a.record)[c.word], c.adopted) << c.what;
  }
}

TEST(NetMessages, SelectionsFollowTheClientsOwnCastAndColours) {
  vq3::NetMenuLimits limits;
  // 11 selectable means indices 0..10. A colour is capped by highestColour at the already limited
  // character: 12 becomes 10, so colour 3 is capped by entry 10 (2), while character 4's entry is
  // 3.
  limits.selectableCount = 11;
  limits.highestColour.fill(2);
  limits.highestColour[4] = 3;
  vq3::NetConfigMessage m;
  m.character[0] = 12;  // the server has the story's characters, this client not
  m.character[1] = 4;
  m.colour[0] = 3;
  m.colour[1] = 3;
  const Adopted a = Adopt(m, limits);
  EXPECT_EQ(a.record[662], 10);
  EXPECT_EQ(a.record[678], 2);  // character 10 has three colours here
  EXPECT_EQ(a.record[663], 4);
  EXPECT_EQ(a.record[679], 3);  // character 4 has four
  // A count of 0 gives character 0 rather than a negative index.
  limits.selectableCount = 0;  // nonsense limits still give a character that exists
  EXPECT_EQ(Adopt(m, limits).record[662], 0);
}

}  // namespace
