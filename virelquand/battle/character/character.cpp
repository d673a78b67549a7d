// The fighter's creation: the data file, the bone mesh with its colour
// textures, the weapons, the point table and hurt ranges, and the checks that
// keep every number the tables are indexed by inside them.
#include "virelquand/battle/character/character.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/core/log.h"
#include "common/files/ext_file.h"
#include "virelquand/engine/draw/d3d_square.h"

namespace vq3 {

namespace {

const char kNullEnvironment[] = "キャラクタークラス：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n";
const char kBadControlMode[] = "キャラクタークラス：クラス生成：コントロールモードの指定が不正です。\n";
const char kShadowFailed[] = "キャラクタークラス：クラス生成：影の平面オブジェクトの読み込みに失敗しました。\n";
const char kBillboardFailed[] = "キャラクタークラス：クラス生成：汎用ビルボードオブジェクトの読み込みに失敗しました。\n";
const char kOpenFailed[] = "キャラクタークラス：個体データの読み込み：ファイルのオープンに失敗しました。\n";
const char kBadData[] = "キャラクタークラス：個体データの読み込み：情報が不正です。\n";
const char kMeshFailed[] = "キャラクタークラス：個体データの読み込み：キャラクターのメッシュの読み込みに失敗しました。\n";
const char kWeaponsFailed[] = "キャラクタークラス：個体データの読み込み：武器オブジェクトの生成に失敗しました。\n";
const char kWeaponFailed[] = "キャラクタークラス：武器生成：武器オブジェクトの生成に失敗しました。\n";
const char kReasonPrefix[] = "キャラクタークラス：個体データの読み込み：";

// Puts the shared data-load prefix in front of a specific reason, so each check's message reads as
// part of the loading log.
void LogReason(const char* reason) { WriteLog(0, 1, (std::string(kReasonPrefix) + reason).c_str()); }

// What the file itself must hold beyond its counts (before the mesh is read).
bool CheckTables(const CharacterFileData& data) {
  // 160 bytes is enough for these messages; snprintf truncates anything longer instead of
  // overrunning the buffer.
  char text[160];
  // The ring holds 300 words: a longer script would overwrite its own start.
  for (std::size_t k = 0; k < data.scripts.size(); ++k) {
    // Only scripts longer than the ring are refused; a script of exactly kLength words fits.
    if (data.scripts[k].size() > static_cast<std::size_t>(CActionStream::kLength)) {
      std::snprintf(text, sizeof text, "スクリプトが長すぎます（行動 = %d、%d 語）。\n", static_cast<int>(k),
                    static_cast<int>(data.scripts[k].size()));
      LogReason(text);
      return false;
    }
  }
  // Every hit reaction starts from motion 13's pose.
  if (data.motions.size() <= static_cast<std::size_t>(CCharacter::kReactionMotion)) {
    std::snprintf(text, sizeof text, "モーションが足りません（%d 個）。\n", static_cast<int>(data.motions.size()));
    LogReason(text);
    return false;
  }
  // Life is the file's float truncated; the gauges divide by it only when it
  // is above 0.
  if (!(data.maxLife >= 0.0f && data.maxLife < 2147483648.0f)) {
    LogReason("最大体力が不正です。\n");
    return false;
  }
  return true;
}

bool BoneInRange(const char* what, int bone, int boneCount) {
  // The unsigned cast makes a negative bone fail too, because -1 becomes a huge value.
  if (static_cast<unsigned>(bone) < static_cast<unsigned>(boneCount)) return true;
  char text[160];
  std::snprintf(text, sizeof text, "ボーン番号が範囲外です（%s = %d、ボーン %d 本）。\n", what, bone, boneCount);
  LogReason(text);
  return false;
}

// Every bone the file names must be one of the mesh's, and point 1 (the body
// point of shadows, effects and cameras) must exist.
bool CheckBones(const CharacterFileData& data, int boneCount) {
  // At least two bones are needed so that point 1 exists.
  if (boneCount <= CCharacter::kBodyPoint) {
    char text[160];
    std::snprintf(text, sizeof text, "メッシュのボーンが足りません（%d 本）。\n", boneCount);
    LogReason(text);
    return false;
  }
  if (!BoneInRange("attack A", data.attackPointA, boneCount) || !BoneInRange("attack B", data.attackPointB, boneCount) ||
      !BoneInRange("grab A", data.grabPointA, boneCount) || !BoneInRange("grab B", data.grabPointB, boneCount))
    return false;
  for (const HurtRangeData& h : data.hurtRanges)
    if (!BoneInRange("hurt range", h.bone, boneCount)) return false;
  for (const CharacterWeaponData& w : data.weapons)
    if (!BoneInRange("weapon", w.bone, boneCount)) return false;
  return true;
}

}  // namespace

int CharacterTextureNumber(int characterNumber) {
  // Maps character numbers 0 to 6, for example 2 to 6 and 4 to 1; any other number, including a
  // negative one, is returned unchanged.
  static const int kTable[] = {0, 2, 6, 4, 1, 3, 5};
  if (characterNumber >= 0 && characterNumber < static_cast<int>(sizeof kTable / sizeof kTable[0]))
    return kTable[characterNumber];
  return characterNumber;
}

// Examples: 37 gives 7, clamped to 5; 124 gives 4; -3 gives 0.
int HitLevel(int levelCode) {
  if (levelCode < 0) return 0;
  const int level = levelCode % 10;
  return level > 5 ? 5 : level;
}

CCharacter::CCharacter() = default;

CCharacter::~CCharacter() = default;

// The base versions succeed and do nothing, so a plain CCharacter runs without a subclass.
// CheckCondition returning 1 lets every command's extra conditions pass.
HRESULT CCharacter::CreateExtra() { return S_OK; }
HRESULT CCharacter::ReleaseExtra() { return S_OK; }
HRESULT CCharacter::UpdateExtra(CCharacter*, CManageAttack*, CManageEffect*, CManageEffect*) { return S_OK; }
int CCharacter::CheckCondition(DWORD) { return 1; }
HRESULT CCharacter::DrawExtra() { return S_OK; }
HRESULT CCharacter::DrawGauge() { return S_OK; }
HRESULT CCharacter::DrawGaugeFrame() { return S_OK; }
HRESULT CCharacter::SetExtraValue(int, float, float, float, float, float) { return S_OK; }

int CCharacter::TextureNumber() const { return CharacterTextureNumber(characterNumber); }

HRESULT CCharacter::Create(CManageD3D* env, int number, int playerSide, int control, int variantNumber,
                           int colourNumber, int startFlag) {
  // Only the windowed path checks the environment, because CreateHeadless passes null on purpose.
  if (env == nullptr) {
    WriteLog(1, 1, kNullEnvironment);
    return E_POINTER;
  }
  headless = false;
  return CreateWith(env, number, playerSide, control, variantNumber, colourNumber, startFlag);
}

HRESULT CCharacter::CreateHeadless(int number, int playerSide, int control, int variantNumber, int colourNumber,
                                   int startFlag) {
  headless = true;
  return CreateWith(nullptr, number, playerSide, control, variantNumber, colourNumber, startFlag);
}

HRESULT CCharacter::CreateWith(CManageD3D* env, int number, int playerSide, int control, int variantNumber,
                               int colourNumber, int startFlag) {
  // The unsigned compare refuses negative modes as well as 3 and above, before any field is
  // changed.
  if (static_cast<unsigned>(control) >= 3u) {
    WriteLog(1, 1, kBadControlMode);
    return E_INVALIDARG;
  }
  environment = env;
  characterNumber = number;
  side = playerSide;
  controlMode = control;
  variant = variantNumber;
  colour = colourNumber;

  // Without a window the shadow and billboard stay null, and the draw calls report 1 for them.
  if (!headless) {
    shadow = std::make_unique<CD3DSquare>();
    const float size[2] = {20.0f, 20.0f};
    const float turned[3] = {90.0f, 0.0f, 0.0f};
    if (FAILED(shadow->Create(environment, 3, size, nullptr, turned, nullptr, 1, "obj/tex_sys10.bmt", 0))) {
      WriteLog(0, 1, kShadowFailed);
      return E_FAIL;
    }
    billboard = std::make_unique<CD3DSquare>();
    if (FAILED(billboard->Create(environment, 2, nullptr, nullptr, nullptr, nullptr, 3, nullptr, 1))) {
      WriteLog(1, 1, kBillboardFailed);
      return E_FAIL;
    }
  }
  // Both rings are emptied before loading, so a second creation starts with no old input or script
  // words.
  inputs.Clear();
  stream.Clear();
  if (FAILED(LoadData())) return E_FAIL;

  // This must come after LoadData, because only then do the mesh and the bone count exist. The
  // hurt ranges keep pointers into points, so points must not be resized later. CheckBones already
  // made each h.bone smaller than the bone count.
  points.assign(static_cast<std::size_t>(mesh->GetBoneCount()), position);
  for (HurtRange& h : hurtRanges) h.point = &points[static_cast<std::size_t>(h.bone)];
  // Truncates toward zero, for example 1000.9 becomes 1000; CheckTables has already kept the value
  // within int's range.
  maxLife = static_cast<int>(fileMaxLife);
  life = maxLife;
  stats.comboCount = 1;
  // A non-zero startFlag starts in action 169, otherwise 160. No managers are passed at creation.
  ChangeAction(startFlag ? 169 : 160, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
  commandAction = 0;
  mesh->SetSubMotion("act99");
  mesh->SetMotion("act99");
  UpdatePoints();
  return FAILED(CreateExtra()) ? E_FAIL : S_OK;
}

HRESULT CCharacter::LoadData() {
  char name[32];
  // The data file name comes from the character number through the 32-byte buffer.
  std::snprintf(name, sizeof name, kCharacterDataFormat, characterNumber);
  ExtFileData file;
  if (!file.Load(name)) {
    WriteLog(1, 1, kOpenFailed);
    return E_FAIL;
  }
  CharacterFileData data;
  // ReadCharacterFile returns null on success, or a reason string that is logged before the
  // general failure line.
  if (const char* reason = ReadCharacterFile(file.data, file.size, &data)) {
    LogReason(reason);
    WriteLog(1, 1, kBadData);
    return E_FAIL;
  }
  // The table checks run before the mesh loads; the bone checks must wait until the mesh gives its
  // bone count.
  if (!CheckTables(data)) {
    WriteLog(1, 1, kBadData);
    return E_FAIL;
  }
  friction = data.friction;
  storedWord = data.storedWord;
  fileMaxLife = data.maxLife;
  bodyRadius = data.radius;
  for (int i = 0; i < 4; ++i) damageFactors[i] = data.damageFactors[i];
  meshPath = "obj/" + data.meshName;

  mesh = std::make_unique<CD3DBoneModel>();
  // Colour 0 keeps the base textures. Otherwise the body texture ending in 0 is aliased to the one
  // ending in the colour, for example texture number 6 and colour 2 give tex_chrb060.bmt →
  // tex_chrb062.bmt.
  if (colour != 0) {
    const int t = TextureNumber();
    char from[48], to[48];
    std::snprintf(from, sizeof from, "tex_chrb%02d0.bmt", t);
    std::snprintf(to, sizeof to, "tex_chrb%02d%1d.bmt", t, colour);
    mesh->AddTextureAlias(from, to);
    char face[48];
    std::snprintf(face, sizeof face, "obj/tex_chrf%02d%1d.bmt", t, colour);
    // The face alias is added only when that colour's face file exists; face + 4 drops the "obj/"
    // prefix to match the unprefixed name.
    if (g_pExtFile != nullptr && g_pExtFile->Exists(face)) {
      std::snprintf(from, sizeof from, "tex_chrf%02d0.bmt", t);
      mesh->AddTextureAlias(from, face + 4);
    }
  }
  if (FAILED(mesh->Load(environment, meshPath.c_str(), "obj/", 1))) {
    WriteLog(1, 1, kMeshFailed);
    return E_FAIL;
  }
  if (!CheckBones(data, mesh->GetBoneCount())) {
    WriteLog(1, 1, kBadData);
    return E_FAIL;
  }
  // The attack and grab points are stored only after every one of them has passed the bone check.
  attackPointA = data.attackPointA;
  attackPointB = data.attackPointB;
  grabPointA = data.grabPointA;
  grabPointB = data.grabPointB;

  // Each weapon gets a slot first and CreateWeapon fills it by index. On a failure, the slots
  // after the failing one stay without meshes.
  weapons.clear();
  weapons.resize(data.weapons.size());
  for (std::size_t i = 0; i < data.weapons.size(); ++i) {
    const CharacterWeaponData& w = data.weapons[i];
    if (FAILED(CreateWeapon(static_cast<int>(i), w.name.c_str(), w.bone, w.alpha))) {
      WriteLog(1, 1, kWeaponsFailed);
      return E_FAIL;
    }
  }
  // The hurt ranges' point pointers stay null here; CreateWith sets them once the point table is
  // built.
  hurtRanges.clear();
  for (const HurtRangeData& h : data.hurtRanges) {
    HurtRange range;
    range.bone = h.bone;
    range.radius = h.radius;
    range.kind = h.kind;
    hurtRanges.push_back(range);
  }
  // Moving the tables avoids copying them, since the local data is discarded on return.
  motions = std::move(data.motions);
  commands = std::move(data.commands);
  scripts = std::move(data.scripts);
  computer = std::move(data.computer);
  return S_OK;
}

HRESULT CCharacter::CreateWeapon(int index, const char* name, int bone, float alphaValue) {
  // Grows the vector when the index is past its end, so a weapon can also be created outside
  // LoadData.
  if (static_cast<std::size_t>(index) >= weapons.size()) weapons.resize(static_cast<std::size_t>(index) + 1);
  CharacterWeapon& w = weapons[static_cast<std::size_t>(index)];
  w.path = std::string("obj/") + name;
  w.mesh = std::make_unique<CD3DModel>();
  char from[48], to[48];
  // Built from the character number itself. Unlike the body, the alias is added even for colour 0,
  // where it maps a name onto itself.
  std::snprintf(from, sizeof from, "tex_chrb%02d0.bmt", characterNumber);
  std::snprintf(to, sizeof to, "tex_chrb%02d%1d.bmt", characterNumber, colour);
  w.mesh->AddTextureAlias(from, to);
  if (FAILED(w.mesh->Create(environment, w.path.c_str(), "obj/", 1))) {
    // A failed weapon keeps no half-created mesh.
    w.mesh.reset();
    WriteLog(1, 1, kWeaponFailed);
    return E_FAIL;
  }
  w.bone = bone;
  w.alpha = alphaValue;
  // Both alphas start equal and the speed is 0, so no fade runs until a script sets one.
  w.secondAlpha = alphaValue;
  w.alphaSpeed = 0.0f;
  return S_OK;
}

}  // namespace vq3
