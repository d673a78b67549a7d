/*
 * Serialises an SklCharacter into the fighter file by appending its fields one after another with
 * the little-endian helpers. The order of the Put calls is the file layout, so moving any of them
 * changes the format that readers expect. Each list is written as an int32 count followed by its
 * entries.
 */
#include "demo/writers/character_writer.h"

#include "demo/writers/byte_io.h"

namespace writers {

std::vector<std::uint8_t> BuildSkl(const SklCharacter& c) {
  ByteVector out;
  PutMagic(out, c.magic.c_str());
  PutFloat(out, c.bodyRadius);
  PutFloat(out, c.maxVitality);
  for (float m : c.damageMultipliers) PutFloat(out, m);
  PutU32(out, c.headerWord7);
  PutI32(out, c.springPoint);
  // The spring record is present only when springPoint is above zero; zero or a negative value
  // writes nothing, so a reader must branch on the word just written.
  if (c.springPoint > 0) {
    // The record's words 1, 3, 2, 4, 5, 6: inertia, carry, pull, limit, two reserved.
    PutFloat(out, c.spring.inertia);
    PutFloat(out, c.spring.carry);
    PutFloat(out, c.spring.pull);
    PutFloat(out, c.spring.limit);
    PutU32(out, c.spring.reserved[0]);
    PutU32(out, c.spring.reserved[1]);
  }
  PutSizedText(out, c.mesh);

  PutI32(out, static_cast<std::int32_t>(c.weapons.size()));
  for (const SklWeapon& w : c.weapons) {
    PutSizedText(out, w.name);
    PutI32(out, w.point);
    for (float r : w.rotation) PutFloat(out, r);
    PutFloat(out, w.alpha);
  }

  PutI32(out, c.sparkPoint1);
  PutI32(out, c.sparkPoint2);
  PutI32(out, c.centrePoint);
  PutI32(out, c.point101);
  PutI32(out, c.point100);

  PutI32(out, static_cast<std::int32_t>(c.points.size()));
  for (const SklPoint& p : c.points) {
    PutI32(out, p.stored);
    PutFloat(out, p.radius);
    PutI32(out, p.kind);
    PutSizedText(out, p.bone);
  }

  PutI32(out, static_cast<std::int32_t>(c.motions.size()));
  for (const SklMotion& m : c.motions) {
    PutFloat(out, m.height);
    PutSizedText(out, m.name);
  }

  PutI32(out, static_cast<std::int32_t>(c.commands.size()));
  for (const SklCommand& cmd : c.commands) {
    PutI32(out, cmd.action);
    PutU32(out, cmd.flagsA);
    PutU32(out, cmd.flagsB);
    // Exactly 180 raw bytes with no count in front, one per current action.
    out.insert(out.end(), cmd.availability.begin(), cmd.availability.end());
    PutI32(out, cmd.window);
    // The pattern's element count, then each element as two bytes.
    PutI32(out, static_cast<std::int32_t>(cmd.pattern.size()));
    for (std::uint16_t e : cmd.pattern) PutU16(out, e);
  }

  PutI32(out, static_cast<std::int32_t>(c.scripts.size()));
  // The position of each script is its action number; each script gets its word count, then its
  // words as 16-bit two's-complement patterns.
  for (const std::vector<std::int16_t>& script : c.scripts) {
    PutI32(out, static_cast<std::int32_t>(script.size()));
    for (std::int16_t w : script) PutU16(out, static_cast<std::uint16_t>(w));
  }

  PutI32(out, static_cast<std::int32_t>(c.computerPlay.size()));
  for (const SklComputerEntry& e : c.computerPlay) {
    PutI32(out, e.action);
    PutU32(out, e.flagsA);
    PutU32(out, e.flagsB);
    PutU32(out, e.opponentFlagsA);
    PutU32(out, e.opponentFlagsB);
    PutI32(out, e.minOpenness);
    PutFloat(out, e.minDistance);
    PutFloat(out, e.maxDistance);
    PutI32(out, e.priority);
    PutI32(out, e.chance);
  }
  return out;
}

}  // namespace writers
