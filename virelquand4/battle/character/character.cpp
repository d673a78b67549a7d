/*
 * Builds and runs one fighter. Create and CreateHeadless set the headless flag and go through
 * CreateWith, which first loads the character file through LoadData, checked by CheckIndices. It
 * then ties each named point to a skeleton bone in FindBones and starts action 1 with the "stand"
 * motion. SetAction loads an action's script into the action stream and resets the per-action
 * flags the opcodes read. The Add methods clamp gauges and start display timers in stepTimers, and
 * RefreshColour turns colourState bits into mesh tints. A headless character skips the reflection
 * texture, the hit planes and the trail effects.
 */
#include "virelquand4/battle/character/character.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/crt_rand.h"
#include "virelquand4/battle/character/battle_sounds.h"
#include "virelquand4/battle/character/character_links.h"
#include "common/core/log.h"
#include "virelquand4/engine/base/vector_helpers.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/engine/draw/manage_texture.h"
#include "common/files/ext_file.h"

namespace vq4 {

namespace {

const char kNullEnvironment[] = "キャラクター：初期化：Direct3D 環境管理クラスに NULL を指定しました。\n";
const char kNullContext[] = "キャラクター：初期化：全体管理クラスに NULL を指定しました。\n";
const char kNullDescriptor[] = "キャラクター：初期化：プレイヤー情報に NULL を指定しました。\n";
const char kNoBone[] = "キャラクター：初期化：メッシュファイルに該当するボーン名が存在しません。\n";
const char kPlaneFailed[] = "キャラクター：初期化：喰らい範囲用CD3DSquareオブジェクト作成に失敗しました\n";
const char kTrailFailed[] = "キャラクター：初期化：軌跡用エフェクト管理クラスの初期化に失敗\n";
const char kOpenFailed[] = "キャラクタークラス：個体データの読み込み：ファイルのオープンに失敗しました。\n";
const char kBadData[] = "キャラクタークラス：個体データの読み込み：情報が不正です。\n";
const char kMeshFailed[] = "キャラクタークラス：個体データの読み込み：キャラクターのメッシュの読み込みに失敗しました。\n";
const char kWeaponsFailed[] = "キャラクタークラス：個体データの読み込み：武器オブジェクトの生成に失敗しました。\n";
const char kWeaponFailed[] = "キャラクタークラス：武器生成：武器オブジェクトの生成に失敗しました。\n";
const char kMotionFailed[] = "キャラクタークラス：モーションを設定：モーションの移行に失敗しました。\n";

// Why a data file that read whole is still refused (logged before kBadData).
bool CheckIndices(const CharacterFileData& data) {
  char text[200];
  const int pointCount = static_cast<int>(data.points.size());
  // Point 1 is where every lookup of a point that does not exist lands, and
  // throws reach for points 0 to 2.
  if (pointCount < CCharacter::kThrowPoints) {
    std::snprintf(text, sizeof text, "キャラクタークラス：個体データの読み込み：点が足りません（%d 個）。\n", pointCount);
    WriteLog(0, 1, text);
    return false;
  }
  // Every hit reaction starts from the pose of motion 13.
  const int motionCount = static_cast<int>(data.motions.size());
  if (motionCount <= CCharacter::kReactionMotion) {
    std::snprintf(text, sizeof text, "キャラクタークラス：個体データの読み込み：モーションが足りません（%d 個）。\n",
                  motionCount);
    WriteLog(0, 1, text);
    return false;
  }
  struct Named {
    const char* name;
    int index;
  };
  const Named special[] = {{"spark1", data.sparkPoint1}, {"spark2", data.sparkPoint2}, {"centre", data.centrePoint},
                           {"101", data.point101},       {"100", data.point100}};
  for (const Named& n : special) {
    // The unsigned comparison catches negative indices as well as ones past the end.
    if (static_cast<unsigned>(n.index) >= static_cast<unsigned>(pointCount)) {
      std::snprintf(text, sizeof text, "キャラクタークラス：個体データの読み込み：点の番号が範囲外です（%s = %d）。\n",
                    n.name, n.index);
      WriteLog(0, 1, text);
      return false;
    }
  }
  // A negative spring point passes this test, and CreateWith attaches the spring only when
  // springPoint is above 0.
  if (data.springPoint >= pointCount) {
    std::snprintf(text, sizeof text, "キャラクタークラス：個体データの読み込み：点の番号が範囲外です（spring = %d）。\n",
                  data.springPoint);
    WriteLog(0, 1, text);
    return false;
  }
  for (const CharacterWeaponData& w : data.weapons) {
    if (static_cast<unsigned>(w.point) >= static_cast<unsigned>(pointCount)) {
      std::snprintf(text, sizeof text, "キャラクタークラス：個体データの読み込み：点の番号が範囲外です（weapon = %d）。\n",
                    w.point);
      WriteLog(0, 1, text);
      return false;
    }
  }
  // The action stream is a ring of 500 words: a longer script would overwrite
  // its own beginning.
  for (std::size_t n = 0; n < data.scripts.size(); ++n) {
    if (data.scripts[n].size() > static_cast<std::size_t>(CActionStream::kLength)) {
      std::snprintf(text, sizeof text,
                    "キャラクタークラス：個体データの読み込み：スクリプトが長すぎます（行動 = %d、%d 語）。\n",
                    static_cast<int>(n), static_cast<int>(data.scripts[n].size()));
      WriteLog(0, 1, text);
      return false;
    }
  }
  // Vitality is the file's float truncated; the gauges divide by it.
  if (!(data.maxVitality >= 1.0f && data.maxVitality < 2147483648.0f)) {
    WriteLog(0, 1, "キャラクタークラス：個体データの読み込み：最大体力が不正です。\n");
    return false;
  }
  return true;
}

}  // namespace

CCharacter::CCharacter() = default;

CCharacter::~CCharacter() {
  trailEffects.reset();
  weapons.clear();
  points.clear();
  skin.reset();
  // The texture is handed back only if one was obtained and the texture manager is still
  // reachable; a headless character never obtains one.
  if (reflectionTexture != 0 && environment != nullptr && environment->GetTextureManager() != nullptr)
    environment->GetTextureManager()->ReleaseTexture(reflectionTexture);
}

// These hooks do nothing here. Each reports success, CheckCondition always answers 1, and
// SetExtraValue, reached by the Extra opcodes, discards its values.
HRESULT CCharacter::CreateExtra() { return S_OK; }
HRESULT CCharacter::ReleaseExtra() { return S_OK; }
HRESULT CCharacter::UpdateExtra() { return S_OK; }
int CCharacter::CheckCondition(DWORD, DWORD) { return 1; }
HRESULT CCharacter::SetExtraValue(int, float, float, float, float, float) { return S_OK; }
HRESULT CCharacter::DrawGauge() { return S_OK; }
HRESULT CCharacter::DrawGaugeFrame() { return S_OK; }

HRESULT CCharacter::Create(CManageD3D* env, int player, const SideSelection* desc, int control,
                           CManageSystem* ctx) {
  if (env == nullptr) {
    WriteLog(1, 1, kNullEnvironment);
    return E_POINTER;
  }
  // The flag must be set before CreateWith, since every step after it checks headless.
  headless = false;
  return CreateWith(env, player, desc, control, ctx);
}

HRESULT CCharacter::CreateHeadless(int player, const SideSelection* desc, int control, CManageSystem* ctx) {
  headless = true;
  return CreateWith(nullptr, player, desc, control, ctx);
}

HRESULT CCharacter::CreateWith(CManageD3D* env, int player, const SideSelection* desc, int control,
                               CManageSystem* ctx) {
  if (ctx == nullptr) {
    WriteLog(1, 1, kNullContext);
    return E_POINTER;
  }
  if (desc == nullptr) {
    WriteLog(1, 1, kNullDescriptor);
    return E_POINTER;
  }
  environment = env;
  context = ctx;
  playerIndex = player;
  descriptor = *desc;
  ruleMode = desc->spare;
  controlType = control;
  inputs.Clear();
  stream.Clear();

  // The order matters: LoadData creates the skin and the points, and FindBones needs both.
  if (FAILED(LoadData())) return E_FAIL;
  if (!headless) {
    if (FAILED(environment->GetTextureManager()->GetTexture(&reflectionTexture, "obj/tex_sys58.bmt"))) {
      reflectionTexture = 0;
      return E_FAIL;
    }
    skin->SetReflectionTexture(reflectionTexture);
  }
  if (FAILED(FindBones())) return E_FAIL;
  // The spring takes the bone FindBones resolved for its point, so this must follow FindBones.
  if (springPoint > 0) {
    spring.bone = points[static_cast<std::size_t>(springPoint)].bone;
    skin->SetSpringBone(&spring);
  }
  if (!headless) {
    trailEffects = std::make_unique<CManageEffect>();
    if (FAILED(trailEffects->Create(environment, static_cast<DWORD>(context->rules.effectFlags)))) {
      WriteLog(0, 1, kTrailFailed);
      return E_FAIL;
    }
  }

  // The truncation is safe only because CheckIndices kept the file value between 1 and 2^31.
  maxVitality = static_cast<int>(fileMaxVitality);
  vitality = maxVitality;
  stats.roundsWon = 0;
  // Combo counts start at 1 here, while StartRoundTransition sets them to 0 between rounds.
  stats.comboCount = 1;
  stats.bestComboCount = 1;
  stats.comboDamage = 0;
  stats.bestComboDamage = 0;

  // Action 1 with restoreSpeed 1 sets motionSpeed to 1.0. UpdatePoints then gives every point a
  // world position before the first step.
  if (FAILED(SetAction(1, 1)) || FAILED(SetMotion("stand", 0, 1)) || FAILED(CreateExtra())) return E_FAIL;
  UpdatePoints();
  return S_OK;
}

HRESULT CCharacter::LoadData() {
  char name[32];
  std::snprintf(name, sizeof name, kCharacterDataFormat, descriptor.character);
  ExtFileData file;
  if (!file.Load(name)) {
    WriteLog(1, 1, kOpenFailed);
    return E_FAIL;
  }
  CharacterFileData data;
  // A file that fails to parse and one that CheckIndices refuses both end with the same kBadData
  // log.
  if (!ReadCharacterFile(file.data, file.size, &data) || !CheckIndices(data)) {
    WriteLog(1, 1, kBadData);
    return E_FAIL;
  }

  bodyRadius = data.bodyRadius;
  fileMaxVitality = data.maxVitality;
  std::memcpy(damageMultipliers, data.damageMultipliers, sizeof damageMultipliers);
  headerWord7 = data.headerWord7;
  springPoint = data.springPoint;
  spring = data.spring;  // its bone is the point's, once the mesh is known
  skin = std::make_unique<CD3DSkinModel>();
  // Colour 0 uses the mesh's own textures. Any other colour aliases the colour-0 texture name to
  // that colour's texture before the mesh loads.
  if (descriptor.colour != 0) {
    char source[32];
    char replacement[32];
    std::snprintf(source, sizeof source, kColourTextureFormat, descriptor.character, 0);
    std::snprintf(replacement, sizeof replacement, kColourTextureFormat, descriptor.character, descriptor.colour);
    skin->AddTextureAlias(source, replacement);
  }
  const std::string meshFile = "obj/" + data.meshName;
  if (FAILED(skin->Create(environment, meshFile.c_str(), "obj/", VERTEXTYPE_V_T, 4))) {
    WriteLog(1, 1, kMeshFailed);
    return E_FAIL;
  }
  skin->SetBlendMode(BLEND_ALPHA);

  weapons.clear();
  // The vector is sized before the loop because CreateWeapon refuses any index outside
  // weapons.size().
  weapons.resize(data.weapons.size());
  for (std::size_t i = 0; i < data.weapons.size(); ++i) {
    const CharacterWeaponData& w = data.weapons[i];
    if (FAILED(CreateWeapon(static_cast<int>(i), w.name.c_str(), w.point, w.rotation, w.alpha))) {
      WriteLog(0, 1, kWeaponsFailed);
      return E_FAIL;
    }
  }

  sparkPoint1 = data.sparkPoint1;
  sparkPoint2 = data.sparkPoint2;
  centrePoint = data.centrePoint;
  point101 = data.point101;
  point100 = data.point100;
  points.clear();
  points.resize(data.points.size());
  // Each point's bone stays unset until FindBones matches its name.
  for (std::size_t i = 0; i < data.points.size(); ++i) {
    points[i].name = data.points[i].bone;
    points[i].radius = data.points[i].radius;
    points[i].kind = data.points[i].kind;
  }
  // The file data is moved out, not copied, and data is not used after this.
  motions = std::move(data.motions);
  commands = std::move(data.commands);
  scripts = std::move(data.scripts);
  computerPlay = std::move(data.computerPlay);
  return S_OK;
}

HRESULT CCharacter::CreateWeapon(int index, const char* name, int point, const float* angles, float alpha) {
  if (index < 0 || static_cast<std::size_t>(index) >= weapons.size()) return E_INVALIDARG;
  CharacterWeapon& w = weapons[static_cast<std::size_t>(index)];
  w.file = std::string("obj/") + name;
  w.mesh = std::make_unique<CD3DModelObj>();
  if (FAILED(w.mesh->Create(environment, w.file.c_str(), "obj/", VERTEXTYPE_V_T))) {
    WriteLog(1, 1, kWeaponFailed);
    return E_FAIL;
  }
  const D3DXVECTOR3 rotationAngles(angles[0], angles[1], angles[2]);
  // The local matrix holds the fixed rotation from the file's angles; world starts as identity.
  MakeRotationMatrix4(&w.local, &rotationAngles);
  w.world = IdentityMatrix();
  w.point = point;
  w.alpha = alpha;
  w.baseAlpha = alpha;
  w.alphaSpeed = 0.0f;
  return S_OK;
}

HRESULT CCharacter::FindBones() {
  const std::vector<SkinBone>& bones = skin->GetSkeleton().bones;
  for (CharacterPoint& p : points) {
    std::size_t b = 0;
    while (b < bones.size() && bones[b].name != p.name) ++b;
    if (b == bones.size()) {
      WriteLog(1, 1, kNoBone);
      return E_FAIL;
    }
    p.bone = static_cast<int>(b);
    // Points of kind 0, and every point of a headless character, get no hit plane.
    if (p.kind == 0 || headless) continue;
    p.plane = std::make_unique<CD3DSquare>();
    const float diffuse[4] = {0.0f, 0.0f, 1.0f, 0.5f};
    if (FAILED(p.plane->Create(environment, VERTEXTYPE_LV, nullptr, nullptr, nullptr, diffuse, BLEND_ALPHA, nullptr,
                               1))) {
      WriteLog(1, 1, kPlaneFailed);
      return E_FAIL;
    }
    p.plane->SetBillboard(3);
    // The plane is scaled to the point's diameter: radius 0.3 gives 0.6.
    p.plane->SetScale(p.radius * 2.0f);
  }
  return S_OK;
}

void CCharacter::UpdatePoints() {
  if (!skin) return;
  for (CharacterPoint& p : points) {
    D3DXMATRIX m;
    // The bone matrix's translation row (_41 to _43) becomes the point's world position; if no
    // matrix comes back, the old position is kept.
    if (skin->GetBoneMatrix(&m, static_cast<DWORD>(p.bone)) != nullptr) p.world = D3DXVECTOR3(m._41, m._42, m._43);
  }
}

HRESULT CCharacter::SetMotion(const char* name, DWORD blend, int loop) {
  if (!skin || FAILED(skin->ChangeAnimation(name, blend, loop))) {
    WriteLog(0, 1, kMotionFailed);
    return E_FAIL;
  }
  return S_OK;
}

int CCharacter::FindMotion(const char* name) const {
  for (std::size_t i = 0; i < motions.size(); ++i)
    if (motions[i].name == name) return static_cast<int>(i);
  // An unknown name returns 0, which cannot be told apart from a real motion 0.
  return 0;
}

// 100 and 101 are aliases for the file's named points. Any other out-of-range index lands on point
// 1, which CheckIndices guarantees by requiring kThrowPoints points.
CharacterPoint& CCharacter::PointFor(int p) {
  if (p == 100) return points[static_cast<std::size_t>(point100)];
  if (p == 101) return points[static_cast<std::size_t>(point101)];
  if (static_cast<unsigned>(p) < points.size()) return points[static_cast<std::size_t>(p)];
  return points[1];
}

// Each of these managers is null while there is no context.
CManageEffect* CCharacter::OwnEffects() const { return context ? context->GetEffectManager(playerIndex) : nullptr; }

CManageAttack* CCharacter::OwnAttacks() const { return context ? context->GetAttackManager(playerIndex) : nullptr; }

CManageEffect* CCharacter::SystemEffects() const { return context ? context->GetSystemEffectManager() : nullptr; }

CManageEffect* CCharacter::BackgroundEffects() const {
  return context ? context->GetBackgroundEffectManager() : nullptr;
}

HRESULT CCharacter::SetAction(int n, int restoreSpeed) {
  // Action numbers index the used-action flags and the scripts.
  if (static_cast<unsigned>(n) >= static_cast<unsigned>(kActionCount) || static_cast<std::size_t>(n) >= scripts.size()) {
    char text[160];
    std::snprintf(text, sizeof text, "キャラクタークラス：行動の設定：行動番号が範囲外です（行動 = %d）。\n", n);
    WriteLog(0, 1, text);
    return S_OK;
  }
  // The three recoveries wait for both recovery counters.
  if ((n == 39 || n == 40 || n == 41) && (recovery1 > 0 || recovery2 > 0)) return S_OK;

  // Leaving action 28 for action 71 or above needs power of at least 6000 and action flag 0x800;
  // otherwise it is refused silently. Power 7000 drops to 1000. Any move out of 28 that is
  // accepted runs at motion speed 0.7.
  if (currentAction == 28) {
    // A power move out of a just guard costs 6000 and stops the fight a moment.
    if (n >= 71) {
      if (!(power >= 6000.0f && (actionFlags & 0x800) != 0)) return S_OK;
      PlaySoundEffect(context, battle_sound::kPowerCancel);
      AddEffectTo(BackgroundEffects(), -1, 500, nullptr, nullptr, 20, 0.0f);
      AddEffectTo(SystemEffects(), -1, 159, &points[1].world, nullptr, 20, 0.0f);
      lockCounter = 20;
      pauseCounter = 20;
      stepTimers[kTimerPowerSpend1 + 3] = 80;
      AddPower(-6000.0f);
    }
    motionSpeed = 0.7f;
  } else if (restoreSpeed != 0) {
    motionSpeed = 1.0f;
  }
  // Actions below 29 and from 71 up set stance 3; actions 29 to 70 keep the stance they had.
  if (n < 29 || n >= 71) stance = 3;

  justGuard = 0;
  currentAction = n;
  stream.Clear();
  const std::vector<WORD>& script = scripts[static_cast<std::size_t>(n)];
  // Clearing first makes the script start at word 0. CheckIndices keeps scripts within kLength, so
  // a script never overwrites its own start.
  stream.Write(script.data(), static_cast<int>(script.size()));
  // The low four colour bits are dropped on every action change, and higher bits carry over.
  if (FAILED(RefreshColour(colourState & 0xFFF0))) return E_FAIL;

  // Every action starts from these defaults; the opcodes in its script change them afterwards.
  launch = 1;
  cancelState = 1;
  gaugeGain = 1;
  used[n] = 1;
  permission1 = 0;
  permission2 = 0;
  fullDamage = 0;
  // Trail effects are cleared only for actions below 71; power moves keep the running trail.
  if (n < 71) DeleteEffectsByKey(trailEffects.get(), trailKey);
  chain = 0;
  return S_OK;
}

HRESULT CCharacter::ResetAction() {
  stream.Clear();
  waitCounter = 0;
  pauseCounter = 0;
  attackResult = 0;
  currentAction = 0;
  // Every used flag is cleared here, unlike ResetUsed, which keeps 19 to 21 marked.
  std::memset(used, 0, sizeof used);
  cancelState = 0;
  for (CharacterPoint& p : points) p.hit = 0;
  return S_OK;
}

HRESULT CCharacter::SetPosition(const D3DXVECTOR3* p) {
  position = *p;
  positionChanged = 1;
  return S_OK;
}

HRESULT CCharacter::SetRotation(const D3DXVECTOR3* r) {
  rotation = *r;
  rotationChanged = 1;
  return S_OK;
}

HRESULT CCharacter::TurnToward(const D3DXVECTOR3* target, float maximum) {
  const float bearing =
      static_cast<float>(std::atan2(target->z - position.z, target->x - position.x) * 57.29577951308238);
  // For a target straight along +x, the bearing is 0 and the wanted heading is 270. With
  // rotation.y at 260 the turn is 10, and a maximum of 5 cuts it to 5.
  float turn = 270.0f - bearing - rotation.y;
  WrapAngle(&turn);
  if (turn > maximum) turn = maximum;
  if (turn < -maximum) turn = -maximum;
  rotation.y += turn;
  const D3DXVECTOR3 unturn(0.0f, -turn, 0.0f);
  const D3DXVECTOR3 before = velocity;
  // Velocity is rotated about y by the negative of the turn actually applied.
  RotateVector(&velocity, &before, &unturn);
  rotationTimer = 0;
  rotationChanged = 1;
  return S_OK;
}

HRESULT CCharacter::AddSlowdown(float amount, float cap) {
  slowdown += amount;
  if (slowdown > cap) slowdown = cap;
  // The 0.2 floor is applied after the cap, so a cap below 0.2 still yields 0.2. For example, 0.5
  // plus 0.75 with cap 0.75 gives 0.75.
  if (slowdown < 0.2f) slowdown = 0.2f;
  return S_OK;
}

HRESULT CCharacter::AddSpirit(float amount) {
  spirit += amount;
  if (spirit > spiritCap) spirit = spiritCap;
  if (spirit < 0.0f) spirit = 0.0f;
  // A loss of more than 800 (amount below -800) starts the 120-step timer. Every other call, gains
  // included, clears the timer and the recorded loss.
  if (amount * -10.0f > 8000.0f) {
    stepTimers[kTimerSpiritLoss] = 120;
    lastSpiritLoss = amount;
  } else {
    stepTimers[kTimerSpiritLoss] = 0;
    lastSpiritLoss = 0.0f;
  }
  return S_OK;
}

HRESULT CCharacter::AddPower(float amount) {
  if (amount > 0.0f) {
    // The timer starts when power crosses any multiple of 2000 up to 10000. For example, 3500 plus
    // 1000 crosses 4000.
    for (float level = 2000.0f; level <= 10000.0f; level += 2000.0f) {
      if (power < level && power + amount >= level) stepTimers[kTimerPowerLevel] = 20;
    }
  }
  power += amount;
  // Power is capped here but has no floor.
  if (power > powerCap) power = powerCap;
  // powerLost grows with spends and shrinks with gains. A single spend of 500 or more resets it to
  // that spend and starts the 120-step timer.
  powerLost -= amount;
  if (amount * -20.0f >= 10000.0f) {
    powerLost = -amount;
    stepTimers[kTimerPowerLoss] = 120;
  }
  return S_OK;
}

HRESULT CCharacter::AddMotionFactor(float amount) {
  motionFactor += amount;
  if (motionFactor > 1.0f) motionFactor = 1.0f;
  if (motionFactor < 0.3f) motionFactor = 0.3f;
  return S_OK;
}

HRESULT CCharacter::AddHeat(float amount) {
  heat += amount;
  // The range is 0 to 5000, and HeatBurst acts only at the top of it.
  if (heat > 5000.0f) heat = 5000.0f;
  if (heat < 0.0f) heat = 0.0f;
  return S_OK;
}

void CCharacter::SetMeshColour(float r, float g, float b, float a) {
  if (!skin) return;
  const float rgba[4] = {r, g, b, a};
  skin->SetColor(rgba);
}

HRESULT CCharacter::RefreshColour(DWORD state) {
  tinted = 0;
  for (float& c : reflectionColour) c = 1.0f;
  if (skin) skin->SetSecondStageColor(reflectionColour);
  // Heat above 4500 always adds bit 0x200, the first tint in the table below.
  if (heat > 4500.0f) state |= 0x200;
  // When both the new and the old state are 0, this is skipped and the power-up tint below can
  // still apply.
  if (state == 0 && colourState != 0) {
    SetMeshColour(1.0f, 1.0f, 1.0f, bodyAlpha);
    colourState = 0;
    return S_OK;
  }
  colourState = state;
  if (powerUpMode != 0 || ruleMode == 3) {
    SetMeshColour(powerUpColour[0] * 0.5f, powerUpColour[1] * 0.5f, powerUpColour[2] * 0.5f, bodyAlpha);
    tinted = 1;
  }
  // Each bit in turn; a later one overrides an earlier one.
  struct Tint {
    DWORD bit;
    float r, g, b;
    int tinted;  // -1 leaves the flag as it is
  };
  // The 0x1 tint moves with guard: guard 0 gives 0.75 red, and guard 10000 (Refill's cap) gives
  // 0.75 blue.
  const float guardShare = guard * 0.000075f;
  const Tint tints[] = {
      {0x200, 1.0f, 0.25f, 0.25f, -1}, {0x1, 0.75f - guardShare, 0.0f, guardShare, 1},
      {0x8, 0.5f, 1.0f, 1.0f, 1},      {0x2, 1.0f, 1.0f, 1.0f, 1},
      {0x4, 1.0f, 1.0f, 0.0f, 1},      {0x100, 1.0f, 0.8f, 0.6f, 1},
      {0x10, 0.5f, 0.25f, 0.25f, 0},   {0x20, 1.0f, 0.25f, 0.0f, 1},
      {0x40, 0.0f, 0.0f, 0.0f, 0},     {0x80, 1.0f, 0.0f, 0.0f, 1},
  };
  for (const Tint& t : tints) {
    if ((state & t.bit) == 0) continue;
    // Tints use alpha 1.0, not bodyAlpha.
    SetMeshColour(t.r, t.g, t.b, 1.0f);
    if (t.tinted >= 0) tinted = t.tinted;
    if (t.bit == 0x40) {
      // The silhouette: no reflection over the black.
      for (float& c : reflectionColour) c = 0.0f;
      if (skin) skin->SetSecondStageColor(reflectionColour);
    }
  }
  return S_OK;
}

HRESULT CCharacter::EmitSparks() {
  // Sparks are placed only on every third step.
  if (stepCounter % 3 != 0) return S_OK;
  struct Spark {
    DWORD bit;
    int effect;
  };
  static const Spark kSparks[] = {{0x10, 1103}, {0x20, 178}};
  for (const Spark& s : kSparks) {
    if ((colourState & s.bit) == 0) continue;
    // The points below the last weapon's point, or all but the last point.
    int range = weapons.empty() ? static_cast<int>(points.size()) - 1 : weapons.back().point;
    if (range > static_cast<int>(points.size())) range = static_cast<int>(points.size());
    if (range < 1) continue;  // no point to place sparks at
    const int p = vq::Rand() % range;
    // n runs from 12 (draw 0) to 23 (draw 99), and x from 6.0 to 11.94.
    const int n = (vq::Rand() % 100 * 12 + 1200) / 100;
    const float x = static_cast<float>(vq::Rand() % 100 + 100) * 0.06f;
    if (FAILED(AddEffectTo(OwnEffects(), -1, s.effect, &points[static_cast<std::size_t>(p)].world, nullptr, n, x)))
      return E_FAIL;
  }
  return S_OK;
}

HRESULT CCharacter::EndRound(int won) {
  // The sums grow every round; the last values hold only this round's numbers.
  stats.summedMaxVitality += maxVitality;
  stats.summedRemainingVitality += vitality;
  stats.lastMaxVitality = maxVitality;
  stats.lastRemainingVitality = vitality;
  if (won) ++stats.roundsWon;
  // Bests are updated only here, at the end of a round.
  if (stats.comboCount > stats.bestComboCount) stats.bestComboCount = stats.comboCount;
  if (stats.comboDamage > stats.bestComboDamage) stats.bestComboDamage = stats.comboDamage;
  if (powerUpTimer != 0 || powerUpMode != 0) {
    // The power-up ends with the round (a mode left on with its timer at 0
    // would never count down to its end again).
    powerUpTimer = 0;
    powerUpMode = 0;
    SetMeshColour(1.0f, 1.0f, 1.0f, bodyAlpha);
    if (FAILED(RefreshColour(colourState))) return E_FAIL;
  }
  return S_OK;
}

HRESULT CCharacter::StartRoundTransition() {
  // Action 44 leads on to 38 and action 43 to 36. The last word of script 179 is dropped, and the
  // two words 2 and next are written in its place.
  if (currentAction == 44 || currentAction == 43) {
    const WORD next = currentAction == 44 ? 38 : 36;
    ResetAction();
    stream.Clear();
    if (scripts.size() > 179 && !scripts[179].empty()) {
      stream.Write(scripts[179].data(), static_cast<int>(scripts[179].size()) - 1);
    } else {
      WriteLog(0, 1, "キャラクタークラス：ラウンドの移行：行動 179 のスクリプトがありません。\n");
    }
    const WORD tail[2] = {2, next};
    stream.Write(tail, 2);
  }
  stats.comboCount = 0;
  stats.comboDamage = 0;
  return S_OK;
}

HRESULT CCharacter::Refill() {
  // Vitality and guard each gain 100 within their caps, and heat is set to 2500 whatever it was.
  vitality += 100;
  if (vitality > maxVitality) vitality = maxVitality;
  guard += 100.0f;
  if (guard > 10000.0f) guard = 10000.0f;
  heat = 2500.0f;
  return S_OK;
}

HRESULT CCharacter::PlayWinVoice() {
  // Character 3's win voice is 3 × 200 + 19 = 619.
  if (FAILED(PlayVoice(context, descriptor.character * battle_voice::kPerCharacter + battle_voice::kWin))) return E_FAIL;
  // The cooldown grows by 1000, on top of any that remains, and Voice checks it.
  voiceCooldown += 1000;
  return S_OK;
}

}  // namespace vq4
