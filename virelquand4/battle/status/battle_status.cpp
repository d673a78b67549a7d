/*
 * Builds the battle's status display out of screen planes and draws it each frame. CreateIcons and
 * CreateGauges make every plane through MakePlane and give the fixed ones their texture
 * rectangles. Update then reads both characters from a BattleStatusFrame and passes the
 * status_layout results to the per-step planes through Apply. Draw renders the planes in a fixed
 * order with depth off, calls the characters' own gauge drawing between layers, and ends with
 * DrawNumbers, which writes text through the battle's CDrawNumber. FillFromSystem and
 * SetupFromSystem copy system-manager values, so the display stores no pointer to that manager.
 */
#include "virelquand4/battle/status/battle_status.h"

#include <cstdio>

#include "virelquand4/battle/character/character.h"
#include "virelquand4/battle/status/draw_number.h"
#include "virelquand4/battle/status/status_layout.h"
#include "common/core/log.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/game/net/manage_net.h"
#include "virelquand4/game/system/manage_system.h"

namespace vq4 {

using namespace status_layout;

namespace {

constexpr const char* kFrameSheet = "obj/tex_sys45.bmt";
constexpr const char* kGaugeSheet = "obj/tex_sys46.bmt";
constexpr const char* kNoLimitSheet = "obj/tex_sys69.bmt";
constexpr const char* kNetworkSheet = "obj/tex_sys80.bmt";

constexpr const char* kIconFailure =
    "タイトルメニュー：デバイス依存オブジェクトの初期化：キャラクターアイコン画像の読み込みに失敗しました。\n";
constexpr const char* kFrameFailure =
    "バトル：デバイス依存オブジェクトの初期化：ゲージ枠のテクスチャ画像の読み込みに失敗しました。\n";
constexpr const char* kMarkFailure =
    "バトル：デバイス依存オブジェクトの初期化：勝利ポイントのテクスチャ画像の読み込みに失敗しました。\n";
constexpr const char* kGaugeFailure =
    "バトル：デバイス依存オブジェクトの初期化：ゲージのテクスチャ画像の読み込みに失敗しました。\n";
constexpr const char* kPowerUpFailure =
    "バトル：デバイス依存オブジェクトの初期化：オーバードライブのテクスチャ画像の読み込みに失敗しました。\n";
constexpr const char* kNetworkFailure =
    "バトル：デバイス依存オブジェクトの初期化：ネット対戦のテクスチャ画像の読み込みに失敗しました。\n";
constexpr const char* kNoLimitFailure =
    "バトル：デバイス依存オブジェクトの初期化：時間無制限のテクスチャ画像の読み込みに失敗しました。\n";

// One screen plane; null when its creation failed (the plane is freed).
std::unique_ptr<CD3DSquare> MakePlane(CManageD3D* env, int type, float width, float height, float x, float y,
                                      const float* colour, int blend, const char* texture) {
  auto plane = std::make_unique<CD3DSquare>();
  const float size[2] = {width, height};
  // Every plane sits at depth 0, and Create reads the position together with the size array.
  const float position[3] = {x, y, 0.0f};
  if (FAILED(plane->Create(env, type, size, position, nullptr, colour, blend, texture, 0))) return nullptr;
  return plane;
}

// Moves a plane and keeps its depth at 0; every caller here follows it with Update before Render.
void Place(CD3DSquare* plane, float x, float y) {
  const float position[3] = {x, y, 0.0f};
  plane->SetPosition(position);
}

void Resize(CD3DSquare* plane, float width, float height) {
  const float size[2] = {width, height};
  plane->SetSize(size);
}

// Applies a layout to a plane: hidden, or shown with its place, size,
// texture rectangle (textured planes) and alpha.
void Apply(CD3DSquare* plane, const Quad& q, bool textured = true) {
  // A plane that was never made is skipped, so Update can run on a display whose gauges are only
  // partly made.
  if (!plane) return;
  plane->SetVisible(q.shown ? 1 : 0);
  // A hidden layout only clears visibility; place, size, texture and alpha stay as last set until
  // the layout shows again.
  if (q.shown) {
    Place(plane, q.x, q.y);
    Resize(plane, q.width, q.height);
    // Untextured planes such as the power flash have no texture rectangle to set.
    if (textured) plane->SetUV(q.uv, 0);
    plane->SetAlpha(q.alpha);
    plane->Update();
  }
}

void Render(CD3DSquare* plane) {
  if (plane) plane->Render();
}

}  // namespace

void FillFromSystem(const CManageSystem* system, BattleStatusFrame* frame) {
  // If either pointer is null, the frame is left unchanged. Statistics words 3, 5 and 7 become the
  // winner's last vitality and the loser's combo count and damage.
  if (!system || !frame) return;
  frame->winner = system->battleResult.winner;
  frame->winnerLastVitality = system->battleStats[3];
  frame->loserComboCount = system->battleStats[5];
  frame->loserComboDamage = system->battleStats[7];
  frame->courseStage = system->courseStage;
  const CManageNet* net = system->net;
  // The network values are atomics, each read once with load; without a network manager all three
  // are 0.
  frame->netActive = net ? net->battleActive.load() : 0;
  frame->linkState = net ? net->linkState.load() : 0;
  frame->inputDelay = net ? net->InputDelay() : 0;
}

BattleStatusSetup SetupFromSystem(const CManageSystem* system, int timeLeft) {
  BattleStatusSetup setup;
  setup.timeLeft = timeLeft;
  // Without a system manager only timeLeft is set; both variants and the network flag stay 0.
  if (!system) return setup;
  for (int p = 0; p < 2; ++p) setup.variants[p] = system->sides[p].variant;
  setup.network = system->net && system->net->battleActive.load() ? 1 : 0;
  return setup;
}

CBattleStatus::CBattleStatus() = default;

// Destruction runs Release, which resets every plane.
CBattleStatus::~CBattleStatus() { Release(); }

void CBattleStatus::Release() {
  for (auto& player : planes_)
    for (auto& plane : player) plane.reset();
  for (auto& plane : shared_) plane.reset();
  // The number drawer belongs to the battle, so it is only forgotten, not freed.
  numbers_ = nullptr;
}

// Both planes of a player read one picture per character number; for example, character 7 gives
// obj/tex_ic07.bmt. If player 1 fails, the function returns while player 0's planes are already
// made, and they stay until Release.
HRESULT CBattleStatus::CreateIcons(CManageD3D* env, const int characterNumbers[2]) {
  environment_ = env;
  for (int p = 0; p < 2; ++p) {
    char name[48];
    std::snprintf(name, sizeof name, "obj/tex_ic%02d.bmt", characterNumbers[p]);
    // Player 0's icon is at x 64 and player 1's at x 736, both at y 72; the names are 394 apart,
    // at x 203 and x 597.
    planes_[p][kIcon] = MakePlane(env, VERTEXTYPE_TLV_T, 128.0f, 64.0f, p == 0 ? 64.0f : 736.0f, 72.0f, nullptr,
                                  BLEND_ALPHA, name);
    planes_[p][kName] = MakePlane(env, VERTEXTYPE_TLV_T, 96.0f, 24.0f, 203.0f + 394.0f * static_cast<float>(p),
                                  91.0f, nullptr, BLEND_ALPHA, name);
    if (!planes_[p][kIcon] || !planes_[p][kName]) {
      WriteLog(0, 1, kIconFailure);
      return E_FAIL;
    }
    // The icon is the upper half of the picture, the name one of two strips under it.
    const float icon[4] = {1.0f / 256.0f, 1.0f / 256.0f, 1.0039f, 0.5039f};
    // Each player's name strip lies 32 texel rows below the previous one: player 0 uses v 64.5 to
    // 94.5 of 128, and player 1 uses 96.5 to 126.5.
    const float strip = 32.0f * static_cast<float>(p);
    const float nameUv[4] = {1.0f / 256.0f, (64.5f + strip) / 128.0f, 1.0039f, (94.5f + strip) / 128.0f};
    planes_[p][kIcon]->SetUV(icon, 0);
    planes_[p][kName]->SetUV(nameUv, 0);
    planes_[p][kIcon]->Update();
    planes_[p][kName]->Update();
  }
  return S_OK;
}

// Makes the remaining planes in groups, logging and returning E_FAIL at the first group that
// fails; planes made before a failure are kept. numbers_ is stored before anything can fail.
HRESULT CBattleStatus::CreateGauges(CManageD3D* env, const BattleStatusSetup& setup, CDrawNumber* numbers) {
  environment_ = env;
  numbers_ = numbers;
  float uv[4];

  // The two frames and the variant labels.
  shared_[kFrameTop] = MakePlane(env, VERTEXTYPE_TLV_T, 800.0f, 120.0f, 400.0f, 60.0f, nullptr, BLEND_ALPHA, kFrameSheet);
  shared_[kFrameBottom] =
      MakePlane(env, VERTEXTYPE_TLV_T, 800.0f, 80.0f, 400.0f, 560.0f, nullptr, BLEND_ALPHA, kFrameSheet);
  for (int p = 0; p < 2; ++p)
    planes_[p][kVariantLabel] = MakePlane(env, VERTEXTYPE_TLV_T, 80.0f, 14.0f, p == 0 ? 335.0f : 465.0f, 545.0f,
                                          nullptr, BLEND_ALPHA, kFrameSheet);
  if (!shared_[kFrameTop] || !shared_[kFrameBottom] || !planes_[0][kVariantLabel] || !planes_[1][kVariantLabel]) {
    WriteLog(0, 1, kFrameFailure);
    return E_FAIL;
  }
  // FrameRegion's last two arguments match each plane's size: the top frame takes the sheet's
  // first 120 rows, and the bottom frame the next 80.
  FrameRegion(0, 0, 800, 120, uv);
  shared_[kFrameTop]->SetUV(uv, 0);
  FrameRegion(0, 120, 800, 80, uv);
  shared_[kFrameBottom]->SetUV(uv, 0);
  for (int p = 0; p < 2; ++p) {
    // The picture has labels for variants 0 and 1 only.
    const int variant = setup.variants[p] == 1 ? 1 : 0;
    FrameRegion(80.0f * static_cast<float>(variant), 230, 80, 14, uv);
    planes_[p][kVariantLabel]->SetUV(uv, 0);
  }

  // Round marks: empty and filled, per player.
  for (int p = 0; p < 2; ++p) {
    for (int filled = 0; filled < 2; ++filled) {
      // Each player has one empty-mark plane and one filled-mark plane; Draw moves each one to
      // every mark position in turn.
      auto& mark = planes_[p][filled ? kFilledMark : kEmptyMark];
      mark = MakePlane(env, VERTEXTYPE_TLV_T, 40.0f, 30.0f, 0.0f, kMarkY, nullptr, BLEND_ALPHA, kFrameSheet);
      if (!mark) {
        WriteLog(0, 1, kMarkFailure);
        return E_FAIL;
      }
      // The 40-texel cells in row 200 are ordered by p + 2 * filled: player 0 empty at 600, player
      // 1 empty at 640, player 0 filled at 680, player 1 filled at 720.
      FrameRegion(600.0f + 40.0f * static_cast<float>(p + 2 * filled), 200, 40, 30, uv);
      mark->SetUV(uv, 0);
    }
  }

  // Gauges and their backgrounds.
  const float halfWhite[4] = {1.0f, 1.0f, 1.0f, 0.5f};
  for (int p = 0; p < 2; ++p) {
    // The backgrounds have fixed places and a half-alpha tint: the vitality backgrounds are
    // centred at x 200 and 600, and the power backgrounds at x 170 and 630.
    const float x = p == 0 ? 200.0f : 600.0f;
    planes_[p][kVitalityBack] =
        MakePlane(env, VERTEXTYPE_TLV_T, 300.0f, 20.0f, x, 48.0f, halfWhite, BLEND_ALPHA, kGaugeSheet);
    planes_[p][kPowerBack] = MakePlane(env, VERTEXTYPE_TLV_T, 240.0f, 8.0f, p == 0 ? 170.0f : 630.0f, 548.5f,
                                       halfWhite, BLEND_ALPHA, kGaugeSheet);
    // The bars start with zero size and position; Update gives them their layout each step.
    for (PlayerPlane g : {kVitality, kComboDamage, kSpirit, kSpiritLoss, kPower, kPowerLoss})
      planes_[p][g] = MakePlane(env, VERTEXTYPE_TLV_T, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, BLEND_ALPHA, kGaugeSheet);
    // The power flash has no texture and is added onto whatever lies under it.
    planes_[p][kPowerFlash] = MakePlane(env, VERTEXTYPE_TLV, 240.0f, 8.0f, 0.0f, 0.0f, nullptr, BLEND_ADD, nullptr);
  }
  shared_[kSpiritBack] =
      MakePlane(env, VERTEXTYPE_TLV_T, 600.0f, 12.0f, 400.0f, 566.0f, halfWhite, BLEND_ALPHA, kGaugeSheet);
  // All gauge planes are created before any is checked, so one failure still leaves the others
  // made. A single check covers the spirit background and the nine per-player planes of both
  // players.
  bool gauges = shared_[kSpiritBack] != nullptr;
  for (int p = 0; p < 2; ++p)
    for (PlayerPlane g : {kVitalityBack, kPowerBack, kVitality, kComboDamage, kSpirit, kSpiritLoss, kPower,
                          kPowerLoss, kPowerFlash})
      gauges = gauges && planes_[p][g] != nullptr;
  if (!gauges) {
    WriteLog(0, 1, kGaugeFailure);
    return E_FAIL;
  }
  // Gauge rows 11, 0 and 9 serve as the background, the vitality bar and the loss overlays. The
  // spirit and power bars get their rectangles only from Update's layouts.
  float backRow[4], barRow[4], lossRow[4];
  GaugeRow(11, backRow);
  GaugeRow(0, barRow);
  GaugeRow(9, lossRow);
  shared_[kSpiritBack]->SetUV(backRow, 0);
  for (int p = 0; p < 2; ++p) {
    planes_[p][kVitalityBack]->SetUV(backRow, 0);
    planes_[p][kPowerBack]->SetUV(backRow, 0);
    planes_[p][kVitality]->SetUV(barRow, 0);
    for (PlayerPlane g : {kComboDamage, kSpiritLoss, kPowerLoss}) planes_[p][g]->SetUV(lossRow, 0);
    // Of the bars, only the vitality bar starts visible; the rest, and the flash, wait for Update
    // to show them.
    for (PlayerPlane g : {kComboDamage, kSpirit, kSpiritLoss, kPower, kPowerLoss, kPowerFlash})
      planes_[p][g]->SetVisible(0);
  }

  // The power-up display: A, B in red, C added over A.
  const float halfRed[4] = {1.0f, 0.0f, 0.0f, 0.5f};
  for (int p = 0; p < 2; ++p) {
    planes_[p][kPowerUpA] = MakePlane(env, VERTEXTYPE_TLV_T, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, BLEND_ALPHA, kFrameSheet);
    planes_[p][kPowerUpB] = MakePlane(env, VERTEXTYPE_TLV_T, 0.0f, 0.0f, 0.0f, 0.0f, halfRed, BLEND_ALPHA, kFrameSheet);
    planes_[p][kPowerUpC] = MakePlane(env, VERTEXTYPE_TLV_T, 0.0f, 0.0f, 0.0f, 0.0f, nullptr, BLEND_ADD, kFrameSheet);
    if (!planes_[p][kPowerUpA] || !planes_[p][kPowerUpB] || !planes_[p][kPowerUpC]) {
      WriteLog(0, 1, kPowerUpFailure);
      return E_FAIL;
    }
    // All three stay hidden until Update's PowerUpDisplay layout shows them.
    for (PlayerPlane g : {kPowerUpA, kPowerUpB, kPowerUpC}) planes_[p][g]->SetVisible(0);
  }

  // The network and no-time-limit planes are made only when needed; otherwise they stay null and
  // Draw skips them.
  if (setup.network) {
    shared_[kNetwork] = MakePlane(env, VERTEXTYPE_TLV_T, 80.0f, 30.0f, 0.0f, 0.0f, nullptr, BLEND_ALPHA, kNetworkSheet);
    if (!shared_[kNetwork]) {
      WriteLog(0, 1, kNetworkFailure);
      return E_FAIL;
    }
  }
  if (setup.timeLeft == -1) {
    shared_[kNoTimeLimit] =
        MakePlane(env, VERTEXTYPE_TLV_T, 40.0f, 30.0f, 400.0f, 44.0f, nullptr, BLEND_ALPHA, kNoLimitSheet);
    if (!shared_[kNoTimeLimit]) {
      WriteLog(0, 1, kNoLimitFailure);
      return E_FAIL;
    }
    // An 80 x 60 texel region of the 1024-texel sheet, drawn on a 40 x 30 plane.
    const float noLimit[4] = {721.0f / 1024.0f, 241.0f / 1024.0f, 801.0f / 1024.0f, 301.0f / 1024.0f};
    shared_[kNoTimeLimit]->SetUV(noLimit, 0);
  }

  // Every plane that was made gets one Update after the setters above.
  for (auto& player : planes_)
    for (auto& plane : player)
      if (plane) plane->Update();
  for (auto& plane : shared_)
    if (plane) plane->Update();
  return S_OK;
}

// Runs once per logic step. For each player with a character and made planes, it lays out every
// bar from that character; the power gauge also uses the opponent's power-up mode and finish
// state.
HRESULT CBattleStatus::Update(const BattleStatusFrame& frame) {
  for (int p = 0; p < 2; ++p) {
    const CCharacter* c = frame.characters[p];
    const CCharacter* other = frame.characters[1 - p];
    // A missing character, or a display without gauges, skips that player only; the other player
    // is still updated.
    if (!c || !planes_[p][kVitality] || !planes_[p][kPowerUpA]) continue;
    const int* timers = c->stepTimers;
    auto& pl = planes_[p];

    Apply(pl[kVitality].get(), VitalityBar(p, c->vitality, c->maxVitality));
    Apply(pl[kComboDamage].get(), ComboDamagePart(p, c->vitality, c->maxVitality, c->comboDamage2,
                                                  timers[CCharacter::kTimerRegenerationBlock]));
    // With no opponent, the power gauge is laid out as if the opponent's power-up mode and finish
    // were both 0.
    const Quad power = PowerGauge(p, c->power, frame.pulsePhase, other ? other->powerUpMode : 0,
                                  other ? other->finish : 0);
    Apply(pl[kPower].get(), power);
    // The layout's grey level becomes the bar's diffuse colour at full alpha; a hidden gauge keeps
    // its last colour.
    if (power.shown) {
      const float colour[4] = {power.grey, power.grey, power.grey, 1.0f};
      pl[kPower]->SetDiffuse(colour);
    }
    const Quad flash = PowerLevelFlash(p, timers[CCharacter::kTimerPowerLevel]);
    Apply(pl[kPowerFlash].get(), flash, false);
    Apply(pl[kPowerLoss].get(), PowerLossBar(p, c->power, c->powerLost, timers[CCharacter::kTimerPowerLoss]));
    Apply(pl[kSpirit].get(), SpiritGauge(p, c->spirit, c->spiritCap, c->powerUpMode, frame.pulsePhase));
    Apply(pl[kSpiritLoss].get(), SpiritLossOverlay(p, c->spirit, frame.pulsePhase, timers[CCharacter::kTimerSpiritLoss]));
    // The power-up display is driven by pulseValue, not pulsePhase.
    const PowerUpPlanes up = PowerUpDisplay(p, c->powerUpMode, c->powerUpTimer, frame.pulseValue);
    Apply(pl[kPowerUpA].get(), up.a);
    Apply(pl[kPowerUpB].get(), up.b);
    Apply(pl[kPowerUpC].get(), up.c);
  }
  return S_OK;
}

// Draws in layers: icons, backgrounds, bars, the characters' gauges, frames and labels, round
// marks, the power-up display, the characters' gauge frames, then the numbers. A failed character
// draw skips every later layer, but the cull mode is still restored.
HRESULT CBattleStatus::Draw(const BattleStatusFrame& frame) {
  if (!environment_ || !shared_[kFrameTop]) return S_OK;
  CManageD3D* env = environment_;
  // Depth writing and depth testing are turned off and are not restored here.
  env->ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
  env->ChangeRenderState(D3DRS_ZENABLE, FALSE);
  // The spirit-loss overlay is a mirrored quad: nothing is culled here.
  env->ChangeRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

  HRESULT result = S_OK;
  for (int p = 0; p < 2; ++p) {
    Render(planes_[p][kIcon].get());
    Render(planes_[p][kName].get());
  }

  for (int p = 0; p < 2; ++p) Render(planes_[p][kVitalityBack].get());
  Render(shared_[kSpiritBack].get());
  for (int p = 0; p < 2; ++p) Render(planes_[p][kPowerBack].get());
  // Bars are drawn kind by kind, both players for each kind, so each kind lies under the kinds
  // after it in the list.
  for (PlayerPlane g : {kVitality, kComboDamage, kSpirit, kSpiritLoss, kPower, kPowerLoss, kPowerFlash})
    for (int p = 0; p < 2; ++p) Render(planes_[p][g].get());

  // The loop stops at the first character whose DrawGauge fails, and the result then skips the
  // remaining layers.
  for (int p = 0; p < 2 && result == S_OK; ++p)
    if (frame.characters[p] && FAILED(frame.characters[p]->DrawGauge())) result = E_FAIL;

  if (result == S_OK) {
    Render(shared_[kFrameTop].get());
    Render(shared_[kFrameBottom].get());
    for (int p = 0; p < 2; ++p) Render(planes_[p][kVariantLabel].get());

    for (int p = 0; p < 2; ++p) {
      CD3DSquare* empty = planes_[p][kEmptyMark].get();
      CD3DSquare* filled = planes_[p][kFilledMark].get();
      // One plane per mark kind is moved, updated and rendered once per mark. Empty marks go at
      // slots 1 to EmptyMarkLast(winsNeeded); filled marks start at slot 0, one per counted round
      // won.
      for (int k = 1; k <= EmptyMarkLast(frame.winsNeeded); ++k) {
        Place(empty, MarkX(p, k), kMarkY);
        empty->Update();
        empty->Render();
      }
      // A missing character draws no filled marks.
      const int won = frame.characters[p] ? FilledMarkCount(frame.characters[p]->stats.roundsWon) : 0;
      for (int k = 0; k < won; ++k) {
        Place(filled, MarkX(p, k), kMarkY);
        filled->Update();
        filled->Render();
      }
    }

    for (int p = 0; p < 2; ++p)
      for (PlayerPlane g : {kPowerUpA, kPowerUpB, kPowerUpC}) Render(planes_[p][g].get());
    for (int p = 0; p < 2 && result == S_OK; ++p)
      if (frame.characters[p] && FAILED(frame.characters[p]->DrawGaugeFrame())) result = E_FAIL;
  }
  if (result == S_OK) DrawNumbers(frame);

  // Culling goes back to counter-clockwise whatever the result.
  env->ChangeRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  return result;
}

// Draws the text layer: each present character's combo and hit labels, the round result panel, the
// intro stage number, the network marker, the timer and the frame rate. Without a number drawer it
// returns S_OK and draws nothing.
HRESULT CBattleStatus::DrawNumbers(const BattleStatusFrame& frame) {
  if (!numbers_) return S_OK;
  for (int p = 0; p < 2; ++p)
    if (frame.characters[p]) DrawPlayerNumbers(frame, p);

  // The round result panel.
  const CCharacter* c0 = frame.characters[0];
  const CCharacter* c1 = frame.characters[1];
  // ResultPanel is told whether either character still has vitality left.
  const bool standing = (c0 && c0->vitality > 0) || (c1 && c1->vitality > 0);
  const Panel panel = ResultPanel(frame.phase, frame.phaseFrame, frame.winner, standing);
  // The panel is drawn only when the winner's side has a character.
  if (panel.shown && frame.characters[frame.winner]) {
    const float x0 = panel.x0;
    const float a = panel.alpha;
    const int maxVitality = frame.characters[frame.winner]->maxVitality;
    // The winner's last vitality as a whole percentage of its maximum, multiplied in 64 bits
    // first: 450 of 1000 gives 45, and a maximum of 0 gives 0.
    const int share = maxVitality > 0 ? static_cast<int>(static_cast<long long>(frame.winnerLastVitality) * 100 /
                                                         maxVitality)
                                      : 0;
    // Three rows at y 395, 435 and 475, each a label at x0 with its number to the right; the share
    // row also has a label after the number.
    const float at[][2] = {{x0, 395},       {x0 + 140, 392}, {x0 + 220, 395}, {x0, 435},
                           {x0 + 140, 432}, {x0, 475},       {x0 + 120, 472}};
    numbers_->DrawChar(18, at[0], a, 1.0f, 0);
    numbers_->DrawNumber(share, 4, 1, at[1], a, 1.0f, 0);
    numbers_->DrawChar(19, at[2], a, 1.0f, 0);
    numbers_->DrawChar(16, at[3], a, 1.0f, 0);
    numbers_->DrawNumber(frame.loserComboCount, 4, 1, at[4], a, 1.0f, 0);
    numbers_->DrawChar(17, at[5], a, 1.0f, 0);
    numbers_->DrawNumber(frame.loserComboDamage, 5, 1, at[6], a, 1.0f, 0);
  }

  // The stage number of the intro.
  if (frame.phase == 1 && !frame.training) {
    const float label[2] = {400, 300}, number[2] = {450, 290};
    numbers_->DrawChar(25, label, 1.0f, 1.5f, 1);
    numbers_->DrawNumber(frame.courseStage + 1, 0, 1, number, 1.0f, 1.0f, 0);
  }

  // The network marker: the input delay, its plate, the link animation.
  CD3DSquare* net = shared_[kNetwork].get();
  // Shown only while the network battle is active and the link state is 1 or 2. Each state shifts
  // the whole marker 300 units left: state 1 puts the delay at x 610, state 2 at x 310.
  if (frame.netActive && net && (frame.linkState == 1 || frame.linkState == 2)) {
    const float v = static_cast<float>(frame.linkState);
    const float delayAt[2] = {910 - 300 * v, 15};
    numbers_->DrawNumber(frame.inputDelay, 1, 1, delayAt, 1.0f, 0.5f, 0);
    const float plate[4] = {160.5f / 256, 60.5f / 256, 240.5f / 256, 90.5f / 256};
    // The one network plane is drawn twice, each time with its own rectangle: first resized as the
    // 60 x 24 plate, then as the 80 x 30 link animation frame.
    Resize(net, 60, 24);
    Place(net, 880 - 300 * v, 20);
    net->SetUV(plate, 0);
    net->Update();
    net->Render();
    // Animation frames are 80 x 30 cells of a 256-texel sheet, seven to a column: frame 9 is
    // column 1, row 2, which starts at texels 80.5 and 60.5.
    const int n = NetworkFrame(frame.phaseFrame);
    const float left = 80.0f * static_cast<float>(n / 7) + 0.5f, top = 30.0f * static_cast<float>(n % 7) + 0.5f;
    const float link[4] = {left / 256, top / 256, (left + 80) / 256, (top + 30) / 256};
    Resize(net, 80, 30);
    Place(net, 810 - 300 * v, 20);
    net->SetUV(link, 0);
    net->Update();
    net->Render();
  }

  // The timer.
  const Timer timer = TimerDisplay(frame.timeLeft);
  // Without a time limit the picture is shown instead of digits; otherwise TimerDisplay picks the
  // seconds, digit count and style.
  if (timer.noLimit) {
    Render(shared_[kNoTimeLimit].get());
  } else {
    const float at[2] = {400, 44};
    numbers_->DrawNumber(timer.seconds, timer.digits, timer.style, at, 1.0f, 1.0f, 1);
  }

  // The measured frame rate, two digits at scale 0.45, below the timer.
  const float rateAt[2] = {390, 68};
  numbers_->DrawNumber(frame.frameRate, 2, 1, rateAt, 1.0f, 0.45f, 1);
  return S_OK;
}

// Needs frame.characters[p] to be non-null, which DrawNumbers checks before calling.
void CBattleStatus::DrawPlayerNumbers(const BattleStatusFrame& frame, int p) {
  const CCharacter& c = *frame.characters[p];
  const int* timers = c.stepTimers;

  // The combo this character takes shows on the other side.
  const int regeneration = timers[CCharacter::kTimerRegenerationBlock];
  // The combo shows only from two hits on, and only while bit 0x10 of actionFlags is set or the
  // regeneration-block timer is running.
  if (((c.actionFlags & 0x10) || regeneration > 0) && c.comboCount > 1) {
    // Player 0's combo is drawn on the right (x0 620) and player 1's on the left (x0 0).
    const float x0 = p == 0 ? 620.0f : 0.0f;
    // A follow-up mark switches the damage and slowdown numbers to style 3.
    const int style = c.followUpMark[0] ? 3 : 1;
    const float countAt[2] = {x0 + 60, 170}, hitsAt[2] = {x0 + 110, 200}, damageAt[2] = {x0 + 70, 240},
                damageLabelAt[2] = {x0 + 130, 260}, wholeAt[2] = {x0 + 100, 284}, pointAt[2] = {x0 + 125, 284},
                tenthAt[2] = {x0 + 135, 286}, percentAt[2] = {x0 + 150, 286};
    // The hit count's scale pops through PopScale on the regeneration-block timer.
    numbers_->DrawNumber(c.comboCount, 0, 0, countAt, 1.0f, PopScale(regeneration, 0.9f), 1);
    numbers_->DrawChar(10, hitsAt, 1.0f, 1.0f, 1);
    numbers_->DrawNumber(c.comboDamage, 5, style, damageAt, 1.0f, 1.0f, 1);
    numbers_->DrawChar(11, damageLabelAt, 1.0f, 1.0f, 1);
    // slowdownCopy times 1000, truncated, is split into a whole part and a tenth: 0.4567 gives
    // 456, drawn as 45 and 6.
    const int tenths = static_cast<int>(c.slowdownCopy * 1000.0f);
    numbers_->DrawNumber(tenths / 10, 3, style, wholeAt, 1.0f, 0.7f, 1);
    numbers_->DrawChar(36, pointAt, 1.0f, 0.7f, 1);
    numbers_->DrawNumber(tenths % 10, 1, style, tenthAt, 1.0f, 0.55f, 1);
    numbers_->DrawChar(19, percentAt, 1.0f, 0.8f, 1);
  }

  // Hit labels, each while its timer runs.
  struct HitLabel {
    int timer;
    int label;
    float x0, x1, y;
    float threshold;
  };
  // Each entry gives a timer, a label, x positions for player 0 and player 1, a row and a PopScale
  // threshold. Rows are shared: three labels use y 380, and two each use y 350 and y 470.
  static constexpr HitLabel kLabels[] = {
      {CCharacter::kTimerCounterHit, 12, 725, 65, 320, 0.9f},
      {CCharacter::kTimerAirGuardFailure, 27, 718, 78, 350, 0.9f},
      {CCharacter::kTimerGuardBreak, 14, 100, 700, 350, 0.9f},
      {CCharacter::kTimerPowerSpend1 + 4, 29, 100, 690, 380, 0.56f},
      {CCharacter::kTimerPowerSpend1 + 2, 30, 103, 697, 380, 0.56f},
      {CCharacter::kTimerPowerSpend1 + 1, 35, 103, 697, 380, 0.56f},
      {CCharacter::kTimerPowerSpend1 + 0, 31, 95, 705, 410, 0.56f},
      {CCharacter::kTimerPowerSpend1 + 3, 32, 95, 705, 470, 0.56f},
      {CCharacter::kTimerPowerSpend1 + 5, 28, 113, 687, 470, 0.56f},
  };
  // Every label whose timer is positive is drawn, and each pops with its own timer.
  for (const HitLabel& h : kLabels) {
    const int t = timers[h.timer];
    if (t <= 0) continue;
    const float pop = PopScale(t, h.threshold);
    const float at[2] = {p == 0 ? h.x0 : h.x1, h.y};
    numbers_->DrawChar(h.label, at, 1.0f, pop, 1);
    // Label 12 also draws the counter level beside it, at 0.7 of the label's scale.
    if (h.label == 12) {
      const float levelAt[2] = {p == 0 ? 780.0f : 120.0f, h.y};
      numbers_->DrawNumber(c.counterLevel, 1, 1, levelAt, 1.0f, 0.7f * pop, 1);
    }
  }

  // The spirit gauge as a percentage of 8000.
  const float spiritAt[2] = {p == 0 ? 65.0f : 735.0f, 572};
  // spirit times 0.0125 is spirit / 80, truncated, so 8000 shows 100 and 4000 shows 50.
  numbers_->DrawNumber(static_cast<int>(c.spirit * 0.0125f), 3, 3, spiritAt, 1.0f, 0.7f, 1);
}

}  // namespace vq4
