// Motion and appearance opcodes: the mesh's motions, the animation switch,
// the face, weapon and body fades, the status and power-up colours, and the
// darkening of super moves.
#include <cstdio>

#include "platform/core/crt_rand.h"
#include "virelquand/battle/character/action_ops.h"
#include "virelquand/battle/character/character.h"

namespace vq3 {

namespace action_op {

namespace {

float F(int v) { return static_cast<float>(v); }

// Opcodes 40, 41 and 47: a listed motion by its index; past the list, from
// 51 up, the motion "act%02d" or "ac%03d" of i - 50.
R SelectMotion(ActionRun& run, int i, bool listedAsMain) {
  CCharacter& c = run.self;
  // Without a mesh, every motion opcode does nothing.
  if (!c.mesh) return R::kContinue;
  // The unsigned cast also sends negative indices to the final branch, where they are logged.
  if (static_cast<unsigned>(i) < c.motions.size()) {
    const char* name = c.motions[static_cast<std::size_t>(i)].name.c_str();
    if (listedAsMain)
      c.mesh->SetMotion(name);
    else
      c.mesh->SetSubMotion(name);
    // Only listed motions update currentMotion; names built from the index leave it as it was.
    c.currentMotion = i;
  } else if (i > 50) {
    char name[16];
    // i = 51 gives "act01", i = 60 gives "act10" and i = 150 gives "ac100". Indices up to 50
    // beyond the list are logged instead.
    std::snprintf(name, sizeof name, i < 150 ? "act%02d" : "ac%03d", i - 50);
    c.mesh->SetMotion(name);
  } else {
    LogIgnoredOperand(run.Opcode(), i);
  }
  return R::kContinue;
}

R SubMotion(ActionRun& run, const int* w) { return SelectMotion(run, w[0], false); }
R Motion(ActionRun& run, const int* w) { return SelectMotion(run, w[0], true); }

R PowerMotion(ActionRun& run, const int* w) {
  // Runs only while powered up or in gauge mode 3.
  if (run.self.powerUp == 0 && run.self.gaugeMode != 3) return R::kContinue;
  return SelectMotion(run, w[0], true);
}

R LoadMotion(ActionRun& run, const int* w) {
  char name[32];
  // Operand 7 gives "obj/mod_chr07.bmd" and 123 gives "obj/mod_chr123.bmd". A missing mesh or a
  // failed load fails the script.
  std::snprintf(name, sizeof name, w[0] < 100 ? "obj/mod_chr%02d.bmd" : "obj/mod_chr%03d.bmd", w[0]);
  return !run.self.mesh || FAILED(run.self.mesh->LoadMotion(name)) ? R::kFail : R::kContinue;
}

R Freeze(ActionRun& run, const int*) {
  run.self.animate = 0;
  return R::kContinue;
}

R Unfreeze(ActionRun& run, const int*) {
  run.self.animate = 1;
  return R::kContinue;
}

R Expression(ActionRun& run, const int* w) {
  run.self.SetExpression(w[0]);
  return R::kContinue;
}

R WeaponAlpha(ActionRun& run, const int* w) {
  std::vector<CharacterWeapon>& weapons = run.self.weapons;
  const float speed = F(w[1]) * 0.01f;
  // The speed is in hundredths, so 50 gives 0.5. Any index of 99 or more sets every weapon.
  if (w[0] >= 99) {
    for (CharacterWeapon& weapon : weapons) weapon.alphaSpeed = speed;
  } else if (InTable(run, w[0], static_cast<int>(weapons.size()))) {
    weapons[static_cast<std::size_t>(w[0])].alphaSpeed = speed;
  }
  return R::kContinue;
}

R WeaponSecondAlpha(ActionRun& run, const int* w) {
  std::vector<CharacterWeapon>& weapons = run.self.weapons;
  if (InTable(run, w[0], static_cast<int>(weapons.size()))) {
    // The word widened with its sign, then taken unsigned.
    const float v = static_cast<float>(static_cast<std::uint32_t>(w[1]));
    // An operand of 50 gives 0.5.
    weapons[static_cast<std::size_t>(w[0])].secondAlpha = v * 0.01f;
  }
  return R::kContinue;
}

R BodyAlpha(ActionRun& run, const int* w) {
  run.self.alphaSpeed = F(w[0]) * 0.01f;
  return R::kContinue;
}

void SetStatusColour(CCharacter& c, const int* rgb) {
  c.statusColour[0] = F(rgb[0]) * 0.01f;
  c.statusColour[1] = F(rgb[1]) * 0.01f;
  c.statusColour[2] = F(rgb[2]) * 0.01f;
  // The alpha is fixed at 1 whatever the operands.
  c.statusColour[3] = 1.0f;
}

R PowerColour(ActionRun& run, const int* w) {
  if (run.self.gaugeMode == 3) SetStatusColour(run.self, w);
  return R::kContinue;
}

R PowerUp(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  c.powerUp = 1;
  c.powerUpTimer = 900;
  ++c.powerUpCount;
  SetStatusColour(c, w);
  // All-zero colour clears the powerUp flag again. The timer, count and colour set above stay as
  // written.
  if (w[0] == 0 && w[1] == 0 && w[2] == 0) c.powerUp = 0;
  return R::kContinue;
}

R Darken(ActionRun& run, const int* w) {
  CCharacter& c = run.self;
  // DarkenFade lowers any value of 1000 or more to 999.
  c.darkening = 2000;
  c.darkeningVector = D3DXVECTOR3(F(w[0]), F(w[1]), F(w[2]));
  // The last four of the seven operands are hundredths, so 50 becomes 0.5.
  for (int i = 0; i < 4; ++i) c.darkeningColour[i] = F(w[3 + i]) * 0.01f;
  return R::kContinue;
}

R DarkenIfHit(ActionRun& run, const int* w) { return run.self.hitResult == 2 ? Darken(run, w) : R::kContinue; }

R DarkenFade(ActionRun& run, const int*) {
  if (run.self.darkening >= 1000) run.self.darkening = 999;
  return R::kContinue;
}

R DarkenRandom(ActionRun& run, const int*) {
  // The runtime's generator: a look, not a gameplay decision.
  const float x = F(vq::Rand() % 360);
  const float y = F(vq::Rand() % 360);
  const float z = F(vq::Rand() % 360);
  run.self.darkeningVector = D3DXVECTOR3(x, y, z);
  return R::kContinue;
}

constexpr ActionOpcode kRows[] = {
    {40, "SubMotion", 1, SubMotion},
    {41, "Motion", 1, Motion},
    {42, "Freeze", 0, Freeze},
    {43, "Unfreeze", 0, Unfreeze},
    {44, "Expression", 1, Expression},
    {45, "WeaponAlpha", 2, WeaponAlpha},
    {46, "BodyAlpha", 1, BodyAlpha},
    {47, "PowerMotion", 1, PowerMotion},
    {86, "PowerColour", 3, PowerColour},
    {89, "DarkenIfHit", 7, DarkenIfHit},
    {93, "PowerUp", 3, PowerUp},
    {96, "Darken", 7, Darken},
    {97, "DarkenFade", 0, DarkenFade},
    {241, "LoadMotion", 1, LoadMotion},
    {242, "WeaponSecondAlpha", 2, WeaponSecondAlpha},
    {272, "DarkenRandom", 0, DarkenRandom},
};

}  // namespace

}  // namespace action_op

std::span<const ActionOpcode> LookOpcodes() { return action_op::kRows; }

}  // namespace vq3
