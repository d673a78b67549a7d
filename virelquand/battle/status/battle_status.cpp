/*
 * Draws the battle's status display by turning a BattleView into ordered lists of pieces and texts
 * (LayOutStatus) and replaying them on the planes named in a StatusPlanes. CBattleStatus owns a
 * set of planes: Create builds them and CreateIcon builds the icons, and each draw call lends them
 * as a non-owning StatusPlanes through Planes(). DrawStatus draws in three piece passes, with each
 * character's own gauge and gauge frame drawn between them. It resets the depth and blend states
 * before every pass, and it draws numbers and word glyphs last on the number sheet. CreateIcon
 * uses the environment that Create stored, so Create has to run first.
 */
#include "virelquand/battle/status/battle_status.h"

#include <cstdio>
#include <new>

#include "common/core/log.h"
#include "common/core/vertex_types.h"
#include "virelquand/battle/character/character.h"
#include "virelquand/battle/status/draw_number.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"

namespace vq3 {

using namespace status_layout;

namespace {

// A screen plane of blend mode 2 with the sheet; null when it cannot be made.
std::unique_ptr<CD3DSquare> ScreenPlane(CManageD3D* environment, const char* sheet, const float* size,
                                        const float* position) {
  // The nothrow new gives null instead of throwing. A failed Create also returns null, and
  // returning nullptr destroys the half-made plane that the unique_ptr holds.
  auto plane = std::unique_ptr<CD3DSquare>(new (std::nothrow) CD3DSquare);
  if (!plane ||
      FAILED(plane->Create(environment, VERTEXTYPE_TLV_T, size, position, nullptr, nullptr, 2, sheet, 0)))
    return nullptr;
  return plane;
}

}  // namespace

// Until Create runs, Planes() hands out only null pointers and texture 0. The draw functions check
// for these and either skip (S_OK) or fail (DrawStatus).
CBattleStatus::CBattleStatus() : environment(nullptr), numberTexture(0) {}

CBattleStatus::~CBattleStatus() = default;

// The steps run in order and stop at the first failure, so the planes made before it stay in
// place. Calling Create again replaces each plane, and reset and assignment free the old ones.
HRESULT CBattleStatus::Create(CManageD3D* env) {
  environment = env;
  numbers.reset(new (std::nothrow) CDrawNumber);
  if (!numbers || FAILED(numbers->Create(env))) {
    WriteLog(0, 1, "バトル：デバイス依存オブジェクトの初期化：数字描画クラスの初期化に失敗\n");
    return E_FAIL;
  }
  if (FAILED(numbers->GetTexture(&numberTexture))) {
    WriteLog(0, 1, "バトル：デバイス依存オブジェクトの初期化：数字描画サーフェスの取得に失敗\n");
    return E_FAIL;
  }
  frame = ScreenPlane(env, "obj/tex_sys45.bmt", nullptr, nullptr);
  if (!frame) {
    WriteLog(0, 1, "バトル：デバイス依存オブジェクトの初期化：ゲージ枠のテクスチャ画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  gauge = ScreenPlane(env, "obj/tex_sys46.bmt", nullptr, nullptr);
  if (!gauge) {
    WriteLog(0, 1, "バトル：デバイス依存オブジェクトの初期化：ゲージのテクスチャ画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  // The backdrop starts as an 800 by 800 square centred on the 800 by 600 screen. DrawPieces later
  // resizes it from the piece that BackdropPiece makes.
  const float size[2] = {800.0f, 800.0f};
  const float centre[3] = {400.0f, 300.0f, 0.0f};
  backdrop = ScreenPlane(env, "obj/tex_sys23.bmt", size, centre);
  if (!backdrop) {
    WriteLog(0, 1,
             "バトル：デバイス依存オブジェクトの初期化：超必殺技中のテクスチャ画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

// The name gets at least two digits, so character 7 gives "obj/tex_ic07.bmt". The slot is chosen
// by side & 1, and a non-zero side places the plane at x 736 (672·1+64, as IconPieces computes).
HRESULT CBattleStatus::CreateIcon(int side, int characterNumber) {
  char name[32];
  std::snprintf(name, sizeof name, "obj/tex_ic%02d.bmt", characterNumber);
  const float size[2] = {128.0f, 64.0f};
  const float at[3] = {side ? 736.0f : 64.0f, 72.0f, 0.0f};
  std::unique_ptr<CD3DSquare>& icon = icons[side & 1];
  // With no environment, which means Create has not run, the slot is emptied and the failure is
  // logged like a load failure.
  icon = environment ? ScreenPlane(environment, name, size, at) : nullptr;
  if (!icon) {
    WriteLog(0, 1, "バトル：デバイス依存オブジェクトの初期化：キャラクターアイコン画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  // These coordinates cover the icon sheet's full width and top half, shifted by 1/256. They are
  // the same rectangle IconPieces gives the first icon piece.
  const float uv[4] = {1.0f / 256.0f, 1.0f / 256.0f, 1.0f + 1.0f / 256.0f, 0.5f + 1.0f / 256.0f};
  icon->SetUV(uv, 0);
  return S_OK;
}

// The result is a snapshot of raw pointers and texture numbers. It is valid only while this object
// lives, and it must be taken again after Create or CreateIcon replaces a plane. A missing frame
// or gauge plane gives texture 0.
StatusPlanes CBattleStatus::Planes() const {
  StatusPlanes p;
  p.environment = environment;
  p.numbers = numbers.get();
  p.numberTexture = numberTexture;
  p.frame = frame.get();
  p.frameTexture = frame ? frame->GetTextureIndex() : 0;
  p.gauge = gauge.get();
  p.gaugeTexture = gauge ? gauge->GetTextureIndex() : 0;
  p.icons[0] = icons[0].get();
  p.icons[1] = icons[1].get();
  p.backdrop = backdrop.get();
  return p;
}

namespace {

// Maps a layout sheet id to the plane that draws it. kNumber pieces go through the number drawer's
// own square. An unknown id gives null, so DrawPieces skips that piece.
CD3DSquare* PlaneOf(const StatusPlanes& planes, int sheet) {
  switch (sheet) {
    case kIcon0:
      return planes.icons[0];
    case kIcon1:
      return planes.icons[1];
    case kGauge:
      return planes.gauge;
    case kFrame:
      return planes.frame;
    case kNumber:
      return planes.numbers ? planes.numbers->GetSquare() : nullptr;
    case kBackdrop:
      return planes.backdrop;
    default:
      return nullptr;
  }
}

// Picks the texture to bind for a sheet. Icons and the backdrop ask their own plane, while kNumber
// pieces bind the frame sheet even though they are drawn with the number square.
int TextureOf(const StatusPlanes& planes, int sheet) {
  switch (sheet) {
    case kGauge:
      return planes.gaugeTexture;
    case kFrame:
    case kNumber:  // the speed marks are cut from the frame sheet
      return planes.frameTexture;
    default: {
      const CD3DSquare* plane = PlaneOf(planes, sheet);
      return plane ? plane->GetTextureIndex() : 0;
    }
  }
}

// Depth testing and depth writes are off so that 2D pieces always overlay the scene. Blend mode 2
// is the default, and calling this before every pass makes each pass start from the same states
// whatever ran before it.
void SetStates(CManageD3D* environment) {
  environment->ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
  environment->ChangeRenderState(D3DRS_ZENABLE, FALSE);
  environment->ChangeBlendMode(2);
}

// The pieces on their planes; a plane the battle lacks is passed over.
void DrawPieces(const StatusPlanes& planes, const std::vector<Piece>& pieces) {
  // bound holds the last sheet whose texture was bound. Consecutive pieces on the same sheet
  // therefore skip rebinding, and the starting value -1 matches no sheet, so the first piece
  // always binds.
  CManageTexture* textures = planes.environment->GetTextureManager();
  int bound = -1;
  for (const Piece& p : pieces) {
    CD3DSquare* plane = PlaneOf(planes, p.sheet);
    if (!plane) continue;
    if (p.sheet != bound && textures) {
      textures->SetTexture(TextureOf(planes, p.sheet), 0);
      bound = p.sheet;
    }
    const float size[2] = {p.width, p.height};
    const float at[3] = {p.x, p.y, 0.0f};
    // Every property is set for each piece because one plane serves many pieces; the gauge plane,
    // for example, draws backgrounds, bars and damage. Scale is reset to 1 so that the piece's
    // width and height are its final size.
    plane->SetSize(size);
    plane->SetScale(1.0f);
    plane->SetAngle(p.angle);
    plane->SetPosition(at);
    plane->SetUV(p.uv, 0);
    plane->SetDiffuse(p.colour);
    planes.environment->ChangeBlendMode(p.blend);
    plane->Render();
  }
  // Pieces may switch to blend 3 for glows, so the default blend 2 is restored afterwards.
  planes.environment->ChangeBlendMode(2);
}

// Kind 0 draws t.value as a number, and any other kind draws a word glyph. DrawChar refuses kinds
// outside 10 to 36, and the draw results are not checked here.
void DrawTexts(CDrawNumber* numbers, const std::vector<Text>& texts) {
  for (const Text& t : texts) {
    const float at[2] = {t.x, t.y};
    if (t.kind == 0)
      numbers->DrawNumber(t.value, t.digits, t.style, at, 1.0f, t.scale, t.centred);
    else
      numbers->DrawChar(t.kind, at, 1.0f, t.scale, t.centred);
  }
}

}  // namespace

// DrawStatus depends on this order. beforeGauges is drawn under the characters' gauges, frames
// goes over them, and marks comes last. results collects both the round result and the opening
// texts.
void LayOutStatus(const BattleView& view, std::vector<Piece>* beforeGauges, std::vector<Piece>* frames,
                  std::vector<Piece>* marks, std::vector<Text>* counters, std::vector<Text>* results) {
  IconPieces(0, beforeGauges);
  IconPieces(1, beforeGauges);
  LifePieces(view, beforeGauges);
  GaugePPieces(view, 0, beforeGauges);
  GaugePPieces(view, 1, beforeGauges);
  GaugeBPieces(view, beforeGauges);
  FramePieces(view, frames);
  SpeedMarkPieces(view, marks);
  CounterTexts(view, counters);
  RoundResultTexts(view, results);
  OpeningTexts(view, results);
}

// With no environment, no backdrop plane or no darkening fighter, nothing is drawn and the result
// is still S_OK.
HRESULT DrawBackdrop(const StatusPlanes& planes, const BattleView& view) {
  Piece piece;
  if (!planes.environment || !planes.backdrop || !BackdropPiece(view, &piece)) return S_OK;
  DrawPieces(planes, {piece});
  return S_OK;
}

HRESULT DrawStatus(const StatusPlanes& planes, const BattleView& view, CCharacter* const characters[2]) {
  if (!planes.environment || !planes.numbers || !planes.numbers->GetSquare()) return E_FAIL;
  std::vector<Piece> beforeGauges, frames, marks;
  std::vector<Text> counters, results;
  LayOutStatus(view, &beforeGauges, &frames, &marks, &counters, &results);

  SetStates(planes.environment);
  DrawPieces(planes, beforeGauges);
  // The characters' gauges are drawn after the background bars and before the frame pass, so the
  // frame pieces lie over them.
  for (int side = 0; side < 2; ++side)
    if (characters && characters[side] && characters[side]->DrawGauge() < 0) return E_FAIL;
  SetStates(planes.environment);
  DrawPieces(planes, frames);
  for (int side = 0; side < 2; ++side)
    if (characters && characters[side] && characters[side]->DrawGaugeFrame() < 0) return E_FAIL;
  SetStates(planes.environment);
  DrawPieces(planes, marks);

  // The speed-mark pieces of the previous pass moved, tinted and turned the number square. So its
  // diffuse colour goes back to white and its angle to 0 before the counters use it.
  CManageTexture* textures = planes.environment->GetTextureManager();
  if (textures) textures->SetTexture(planes.numberTexture, 0);
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  CD3DSquare* numberPlane = planes.numbers->GetSquare();
  numberPlane->SetDiffuse(white);
  numberPlane->SetAngle(0.0f);
  DrawTexts(planes.numbers, counters);
  // The result texts get a fresh state reset and rebind only when there is something to show.
  // State 5 or 6 gives the round result, and state 1 gives the opening.
  if (!results.empty()) {
    SetStates(planes.environment);
    if (textures) textures->SetTexture(planes.numberTexture, 0);
    DrawTexts(planes.numbers, results);
  }
  return S_OK;
}

// State 7 is the ended battle, as the header describes. The figure is drawn centred at (400, 44).
HRESULT DrawFrameRate(const StatusPlanes& planes, int framesPerSecond, int state) {
  if (state == 7 || !planes.numbers || !planes.environment) return S_OK;
  SetStates(planes.environment);
  CManageTexture* textures = planes.environment->GetTextureManager();
  if (textures) textures->SetTexture(planes.numberTexture, 0);
  const float at[2] = {400.0f, 44.0f};
  planes.numbers->DrawNumber(framesPerSecond, 2, 2, at, 1.0f, 1.0f, 1);
  return S_OK;
}

}  // namespace vq3
