/*
 * Parses a fighter data file held in memory into CharacterFileData. It checks the four-byte magic
 * in any letter case, then reads, in fixed order, the header, the spring record (only when there
 * is a spring point), the mesh name and the weapon, point, motion, command, script and
 * computer-play tables. Each table count goes through ReadCount before its vector is resized, so a
 * count the remaining bytes cannot hold is refused before any allocation. The reader does not stop
 * at a failure: it reads to the end and returns the cursor's state, so one failed read anywhere
 * makes the whole result false.
 */
#include "virelquand4/battle/character/character_data.h"

#include <strings.h>

#include "virelquand4/engine/mesh/mesh_file.h"

namespace vq4 {

namespace {

// The smallest record of each table, to refuse a count the bytes cannot hold
// before anything is allocated for it.
constexpr std::size_t kMinWeaponBytes = 4 + 4 + 12 + 4;
constexpr std::size_t kMinPointBytes = 4 + 4 + 4 + 4;
constexpr std::size_t kMinMotionBytes = 4 + 4;
// 12 bytes for action and the two flag words, 180 availability bytes and 8 for window and pattern
// length: 200 bytes at least per command.
constexpr std::size_t kMinCommandBytes = 12 + kCharacterActions + 8;
constexpr std::size_t kMinScriptBytes = 4;
// Exactly ten 4-byte words, so the minimum is also the full size of an entry.
constexpr std::size_t kComputerPlayBytes = 40;

// A count as the file stores it (int32); negative counts and counts whose
// records cannot fit fail the cursor.
DWORD ReadCount(ByteCursor& in, std::size_t minRecordBytes) {
  // The sign is checked before the cast, so a stored -1 fails here instead of turning into a huge
  // unsigned count.
  const int count = in.I32();
  if (count < 0 || !in.Fits(static_cast<DWORD>(count), minRecordBytes)) {
    in.Fail();
    return 0;
  }
  return static_cast<DWORD>(count);
}

// int32 length, then that many bytes without terminator.
void ReadString(ByteCursor& in, std::string* out) {
  const int length = in.I32();
  if (length < 0) {
    in.Fail();
    out->clear();
    return;
  }
  in.Text(static_cast<std::size_t>(length), out);
}

void ReadWords(ByteCursor& in, DWORD count, std::vector<WORD>* out) {
  // Two bytes per word are checked before the resize; each word is little-endian, e.g. bytes 0x34
  // then 0x12 give 0x1234.
  if (!in.Fits(count, 2)) {
    in.Fail();
    return;
  }
  out->resize(count);
  for (DWORD i = 0; i < count; ++i) {
    const BYTE lo = in.U8();
    const BYTE hi = in.U8();
    (*out)[i] = static_cast<WORD>(lo | hi << 8);
  }
}

}  // namespace

bool ReadCharacterFile(const BYTE* data, std::size_t size, CharacterFileData* out) {
  *out = CharacterFileData();
  // The size test comes first, so strncasecmp never reads past a buffer shorter than the magic.
  if (size < 4 || strncasecmp(reinterpret_cast<const char*>(data), "skl_", 4) != 0) return false;
  ByteCursor in(data + 4, size - 4);

  out->bodyRadius = in.F32();
  out->maxVitality = in.F32();
  for (float& m : out->damageMultipliers) m = in.F32();
  out->headerWord7 = in.U32();
  out->springPoint = in.I32();
  if (out->springPoint > 0) {
    // The record's words 1 to 6 are stored in the order 1, 3, 2, 4, 5, 6.
    out->spring.inertia = in.F32();
    out->spring.carry = in.F32();
    out->spring.pull = in.F32();
    out->spring.limit = in.F32();
    out->spring.reserved[0] = in.U32();
    out->spring.reserved[1] = in.U32();
  }
  ReadString(in, &out->meshName);

  out->weapons.resize(ReadCount(in, kMinWeaponBytes));
  for (CharacterWeaponData& w : out->weapons) {
    ReadString(in, &w.name);
    w.point = in.I32();
    for (float& r : w.rotation) r = in.F32();
    w.alpha = in.F32();
  }

  out->sparkPoint1 = in.I32();
  out->sparkPoint2 = in.I32();
  out->centrePoint = in.I32();
  out->point101 = in.I32();
  out->point100 = in.I32();

  out->points.resize(ReadCount(in, kMinPointBytes));
  for (CharacterPointData& p : out->points) {
    in.I32();  // stands where the bone index goes; replaced when the mesh is known
    p.radius = in.F32();
    p.kind = in.I32();
    ReadString(in, &p.bone);
  }

  out->motions.resize(ReadCount(in, kMinMotionBytes));
  for (CharacterMotion& m : out->motions) {
    m.height = in.F32();
    ReadString(in, &m.name);
  }

  out->commands.resize(ReadCount(in, kMinCommandBytes));
  for (CharacterCommand& c : out->commands) {
    c.action = in.I32();
    c.flagsA = in.U32();
    c.flagsB = in.U32();
    for (BYTE& code : c.availability) code = in.U8();
    c.window = in.I32();
    const int length = in.I32();
    // A negative length fails the cursor and reads no words, leaving this command's pattern empty.
    if (length < 0) in.Fail();
    ReadWords(in, length < 0 ? 0 : static_cast<DWORD>(length), &c.pattern);
  }

  out->scripts.resize(ReadCount(in, kMinScriptBytes));
  for (std::vector<WORD>& script : out->scripts) {
    const int length = in.I32();
    if (length < 0) in.Fail();
    ReadWords(in, length < 0 ? 0 : static_cast<DWORD>(length), &script);
  }

  out->computerPlay.resize(ReadCount(in, kComputerPlayBytes));
  for (ComputerPlayEntry& e : out->computerPlay) {
    e.action = in.I32();
    e.flagsA = in.U32();
    e.flagsB = in.U32();
    e.opponentFlagsA = in.U32();
    e.opponentFlagsB = in.U32();
    e.minOpenness = in.I32();
    e.minDistance = in.F32();
    e.maxDistance = in.F32();
    e.priority = in.I32();
    e.chance = in.I32();
  }
  return in.ok();
}

}  // namespace vq4
