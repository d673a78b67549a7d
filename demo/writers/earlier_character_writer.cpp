/*
 * Serializes an EarlierSklCharacter into the earlier edition's fighter file by appending each
 * section in a fixed order to one ByteVector through the byte_io helpers. The order of the Put
 * calls is the file layout, so moving one shifts every later field. Each table is preceded by a
 * count that PutCount takes from the table's size unless the matching counts field overrides it.
 * The table's elements are written in full either way, so an overriding count can disagree with
 * the data after it.
 */
#include "demo/writers/earlier_character_writer.h"

#include "demo/writers/byte_io.h"

namespace writers {

namespace {

// A non-negative field wins over the real size, and the default -1 writes the size. For example,
// field 5 with two weapons writes 5, yet only two weapon records follow. Values beyond 32 bits are
// cut by the cast.
void PutCount(ByteVector& out, std::int64_t field, std::size_t size) {
  PutU32(out, static_cast<std::uint32_t>(field >= 0 ? field : static_cast<std::int64_t>(size)));
}

}  // namespace

std::vector<std::uint8_t> BuildEarlierSkl(const EarlierSklCharacter& c) {
  ByteVector out;
  PutMagic(out, c.magic.c_str());
  PutFloat(out, c.friction);
  PutU32(out, c.storedWord);
  PutFloat(out, c.radius);
  PutFloat(out, c.maxLife);
  for (float f : c.damageFactors) PutFloat(out, f);
  PutSizedText(out, c.mesh);

  PutCount(out, c.counts.weapons, c.weapons.size());
  for (const EarlierSklWeapon& w : c.weapons) {
    PutSizedText(out, w.name);
    PutI32(out, w.bone);
    PutFloat(out, w.alpha);
  }

  PutI32(out, c.attackPointA);
  PutI32(out, c.attackPointB);
  PutI32(out, c.grabPointA);
  PutI32(out, c.grabPointB);

  PutCount(out, c.counts.hurtRanges, c.hurtRanges.size());
  for (const EarlierSklHurtRange& h : c.hurtRanges) {
    PutI32(out, h.bone);
    PutFloat(out, h.radius);
    PutI32(out, h.kind);
  }

  PutCount(out, c.counts.motions, c.motions.size());
  for (const EarlierSklMotion& m : c.motions) {
    PutI32(out, m.height);
    PutSizedText(out, m.name);
  }

  PutCount(out, c.counts.commands, c.commands.size());
  for (const EarlierSklCommand& command : c.commands) {
    PutI32(out, command.action);
    PutU32(out, command.flags);
    // The 170 cancel bytes go in raw with no length before them, so the record size is fixed by
    // the array.
    out.insert(out.end(), command.cancel.begin(), command.cancel.end());
    PutI32(out, command.window);
    // The pattern length always comes from the pattern itself; unlike the table counts, it has no
    // override.
    PutI32(out, static_cast<std::int32_t>(command.pattern.size()));
    for (std::uint16_t w : command.pattern) PutU16(out, w);
  }

  PutCount(out, c.counts.scripts, c.scripts.size());
  for (const std::vector<std::int16_t>& script : c.scripts) {
    PutU32(out, static_cast<std::uint32_t>(script.size()));
    // Script words are cast to unsigned only for writing, so -1 is stored as 0xFFFF.
    for (std::int16_t w : script) PutU16(out, static_cast<std::uint16_t>(w));
  }

  PutCount(out, c.counts.computer, c.computer.size());
  for (const EarlierSklComputer& r : c.computer) {
    PutI32(out, r.action);
    PutU32(out, r.flags);
    PutU32(out, r.opponentFlags);
    PutI32(out, r.minIdle);
    PutFloat(out, r.minDistance);
    PutFloat(out, r.maxDistance);
    PutI32(out, r.priority);
    PutI32(out, r.chance);
  }
  return out;
}

}  // namespace writers
