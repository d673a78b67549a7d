/*
 * Runs the prompt shown after a lost story battle. Init creates a full-screen background square
 * and one square for the continue sheet, starts the fade-in and sets retry as the choice. Each
 * frame, FrameShift gathers triggered inputs for Step, which in the run phase toggles or confirms
 * the choice and then hands the frame to the base mode. Draw shows the background and the system
 * effects, adds the four sheet pieces only in the run phase, and records each piece for DrawnParts
 * and Part.
 */
#include "virelquand/game/story/modes/mode_novel_defeat.h"

#include <new>

#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "virelquand/game/modes/mode_outcome.h"
#include "virelquand/game/modes/rules/mode_sheets.h"
#include "common/core/log.h"
#include "common/core/vertex_types.h"
#include "common/input/manage_input.h"

namespace vq3 {

namespace {

// Texture rectangle (u0, v0, u1, v1) on the sheet, drawn size, and screen centre of one piece.
struct PartLayout {
  float rect[4];
  float w, h, cx, cy;
};
// A piece of the continue sheet, sampled from the middle of its edge texels.
constexpr PartLayout Piece(const sheets::Rect& r, float w, float h, float cx, float cy) {
  // Adding half a texel moves each edge to a texel centre: an edge at texel 0 maps to 0.5 / n.
  constexpr float n = sheets::kContinueSheetSize;
  return {{(r.x0 + 0.5f) / n, (r.y0 + 0.5f) / n, (r.x1 + 0.5f) / n, (r.y1 + 0.5f) / n}, w, h, cx, cy};
}
// Question, separator, retry, give up.
constexpr PartLayout kParts[4] = {
    Piece(sheets::kContinueQuestion, 180, 40, 400, 300),
    Piece(sheets::kContinueSeparator, 20, 32, 400, 375),
    Piece(sheets::kContinueYes, 50, 32, 325, 375),
    Piece(sheets::kContinueNo, 50, 32, 475, 375),
};
// Pins at compile time the coordinates that the sheet rectangles and the sheet size produce;
// changing either in the sheet definitions stops the build here.
static_assert(kParts[0].rect[2] == 0.705078125f && kParts[1].rect[0] == 0.197265625f &&
              kParts[3].rect[2] == 0.470703125f && kParts[3].rect[3] == 0.283203125f);

}  // namespace

CModeNovelDefeat::~CModeNovelDefeat() {
  delete background;
  delete sheet;
}

// A null manager gives E_POINTER; after a failure later on, any square already allocated is left
// for the destructor to free.
HRESULT CModeNovelDefeat::Init(CManageD3D* env, CManageGameSystem* system) {
  if (!env) {
    WriteLog(1, 1, "バトル終了：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!system) {
    WriteLog(1, 1, "バトル終了：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (FAILED(InitBase(env, system, 0xFFFF))) {
    WriteLog(0, 1, "バトル終了：デバイス依存オブジェクトの初期化：システム用エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  const float screen[2] = {800.0f, 600.0f}, middle[3] = {400.0f, 300.0f, 0.0f};
  background = new (std::nothrow) CD3DSquare;
  if (!background || FAILED(background->Create(env, VERTEXTYPE_TLV_T, screen, middle, nullptr, nullptr, BLEND_ALPHA,
                                               "obj/tex_sys19.bmt", 0))) {
    WriteLog(0, 1, "バトル終了：デバイス依存オブジェクトの初期化：フィールド画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  sheet = new (std::nothrow) CD3DSquare;
  // No size is given here because Draw sets the size of each piece before rendering it.
  if (!sheet || FAILED(sheet->Create(env, VERTEXTYPE_TLV_T, nullptr, middle, nullptr, nullptr, BLEND_ALPHA,
                                     "obj/tex_sys27.bmt", 0))) {
    WriteLog(0, 1, "バトル終了：デバイス依存オブジェクトの初期化：コンティニュー画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(StartFadeIn(0xFFFFFF))) return E_FAIL;
  phase = kPhaseFadeIn;
  frameCounter = 0;
  length = kFadeInLength;
  choice = kRetry;
  return S_OK;
}

// Only the triggered flags of either player are read; the mouse and the cursor play no part in
// this mode.
HRESULT CModeNovelDefeat::FrameShift(CManageInput* input) {
  NovelInputs in;
  if (input)
    for (int i = 0; i < kNovelInputCount; ++i) in.triggered[i] = input->IsTriggered(0, i) || input->IsTriggered(1, i);
  const HRESULT r = Step(in);
  HoldBackNovelInputs(input, in);
  return r;
}

HRESULT CModeNovelDefeat::Step(NovelInputs& in) {
  if (phase == kPhaseRun) {
    const bool left = in.Has(kNovelLeft), right = in.Has(kNovelRight);
    if (left || right) {
      // Left and right each toggle between the two choices, so pressing both in one frame still
      // toggles only once.
      choice = 1 - choice;
      if (FAILED(gameSystem->PlaySe(2))) return E_FAIL;
      // The four directions are held back together.
      for (int i = kNovelLeft; i <= kNovelDown; ++i) in.taken |= 1u << i;
    }
    if (in.Take(kNovelButton1)) {
      if (FAILED(gameSystem->PlaySe(1))) return E_FAIL;
      // A fade of 60 frames to black over the 58 of the mode's fade-out.
      phase = kPhaseFadeOut;
      frameCounter = 0;
      length = kFadeOutLength;
      if (FAILED(systemEffects->AddBasic(0, 11, nullptr, 60, 0))) return E_FAIL;
    }
  }
  // Confirming sets frameCounter to 0 just above, so with give up chosen this release runs in the
  // same call as the confirm.
  if (phase == kPhaseFadeOut && frameCounter == 0 && choice == kGiveUp) {
    if (FAILED(environment->ClearKeepTextures()) || FAILED(gameSystem->RemoveVoices())) return E_FAIL;
  }
  return CModeBase::FrameShift(nullptr);
}

HRESULT CModeNovelDefeat::Draw() {
  drawnParts = 0;
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  environment->ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
  environment->ChangeRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  environment->ChangeBlendMode(BLEND_ALPHA);
  CManageTexture* textures = environment->GetTextureManager();
  if (FAILED(textures->SetTexture(background->GetTextureIndex(), 0)) || FAILED(background->Render())) {
    WriteLog(0, 1, "バトル終了：描画：キャラクターの描画に失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(systemEffects->Draw())) {
    WriteLog(0, 1, "バトル終了：描画：システムエフェクトの描画に失敗しました。\n");
    return E_FAIL;
  }
  // Outside the run phase only the background and the effects show, and DrawnParts stays 0.
  if (phase != kPhaseRun) return S_OK;
  if (FAILED(textures->SetTexture(sheet->GetTextureIndex(), 0))) return E_FAIL;
  // Choice 0 gives retry 1.0 and give up 0.5; choice 1 gives retry 0.5 and give up 1.0. The
  // question and the separator stay opaque.
  const float alphas[4] = {1.0f, 1.0f, 1.0f - static_cast<float>(choice) * 0.5f, static_cast<float>(choice + 1) * 0.5f};
  for (int i = 0; i < 4; ++i) {
    const PartLayout& p = kParts[i];
    const float size[2] = {p.w, p.h}, at[3] = {p.cx, p.cy, 0.0f};
    sheet->SetUV(p.rect, 0);
    sheet->SetSize(size);
    sheet->SetPosition(at);
    sheet->SetAlpha(alphas[i]);
    // Recorded before Render, so a failed render still counts this piece in DrawnParts.
    parts[i] = SheetPart{{p.rect[0], p.rect[1], p.rect[2], p.rect[3]}, p.w, p.h, p.cx, p.cy, alphas[i]};
    drawnParts = i + 1;
    if (FAILED(sheet->Render())) return E_FAIL;
  }
  return S_OK;
}

void CModeNovelDefeat::TellOutcome(ModeOutcome* outcome) const {
  if (outcome) outcome->giveUp = choice == kGiveUp ? 1 : 0;
}

}  // namespace vq3
