/*
 * Parses a fighter's data file from a byte buffer into CharacterFileData. It checks the magic,
 * then reads the header fields and each counted table in a fixed order through one ByteCursor.
 * ReadCount, ReadText and ReadWords test each count or length against the bytes left, and on
 * refusal they mark the cursor failed and read nothing. The loops go on after a failure. Only the
 * cursor's ok() at the end decides whether the output is kept or cleared.
 */
#include "virelquand/battle/character/character_data.h"

#include <strings.h>

#include "common/meshfile/nmd_mesh.h"

namespace vq3 {

namespace {

const char kBadMagic[] = "識別子が違います。\n";
const char kShort[] = "ファイルが途中で終わっています。\n";

// The smallest record of each table: a count the bytes left cannot hold is
// refused before anything is allocated for it.
constexpr std::size_t kMinWeaponBytes = 4 + 4 + 4;
// Bone, radius and kind, four bytes each.
constexpr std::size_t kHurtRangeBytes = 12;
constexpr std::size_t kMinMotionBytes = 4 + 4;
// Action and flags, one cancel byte per action, then window and pattern count: 186 bytes.
constexpr std::size_t kMinCommandBytes = 8 + kCharacterActions + 8;
constexpr std::size_t kMinScriptBytes = 4;
constexpr std::size_t kComputerBytes = 32;

// A count that Fits refuses yields 0, so the caller's resize makes an empty table and its loop
// reads nothing.
DWORD ReadCount(ByteCursor& in, std::size_t minRecordBytes) {
  const DWORD count = in.U32();
  if (!in.Fits(count, minRecordBytes)) {
    in.Fail();
    return 0;
  }
  return count;
}

// u32 length, then that many bytes without terminator.
void ReadText(ByteCursor& in, std::string* out) {
  const DWORD length = in.U32();
  // Each byte counts as one, so the length itself is tested against the bytes left.
  if (!in.Fits(length, 1)) {
    in.Fail();
    out->clear();
    return;
  }
  in.Text(length, out);
}

template <class Word>
void ReadWords(ByteCursor& in, DWORD count, std::vector<Word>* out) {
  // Words are two bytes each; on refusal the vector keeps its previous contents.
  if (!in.Fits(count, 2)) {
    in.Fail();
    return;
  }
  out->resize(count);
  for (Word& w : *out) w = static_cast<Word>(in.U16());
}

}  // namespace

const char* ReadCharacterFile(const BYTE* data, std::size_t size, CharacterFileData* out) {
  *out = CharacterFileData();
  // The size test comes first, so strncasecmp never reads past a buffer shorter than the magic.
  if (data == nullptr || size < 4 || strncasecmp(reinterpret_cast<const char*>(data), "skl_", 4) != 0)
    return kBadMagic;
  ByteCursor in(data + 4, size - 4);

  out->friction = in.F32();
  out->storedWord = in.U32();
  out->radius = in.F32();
  out->maxLife = in.F32();
  for (float& f : out->damageFactors) f = in.F32();
  ReadText(in, &out->meshName);

  out->weapons.resize(ReadCount(in, kMinWeaponBytes));
  for (CharacterWeaponData& w : out->weapons) {
    ReadText(in, &w.name);
    w.bone = in.I32();
    w.alpha = in.F32();
  }

  out->attackPointA = in.I32();
  out->attackPointB = in.I32();
  out->grabPointA = in.I32();
  out->grabPointB = in.I32();

  out->hurtRanges.resize(ReadCount(in, kHurtRangeBytes));
  for (HurtRangeData& h : out->hurtRanges) {
    h.bone = in.I32();
    h.radius = in.F32();
    h.kind = in.I32();
  }

  out->motions.resize(ReadCount(in, kMinMotionBytes));
  for (MotionRecord& m : out->motions) {
    m.height = in.I32();
    ReadText(in, &m.name);
  }

  out->commands.resize(ReadCount(in, kMinCommandBytes));
  for (CommandRecord& c : out->commands) {
    c.action = in.I32();
    c.flags = in.U32();
    for (BYTE& b : c.cancel) b = in.U8();
    c.window = in.I32();
    // A negative pattern count fails the cursor and is read as zero words.
    const int count = in.I32();
    if (count < 0) in.Fail();
    ReadWords(in, count < 0 ? 0u : static_cast<DWORD>(count), &c.pattern);
  }

  out->scripts.resize(ReadCount(in, kMinScriptBytes));
  // The script's u32 word count is read as the argument, before ReadWords tests it.
  for (std::vector<std::int16_t>& script : out->scripts) ReadWords(in, in.U32(), &script);

  out->computer.resize(ReadCount(in, kComputerBytes));
  for (ComputerRecord& r : out->computer) {
    r.action = in.I32();
    r.flags = in.U32();
    r.opponentFlags = in.U32();
    r.minIdle = in.I32();
    r.minDistance = in.F32();
    r.maxDistance = in.F32();
    r.priority = in.I32();
    r.chance = in.I32();
  }
  // A failure anywhere, even in the first table, discards everything read so far.
  if (!in.ok()) {
    *out = CharacterFileData();
    return kShort;
  }
  return nullptr;
}

}  // namespace vq3
