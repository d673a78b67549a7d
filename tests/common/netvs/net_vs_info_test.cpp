// "netvs.dat" bytes, as the launcher writes them and the launcher and the game
// read them, and the files both must refuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/netvs/net_vs_info.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the string's characters, with no terminator.
Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Appends the parts in the order given.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Only the name varies between tests. The other fields are the ones whose encoding kTail holds.
vq3::NetVsInfo Sample(const std::string& name) {
  vq3::NetVsInfo info;
  info.name = name;
  info.role = 1;
  info.port = 11000;
  info.address = {192, 168, 0, 10};
  info.frameRate = 30;
  return info;
}

// The 16 bytes expected after the name for Sample's fields other than the name.
const Bytes kTail = {0x01, 0, 0, 0, 0xF8, 0x2A, 0, 0, 192, 168, 0, 10, 30, 0, 0, 0};

TEST(NetVsInfoBytes, NamedPlayerGivesTheFieldsBackToBack) {
  // The layout is a four-byte magic, a four-byte little-endian name length, the name bytes with no
  // terminator, then the tail: 4 + 4 + 3 + 16 = 27. An empty name leaves the length at zero and no
  // name bytes.
  const Bytes expected = Concat({Of("nvs_"), {3, 0, 0, 0}, Of("abc"), kTail});
  EXPECT_EQ(expected.size(), 27u);
  EXPECT_EQ(vq3::EncodeNetVsInfo(Sample("abc")), expected);
  const Bytes empty = Concat({Of("nvs_"), {0, 0, 0, 0}, kTail});
  EXPECT_EQ(vq3::EncodeNetVsInfo(Sample("")), empty);
  // The name's bytes stand as they are (code page 932 for "あ").
  EXPECT_EQ(vq3::EncodeNetVsInfo(Sample("\x82\xA0")), Concat({Of("nvs_"), {2, 0, 0, 0}, {0x82, 0xA0}, kTail}));
}

TEST(NetVsInfoBytes, ReadsBackWhatWasWritten) {
  // 255 is the longest name the encoder keeps whole, so all three lengths must read back
  // unchanged.
  for (const std::string& name : std::vector<std::string>{"", "abc", std::string(255, 'n')}) {
    const Bytes bytes = vq3::EncodeNetVsInfo(Sample(name));
    vq3::NetVsInfo read;
    ASSERT_TRUE(vq3::DecodeNetVsInfo(bytes.data(), bytes.size(), &read)) << name.size();
    EXPECT_EQ(read.name, name);
    EXPECT_EQ(read.role, 1);
    EXPECT_EQ(read.port, 11000);
    EXPECT_EQ(read.address, (std::array<std::uint8_t, 4>{192, 168, 0, 10}));
    EXPECT_EQ(read.frameRate, 30);
  }
}

// Each letter of the magic is matched without case.
TEST(NetVsInfoBytes, MagicInCapitalsIsAccepted) {
  Bytes bytes = Concat({Of("NVS_"), {3, 0, 0, 0}, Of("abc"), kTail});
  vq3::NetVsInfo read;
  ASSERT_TRUE(vq3::DecodeNetVsInfo(bytes.data(), bytes.size(), &read));
  EXPECT_EQ(read.name, "abc");
  bytes[1] = 'V';  // mixed case too
  EXPECT_TRUE(vq3::DecodeNetVsInfo(bytes.data(), bytes.size(), &read));
}

TEST(NetVsInfoBytes, LongNameIsCutToTheLauncherLimit) {
  const Bytes bytes = vq3::EncodeNetVsInfo(Sample(std::string(300, 'x')));
  // A 300-byte name is cut to 255. The file is then the 24 fixed bytes plus 255 name bytes, and
  // the length field's low bytes read 255, 0.
  ASSERT_EQ(bytes.size(), 24u + 255u);
  EXPECT_EQ(bytes[4], 255);
  EXPECT_EQ(bytes[5], 0);
}

TEST(NetVsInfoBytes, RefusesFilesThatDoNotHoldTheirFields) {
  const Bytes good = vq3::EncodeNetVsInfo(Sample("abc"));
  // Writes n as the little-endian length but puts nameBytes bytes of name, so the length and the
  // real size can disagree.
  auto withLength = [&](std::uint32_t n, std::size_t nameBytes) {
    Bytes b = Concat({Of("nvs_"), {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                    static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)}});
    b.insert(b.end(), nameBytes, 'q');
    b.insert(b.end(), kTail.begin(), kTail.end());
    return b;
  };
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // Each file is too short for what its length field claims, has another magic, or gives a length
  // above 255. A length of 0xFFFFFFFF would wrap a 32-bit sum with 24, and it is refused as well.
  // In "name length beyond the file" the field says 200 while only 3 name bytes follow.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"magic only", Of("nvs_")},
      {"23 bytes", Bytes(good.begin(), good.begin() + 23)},
      {"one byte short of N + 24", Bytes(good.begin(), good.end() - 1)},
      {"wrong magic", Concat({Of("nvs-"), Bytes(good.begin() + 4, good.end())})},
      {"other file's magic", Concat({Of("cfg_"), Bytes(good.begin() + 4, good.end())})},
      {"name length 256", withLength(256, 256)},
      {"name length -1", withLength(0xFFFFFFFFu, 10)},
      {"name length beyond the file", withLength(200, 3)},
  };
  for (const Case& c : cases) {
    // read starts filled, so the checks can show that a refused file changes none of the checked
    // fields.
    vq3::NetVsInfo read = Sample("kept");
    EXPECT_FALSE(vq3::DecodeNetVsInfo(c.bytes.data(), c.bytes.size(), &read)) << c.what;
    EXPECT_EQ(read.name, "kept") << c.what;  // nothing taken from a refused file
    EXPECT_EQ(read.frameRate, 30) << c.what;
  }
  vq3::NetVsInfo read;
  // A null buffer of size 0 is refused as well.
  EXPECT_FALSE(vq3::DecodeNetVsInfo(nullptr, 0, &read));
}

// Extra bytes after the tail are accepted, so the size only has to reach N + 24, not equal it.
TEST(NetVsInfoBytes, BytesAfterTheFieldsAreNotRead) {
  Bytes bytes = vq3::EncodeNetVsInfo(Sample("abc"));
  bytes.insert(bytes.end(), {9, 9, 9});
  vq3::NetVsInfo read;
  ASSERT_TRUE(vq3::DecodeNetVsInfo(bytes.data(), bytes.size(), &read));
  EXPECT_EQ(read.frameRate, 30);
}

}  // namespace
