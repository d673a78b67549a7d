// Encoding and checking the lobby's messages.
#include "virelquand4/game/net/lobby_message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "demo/writers/byte_io.h"

using namespace vq4;

namespace {

// Lets a test write a datagram as a list of small integers, each cut to one byte.
std::vector<BYTE> Bytes(std::initializer_list<int> v) {
  std::vector<BYTE> out;
  for (int b : v) out.push_back(static_cast<BYTE>(b));
  return out;
}

// A status (type 2) or challenge (type 11) datagram with the given length fields.
std::vector<BYTE> TextMessage(BYTE type, std::int32_t n, std::int32_t m, std::size_t textBytes) {
  // The header is the type byte, the state byte (always 1 here) and little-endian 32-bit fields:
  // edition, port (status only), name length and comment length. The text then follows as a
  // running a–z pattern.
  std::vector<BYTE> v{type, 1};
  writers::PutI32(v, kNetEditionCode);
  if (type == kLobbyStatus) writers::PutI32(v, 12000);
  writers::PutI32(v, n);
  writers::PutI32(v, m);
  for (std::size_t i = 0; i < textBytes; ++i) v.push_back(static_cast<BYTE>('a' + i % 26));
  return v;
}

TEST(LobbyMessage, StatusRoundTripWithExactLayout) {
  BYTE out[kNetPacketSize];
  int n = EncodeLobbyStatus(out, 1, kNetEditionCode, 12000, "Alice", "hi");
  // The status header is 18 bytes: 1 type, 1 state and four 32-bit fields for edition, port, name
  // length and comment length. The two texts follow with no terminators.
  ASSERT_EQ(n, 18 + 5 + 2);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[2] | (out[3] << 8), 3904);
  EXPECT_EQ(out[6] | (out[7] << 8), 12000);
  EXPECT_EQ(out[10], 5);
  EXPECT_EQ(out[14], 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 18), 7), "Alicehi");
  LobbyStatus s;
  ASSERT_TRUE(DecodeLobbyStatus(out, n, s));
  EXPECT_EQ(s.state, 1);
  EXPECT_EQ(s.editionCode, 3904);
  EXPECT_EQ(s.port, 12000);
  EXPECT_STREQ(s.name, "Alice");
  EXPECT_STREQ(s.comment, "hi");
}

TEST(LobbyMessage, ChallengeRoundTripCutsLongTexts) {
  BYTE out[kNetPacketSize];
  std::string name(30, 'n'), comment(80, 'c');
  int n = EncodeLobbyChallenge(out, 1, kNetEditionCode, name.c_str(), comment.c_str());
  // The challenge header is 14 bytes, since it carries no port. A 30-character name is cut to 19
  // and an 80-character comment to 49, and the length fields record the cut lengths.
  EXPECT_EQ(n, 14 + 19 + 49);
  LobbyChallenge c;
  ASSERT_TRUE(DecodeLobbyChallenge(out, n, c));
  EXPECT_EQ(std::string(c.name), std::string(19, 'n'));
  EXPECT_EQ(std::string(c.comment), std::string(49, 'c'));
}

TEST(LobbyMessage, MissingTextsEncodeAsEmpty) {
  BYTE out[kNetPacketSize];
  // A null text is encoded with length 0, so a challenge with neither text is just its 14-byte
  // header.
  int n = EncodeLobbyChallenge(out, 2, kNetEditionCode, nullptr, nullptr);
  ASSERT_EQ(n, 14);
  LobbyChallenge c;
  ASSERT_TRUE(DecodeLobbyChallenge(out, n, c));
  EXPECT_EQ(c.state, 2);
  EXPECT_STREQ(c.name, "");
  EXPECT_EQ(EncodeLobbyStatus(out, 0, kNetEditionCode, 9999, nullptr, ""), 18);
}

TEST(LobbyMessage, SettingsAndInputRoundTrip) {
  BYTE out[kNetPacketSize];
  LobbySettings s{{3, 2, 1, 0}};
  // A settings message is 17 bytes: the type byte given to the encoder, then four 32-bit words.
  ASSERT_EQ(EncodeLobbySettings(out, kLobbyAccept, s), 17);
  EXPECT_EQ(out[0], 13);
  LobbySettings back;
  ASSERT_TRUE(DecodeLobbySettings(out, 17, back));
  EXPECT_EQ(std::memcmp(&s, &back, sizeof s), 0);

  // An unsigned frame near the top of its range and signed words at both extremes must come back
  // bit for bit: 1 type byte, a 4-byte frame and five 4-byte words make 25.
  LobbyInput in{0xFFFFFFF0u, {0x8001, 2, 3, -4, 0x7FFFFFFF}};
  ASSERT_EQ(EncodeLobbyInput(out, in), 25);
  LobbyInput got;
  ASSERT_TRUE(DecodeLobbyInput(out, 25, got));
  EXPECT_EQ(got.frame, in.frame);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(got.words[i], in.words[i]);
}

