/*
 * Shows the two fighters and the VS emblem while the battle's resources are loaded. Init copies
 * the BattleInfo, gives back the previous kept textures, and builds both pictures, the emblem and,
 * with effect flag bit 0, a circle behind it. In training, Init loads everything at once and skips
 * the show. During the run phase, FrameShift counts 90 steps, loading on step 61, then starts the
 * fade-out. Draw derives every picture's size, place and tint from the phase and the counter.
 */
#include "virelquand/game/modes/mode_battle_ready.h"

#include <cstdio>
#include <string>

#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/game/modes/rules/battle_ready_tables.h"
#include "virelquand/game/modes/mode_screen.h"
#include "virelquand/game/modes/rules/mode_sheets.h"
#include "common/core/log.h"
#include "common/core/vertex_types.h"

namespace vq3 {

namespace {

void Silent(const char* text) { WriteLog(0, 1, text); }

void ShownNull(const char* what) {
  char text[256];
  std::snprintf(text, sizeof text, "バトル開始：デバイス依存オブジェクトの初期化：%sに NULL を指定しました。\n", what);
  WriteLog(1, 1, text);
}

// The portrait's rectangle, in fractions of the sheet.
constexpr float kU0 = 1.0f / 1024.0f, kU1 = 1025.0f / 1024.0f;
constexpr float kV0 = 1.0f / 1024.0f, kV1 = 961.0f / 1024.0f;
// The name strip: v from 961/1024 to 1025/1024, starting where the portrait's rectangle ends.
constexpr float kNameV0 = 961.0f / 1024.0f, kNameV1 = 1025.0f / 1024.0f;

}  // namespace

CModeBattleReady::~CModeBattleReady() {
  for (CD3DSquare*& p : pictures) DeleteAndClear(p);
  DeleteAndClear(vs);
  DeleteAndClear(circle);
}

HRESULT CModeBattleReady::Init(CManageD3D* env, CManageGameSystem* system, BattleInfo* battleInfo) {
  if (!env) {
    ShownNull("Direct3D 環境管理クラス");
    return E_POINTER;
  }
  if (!system) {
    ShownNull("システム管理クラス");
    return E_POINTER;
  }
  if (!battleInfo) {
    ShownNull("バトル情報");
    return E_POINTER;
  }
  info = *battleInfo;
  // The previous battle's kept textures are given back.
  if (FAILED(env->ClearKeepTextures())) return E_FAIL;
  const std::int32_t flags = info.word[kInfoEffectFlags];
  if (FAILED(InitBase(env, system, static_cast<DWORD>(flags)))) {
    Silent("バトル開始：デバイス依存オブジェクトの初期化：システム用エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  for (int s = 0; s < 2; ++s) {
    const std::string name = PictureName(sheets::kReadyStem, info.word[kInfoCharacter + s]);
    // Side 0 sits at x 200 and side 1 at x 600; each is 640 wide, so they overlap across the
    // middle.
    pictures[s] = CreateScreenPlane(env, 640.0f, 600.0f, 200.0f + 400.0f * s, 300.0f, BLEND_ALPHA, name.c_str());
    if (!pictures[s]) {
      Silent("バトル開始：デバイス依存オブジェクトの初期化：キャラクター画像の読み込みに失敗しました。\n");
      return E_FAIL;
    }
    ShowUV(pictures[s], kU0, kV0, kU1, kV1);
  }
  vs = CreateScreenPlane(env, 256.0f, 256.0f, 400.0f, 300.0f, BLEND_ADD, "obj/tex_sys12.bmt");
  if (!vs) {
    Silent("バトル開始：デバイス依存オブジェクトの初期化：VS画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  // Without bit 0 no circle is made, and DrawEmblem draws the emblem alone.
  if (flags & 1) {
    circle = CreateScreenPlane(env, 256.0f, 256.0f, 400.0f, 300.0f, BLEND_ADD, "obj/tex_sys30.bmt");
    if (!circle) {
      Silent("バトル開始：デバイス依存オブジェクトの初期化：円画像の読み込みに失敗しました。\n");
      return E_FAIL;
    }
  }
  if (FAILED(StartFadeIn(kFadeWhite))) return E_FAIL;
  phase = kPhaseFadeIn;
  frameCounter = 0;
  length = kFadeInLength;
  const int human = info.word[kInfoHumanSide] == 1 ? 1 : 0;
  // The opponent of the human side is 1 - human; an arcade opponent of extra strength switches the
  // music.
  if (info.word[kInfoGameType] == kGameArcade && info.word[kInfoStrength + 1 - human] == kStrengthExtra) {
    if (FAILED(gameSystem->StopBgm()) || FAILED(gameSystem->PlayBgm(kExtraBattleTrack, 0))) return E_FAIL;
  }
  // Training loads now and jumps to the fade-out with counter 1 and length 1: the next base step
  // counts to 2, which is past 1, and reports the end at once.
  if (info.word[kInfoGameType] == kGameTraining) {
    if (FAILED(PreloadTextures())) return E_FAIL;
    phase = kPhaseFadeOut;
    frameCounter = 1;
    length = 1;
  }
  return S_OK;
}

HRESULT CModeBattleReady::PreloadTextures() {
  if (FAILED(environment->ClearKeepTextures())) return E_FAIL;
  for (const char* name : KeptTextures(info.word[kInfoCharacter], info.word[kInfoCharacter + 1]))
    if (FAILED(environment->AddKeepTexture(name))) return E_FAIL;
  for (int s = 0; s < 2; ++s) {
    // A character with a negative voice set is skipped; set n loads the kVoicesPerSet ids that
    // start at n × kVoicesPerSet.
    const int set = VoiceSetOf(info.word[kInfoCharacter + s]);
    if (set < 0) continue;
    for (int k = 0; k < kVoicesPerSet; ++k)
      if (FAILED(gameSystem->AddVoice(kVoicesPerSet * set + k))) return E_FAIL;
  }
  prepared = 1;
  return S_OK;
}

HRESULT CModeBattleReady::FrameShift(CManageInput* input) {
  if (phase == kPhaseRun) {
    length = kFadeOutLength;
    ++frameCounter;
    // Step 61 is also the step at which the name strips and the emblem finish moving.
    if (frameCounter == kPreloadStep && FAILED(PreloadTextures())) return E_FAIL;
    // Counter 91 is the first past 90: the fade-out starts with a 60-frame effect and lasts 58
    // steps.
    if (frameCounter > kShowSteps) {
      phase = kPhaseFadeOut;
      frameCounter = 0;
      length = kFadeOutLength;
      if (FAILED(systemEffects->AddBasic(0, kEffectFadeOut, nullptr, 60, kFadeBlack))) return E_FAIL;
    }
  }
  return CModeBase::FrameShift(input);
}

float CModeBattleReady::Progress() const {
  if (phase == kPhaseFadeIn) return 0.0f;
  // Counter 30 gives 0.5; 60 and beyond give 1.
  if (phase == kPhaseRun) return frameCounter >= 60 ? 1.0f : static_cast<float>(frameCounter) / 60.0f;
  return 1.0f;
}

HRESULT CModeBattleReady::DrawPicture(int s, float p) {
  CD3DSquare* picture = pictures[s];
  const float x = 200.0f + 400.0f * static_cast<float>(s);
  // At p = 1 the picture is 150 tall, at y 175 for side 0 and 425 for side 1. The texture band
  // shrinks in the same ratio around the rectangle's middle, so it shows the middle quarter.
  const float y = 300.0f + (s == 0 ? -125.0f : 125.0f) * p;
  const float height = 600.0f - 450.0f * p;
  // The texture rectangle narrows to the portrait's middle band as it flattens.
  const float half = (kV1 - kV0) * 0.5f * (height / 600.0f);
  const float middle = (kV0 + kV1) * 0.5f;
  ShowUV(picture, kU0, middle - half, kU1, middle + half);
  // A wider copy tinted red, added, then the picture itself.
  SizePlane(picture, 760.0f, height + 20.0f);
  MovePlane(picture, x, y);
  // At p = 0 the red copy has alpha 0; at p = 1 it is pure red at 0.75, 120 pixels wider and 20
  // taller than the picture.
  TintPlane(picture, 1.0f, 1.0f - p, 1.0f - p, 0.75f * p);
  picture->SetBlendMode(BLEND_ADD);
  if (FAILED(DrawPlane(environment, picture))) return E_FAIL;
  SizePlane(picture, 640.0f, height);
  TintPlane(picture, 1.0f, 1.0f, 1.0f, 1.0f);
  picture->SetBlendMode(BLEND_ALPHA);
  if (FAILED(DrawPlane(environment, picture))) return E_FAIL;
  return S_OK;
}

HRESULT CModeBattleReady::DrawEmblem() {
  const unsigned c = frameCounter;
  // Steps 31 to 60: the emblem at four times its size, its alpha falling from 1 to 1/30.
  if (c >= 31 && c <= 60) {
    // The flash: the emblem blown up white over the screen, fading.
    vs->SetScale(4.0f);
    MovePlane(vs, 400.0f, 300.0f);
    TintPlane(vs, 1.0f, 1.0f, 1.0f, 1.0f - static_cast<float>(c - 31) / 30.0f);
    if (FAILED(DrawPlane(environment, vs))) return E_FAIL;
  }
  if (c >= 46) {
    // From step 46 the emblem slides from x 880 to 400, reaching it at step 61, while the circle
    // shrinks from 1.5 to 1 and turns by 3 a step; the circle is drawn first so the emblem covers
    // it.
    const float in = c >= 61 ? 1.0f : static_cast<float>(c - 46) / 15.0f;
    const float x = 400.0f + 480.0f * (1.0f - in);
    vs->SetScale(1.0f);
    TintPlane(vs, 1.0f, 1.0f, 1.0f, 1.0f);
    MovePlane(vs, x, 300.0f);
    if (circle) {
      circle->SetScale(1.0f + 0.5f * (1.0f - in));
      circle->SetAngle(static_cast<float>(c) * 3.0f);
      MovePlane(circle, x, 300.0f);
      if (FAILED(DrawPlane(environment, circle))) return E_FAIL;
    }
    if (FAILED(DrawPlane(environment, vs))) return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeBattleReady::DrawLeaving(int s) {
  // The bands widen, zoom out and fade.
  const float k = static_cast<float>(frameCounter) / 45.0f;
  CD3DSquare* picture = pictures[s];
  ShowUV(picture, kU0, 0.5f - 0.11f, kU1, 0.5f + 0.11f);
  SizePlane(picture, 640.0f * (1.0f + k), 150.0f * (1.0f - 0.5f * k));
  MovePlane(picture, 200.0f + 400.0f * s, 300.0f + (s == 0 ? -125.0f : 125.0f));
  TintPlane(picture, 1.0f, 1.0f, 1.0f, 1.0f - k);
  picture->SetBlendMode(BLEND_ALPHA);
  return DrawPlane(environment, picture);
}

HRESULT CModeBattleReady::Draw() {
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  FlatDrawing(environment);
  if (phase == kPhaseFadeIn || phase == kPhaseRun) {
    const float p = Progress();
    for (int s = 0; s < 2; ++s) {
      if (FAILED(DrawPicture(s, p))) {
        Silent("バトル開始：描画：キャラクターの描画に失敗しました。\n");
        return E_FAIL;
      }
      if (phase == kPhaseRun && frameCounter >= 31) {
        // The name strip grows in beside the band.
        const float grow = frameCounter >= 61 ? 1.0f : static_cast<float>(frameCounter - 31) / 30.0f;
        CD3DSquare* picture = pictures[s];
        ShowUV(picture, kU0, kNameV0, kU1, kNameV1);
        SizePlane(picture, 512.0f * grow, 32.0f);
        MovePlane(picture, s == 0 ? 260.0f : 540.0f, s == 0 ? 265.0f : 335.0f);
        TintPlane(picture, 1.0f, 1.0f, 1.0f, grow);
        if (FAILED(DrawPlane(environment, picture))) {
          Silent("バトル開始：描画：名前の描画に失敗しました。\n");
          return E_FAIL;
        }
      }
    }
    if (phase == kPhaseRun && frameCounter >= 16 && FAILED(DrawEmblem())) {
      Silent("バトル開始：描画：VSの描画に失敗しました。\n");
      return E_FAIL;
    }
  } else if (phase == kPhaseFadeOut && frameCounter < 45) {
    for (int s = 0; s < 2; ++s)
      if (FAILED(DrawLeaving(s))) {
        Silent("バトル開始：描画：キャラクターの描画に失敗しました。\n");
        return E_FAIL;
      }
  }
  if (FAILED(systemEffects->Draw())) {
    Silent("バトル開始：描画：システムエフェクトの描画に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq3
