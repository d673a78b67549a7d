// The fighter data writer: the byte layout of "skl_chr" files.
#include "demo/writers/character_writer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "demo/writers/byte_io.h"

namespace {

// Reads the four bytes as a 32-bit word and copies its bit pattern into a float with memcpy, so
// the value is reinterpreted and never converted.
float FloatAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  const std::uint32_t bits = static_cast<std::uint32_t>(writers::ReadI32(b, at));
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// A nonzero springPoint makes the writer emit the six spring words at 36–59. The mesh name's
// length follows at 60 and its five characters at 64. Offset 24 is the fourth damage multiplier,
// after the floats at 12, 16 and 20.
TEST(CharacterWriter, HeaderAndSpringBoneInTheirOrder) {
  writers::SklCharacter c;
  c.bodyRadius = 6.0f;
  c.maxVitality = 9000.0f;
  c.damageMultipliers = {1, 2, 3, 4};
  c.headerWord7 = 0x55;
  c.springPoint = 3;
  c.spring = {0.1f, 0.2f, 0.3f, 40.0f, {7, 8}};
  c.mesh = "a.smd";
  const std::vector<std::uint8_t> b = writers::BuildSkl(c);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "skl_");
  EXPECT_EQ(FloatAt(b, 4), 6.0f);
  EXPECT_EQ(FloatAt(b, 8), 9000.0f);
  EXPECT_EQ(FloatAt(b, 24), 4.0f);
  EXPECT_EQ(writers::ReadI32(b, 28), 0x55);
  EXPECT_EQ(writers::ReadI32(b, 32), 3);
  // Record words 1, 3, 2, 4, 5, 6: inertia, carry, pull, limit and the two reserved.
  EXPECT_EQ(FloatAt(b, 36), 0.1f);
  EXPECT_EQ(FloatAt(b, 40), 0.3f);
  EXPECT_EQ(FloatAt(b, 44), 0.2f);
  EXPECT_EQ(FloatAt(b, 48), 40.0f);
  EXPECT_EQ(writers::ReadI32(b, 52), 7);
  EXPECT_EQ(writers::ReadI32(b, 56), 8);
  EXPECT_EQ(writers::ReadI32(b, 60), 5);
  EXPECT_EQ(std::string(b.begin() + 64, b.begin() + 69), "a.smd");
  // Then empty tables: weapons, five special points, points, motions, commands, scripts, computer play.
  EXPECT_EQ(b.size(), 69u + 4 + 20 + 4 * 5);
}

// springPoint is left at zero, so no spring words are written and the mesh name's length comes
// right after the header at 36. Each offset below is counted on from the end of the previous
// table.
TEST(CharacterWriter, TablesFollowInFileOrder) {
  writers::SklCharacter c;
  c.mesh = "m";
  c.weapons = {{"w", 2, {1, 2, 3}, 0.5f}};
  c.sparkPoint1 = 11;
  c.point100 = 15;
  c.points = {{2.5f, 1, "arm", 77}};
  c.motions = {{20.0f, "stand"}};
  writers::SklCommand command;
  command.action = 5;
  command.flagsA = 0x10;
  command.availability[179] = 9;
  command.window = 3;
  command.pattern = {0x1210, 0x0001};
  c.commands = {command};
  c.scripts = {{1, -1}};
  writers::SklComputerEntry entry;
  entry.action = 6;
  entry.maxDistance = 30.0f;
  entry.chance = 101;
  c.computerPlay = {entry};
  const std::vector<std::uint8_t> b = writers::BuildSkl(c);

  std::size_t at = 36 + 4 + 1;  // header with no spring words, then the name "m"
  EXPECT_EQ(writers::ReadI32(b, at), 1);  // weapons
  EXPECT_EQ(writers::ReadI32(b, at + 4), 1);
  EXPECT_EQ(b[at + 8], 'w');
  EXPECT_EQ(writers::ReadI32(b, at + 9), 2);
  EXPECT_EQ(FloatAt(b, at + 21), 3.0f);
  EXPECT_EQ(FloatAt(b, at + 25), 0.5f);
  // One weapon is 29 bytes from the count: count 4, name length 4, name 1, word 4, three angles
  // 12, scale 4.
  at += 29;
  EXPECT_EQ(writers::ReadI32(b, at), 11);
  EXPECT_EQ(writers::ReadI32(b, at + 16), 15);
  // The five special-point words fill 20 bytes; sparkPoint1 comes first and point100 last, at +16.
  at += 20;
  EXPECT_EQ(writers::ReadI32(b, at), 1);  // points
  EXPECT_EQ(writers::ReadI32(b, at + 4), 77);
  EXPECT_EQ(FloatAt(b, at + 8), 2.5f);
  EXPECT_EQ(writers::ReadI32(b, at + 12), 1);
  EXPECT_EQ(writers::ReadI32(b, at + 16), 3);
  // The point's last field (77) is written first. One point is 23 bytes with its count: four words
  // of 4 bytes each, the name's length of 4, then the 3-byte name.
  at += 23;
  EXPECT_EQ(writers::ReadI32(b, at), 1);  // motions
  EXPECT_EQ(FloatAt(b, at + 4), 20.0f);
  at += 4 + 4 + 4 + 5;
  EXPECT_EQ(writers::ReadI32(b, at), 1);  // commands
  EXPECT_EQ(writers::ReadI32(b, at + 4), 5);
  EXPECT_EQ(writers::ReadI32(b, at + 8), 0x10);
  EXPECT_EQ(b[at + 16 + 179], 9);
  // Four words (count, action, flagsA and one more) come before the 180 availability bytes, so
  // entry 179 lies at +16+179.
  at += 16 + 180;
  EXPECT_EQ(writers::ReadI32(b, at), 3);
  EXPECT_EQ(writers::ReadI32(b, at + 4), 2);
  EXPECT_EQ(writers::ReadU16(b, at + 8), 0x1210);
  // window, pattern count and two 16-bit pattern words: 4+4+2+2 = 12 bytes.
  at += 12;
  EXPECT_EQ(writers::ReadI32(b, at), 1);  // scripts
  EXPECT_EQ(writers::ReadI32(b, at + 4), 2);
  EXPECT_EQ(writers::ReadU16(b, at + 10), 0xFFFF);
  // The script count, its length 2 and two 16-bit words; -1 is stored as 0xFFFF.
  at += 12;
  EXPECT_EQ(writers::ReadI32(b, at), 1);  // computer play
  EXPECT_EQ(writers::ReadI32(b, at + 4), 6);
  EXPECT_EQ(FloatAt(b, at + 4 + 28), 30.0f);
  EXPECT_EQ(writers::ReadI32(b, at + 4 + 36), 101);
  // One computer-play record is 40 bytes after its count, with maxDistance at +28 and chance at
  // +36 within it. The file ends right after it.
  EXPECT_EQ(b.size(), at + 44);
}

}  // namespace