TEST(LobbyMessage, OverlongTextFieldsAreCutNotOverflowed) {
  // A hostile status with a 600-byte name is exact in length, so it is read,
  // and only the field's 19 characters are kept.
  std::vector<BYTE> v = TextMessage(kLobbyStatus, 600, 100, 700);
  LobbyStatus s;
  ASSERT_TRUE(DecodeLobbyStatus(v.data(), static_cast<int>(v.size()), s));
  EXPECT_EQ(std::strlen(s.name), 19u);
  EXPECT_EQ(std::strlen(s.comment), 49u);
  // The comment starts 600 bytes into the text, and 600 % 26 is 2, so its first character is 'c'.
  EXPECT_EQ(s.comment[0], static_cast<char>('a' + 600 % 26));
}

struct Rejected {
  const char* what;
  std::vector<BYTE> data;
};

class LobbyMessageRejects : public ::testing::TestWithParam<Rejected> {};

// The first byte picks the decoder: challenge datagrams go to the challenge decoder, and
// everything else, including an empty one, goes to the status decoder.
TEST_P(LobbyMessageRejects, TextMessages) {
  const std::vector<BYTE>& v = GetParam().data;
  int length = static_cast<int>(v.size());
  LobbyStatus s;
  LobbyChallenge c;
  if (!v.empty() && v[0] == kLobbyChallenge)
    EXPECT_FALSE(DecodeLobbyChallenge(v.data(), length, c));
  else
    EXPECT_FALSE(DecodeLobbyStatus(v.data(), length, s));
}

std::vector<BYTE> Cut(std::vector<BYTE> v, std::size_t n) {
  v.resize(n);
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LobbyMessageRejects,
    ::testing::Values(
        Rejected{"empty status", {}}, Rejected{"type only", Bytes({2})},
        Rejected{"status header cut", Cut(TextMessage(kLobbyStatus, 0, 0, 0), 17)},
        Rejected{"status one byte short", Cut(TextMessage(kLobbyStatus, 3, 3, 6), 23)},
        Rejected{"status one byte long", TextMessage(kLobbyStatus, 3, 3, 7)},
        Rejected{"negative name length", TextMessage(kLobbyStatus, -1, 4, 3)},
        Rejected{"negative comment length", TextMessage(kLobbyStatus, 4, -4, 0)},
        Rejected{"lengths that wrap to the size", TextMessage(kLobbyStatus, 0x7FFFFFFF, 0x7FFFFFFF, 0)},
        Rejected{"huge lengths summing to -2", TextMessage(kLobbyStatus, 0x7FFFFFFF, -0x7FFFFFFF - 1, 0)},
        Rejected{"challenge header cut", Cut(TextMessage(kLobbyChallenge, 0, 0, 0), 13)},
        Rejected{"challenge short", Cut(TextMessage(kLobbyChallenge, 5, 0, 5), 18)},
        Rejected{"challenge negative", TextMessage(kLobbyChallenge, -2, 2, 0)},
        Rejected{"challenge wraps", TextMessage(kLobbyChallenge, 0x7FFFFFF8, 0x7FFFFFF8, 0)}),
    [](const ::testing::TestParamInfo<Rejected>& info) {
      // Test names may hold only letters, digits and underscores, so "status one byte short"
      // becomes "status_one_byte_short".
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(LobbyMessage, ShortSettingsAndInputsAreRejected) {
  BYTE out[kNetPacketSize];
  EncodeLobbySettings(out, kLobbyAccept, LobbySettings{{1, 1, 2, 0}});
  LobbySettings s;
  // A settings message needs exactly 17 bytes and an input message 25. One byte less is refused,
  // as is a null buffer or an input whose first byte is another message type.
  EXPECT_FALSE(DecodeLobbySettings(out, 16, s));
  EXPECT_FALSE(DecodeLobbySettings(out, 0, s));
  EncodeLobbyInput(out, LobbyInput{1, {1, 0, 0, 0, 0}});
  LobbyInput in;
  EXPECT_FALSE(DecodeLobbyInput(out, 24, in));
  EXPECT_FALSE(DecodeLobbyInput(nullptr, 25, in));
  out[0] = kLobbyAccept;
  EXPECT_FALSE(DecodeLobbyInput(out, 25, in));
}

// From the valid and failing cases, word 0 lies in 1–5, word 1 in 0–2, word 2 in 1–3 and word 3 in
// 0–3, and the most negative int is refused too.
TEST(LobbyMessage, AgreedSettingsBounds) {
  struct Case {
    LobbySettings s;
    bool ok;
  } cases[] = {
      {{{1, 0, 1, 0}}, true},  {{{5, 2, 3, 3}}, true},  {{{0, 1, 2, 0}}, false}, {{{6, 1, 2, 0}}, false},
      {{{1, -1, 2, 0}}, false}, {{{1, 3, 2, 0}}, false}, {{{1, 1, 0, 0}}, false}, {{{1, 1, 4, 0}}, false},
      {{{1, 1, 2, -1}}, false}, {{{1, 1, 2, 4}}, false}, {{{-2147483647 - 1, 1, 2, 0}}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValidLobbySettings(c.s), c.ok) << c.s.word[0] << " " << c.s.word[1] << " " << c.s.word[2] << " "
                                            << c.s.word[3];
}

}  // namespace
