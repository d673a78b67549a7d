/*
 * Runs the staff roll as a phase machine that FrameShift steps and Draw draws. It fades in from
 * black, shows the course's total time for up to 180 steps, then shows the credit entries. The
 * StaffRollPlan read from the system file paces the credits one pause at a time, and a fade-out
 * ends the roll. Init must run first. Advance is the one place a pause ends: it starts the plan's
 * next pause, or the fade-out once the plan has none left.
 */
#include "virelquand/game/modes/mode_staff_roll.h"

#include <cstdio>
#include <new>

#include "virelquand/battle/status/draw_number.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "virelquand/game/modes/mode_screen.h"
#include "virelquand/game/modes/rules/mode_sheets.h"
#include "common/core/log.h"
#include "common/core/vertex_types.h"
#include "common/files/ext_file.h"

namespace vq3 {

namespace {

void Silent(const char* text) { WriteLog(0, 1, text); }

// Number drawer glyphs of the course time.
constexpr int kGlyphMinutes = 21;
constexpr int kGlyphSeconds = 22;
constexpr int kGlyphTotal = 24;
constexpr int kGlyphTime = 20;

}  // namespace

CModeStaffRoll::~CModeStaffRoll() {
  DeleteAndClear(numbers);
  DeleteAndClear(roll);
  DeleteAndClear(background);
}

HRESULT CModeStaffRoll::Init(CManageD3D* env, CManageGameSystem* system) {
  if (!env) {
    WriteLog(1, 1, "スタッフロール：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!system) {
    WriteLog(1, 1, "スタッフロール：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (FAILED(InitBase(env, system, 0xFFFF))) {
    Silent("スタッフロール：デバイス依存オブジェクトの初期化：システム用エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  numbers = new (std::nothrow) CDrawNumber;
  if (!numbers || FAILED(numbers->Create(env))) {
    Silent("スタッフロール：デバイス依存オブジェクトの初期化：数字描画クラスの初期化に失敗\n");
    return E_FAIL;
  }
  background = CreateScreenPlane(env, 800.0f, 600.0f, 400.0f, 300.0f, BLEND_ALPHA, sheets::kFieldBackground);
  if (!background) {
    Silent("スタッフロール：デバイス依存オブジェクトの初期化：フィールド画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  // The roll plane starts as a 1x1 square at the origin. DrawRoll sets its cut, size and place for
  // each entry before drawing it.
  roll = CreateScreenPlane(env, 1.0f, 1.0f, 0.0f, 0.0f, BLEND_ALPHA, sheets::kStaffRollPicture);
  if (!roll) {
    Silent("スタッフロール：デバイス依存オブジェクトの初期化：スタッフロール画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  ExtFileData file;
  if (!file.Load(CManageGameSystem::kSystemFileName)) {
    WriteLog(1, 1, "システム管理ファイル「system.dat」がありません。\n");
    return E_FAIL;
  }
  std::vector<RollEntry> entries;
  const StaffRollRead read = ReadStaffRoll(file.data, file.size, &entries);
  if (read != StaffRollRead::kOk) {
    // A section or entries beyond the file's end are taken for a foreign file.
    WriteLog(1, 1, "システム管理ファイルが不正です。\n");
    return E_FAIL;
  }
  plan = std::make_unique<StaffRollPlan>(std::move(entries));
  if (FAILED(gameSystem->StopBgm()) || FAILED(gameSystem->PlayBgm(kRollTrack, 0))) return E_FAIL;
  if (FAILED(StartFadeIn(kFadeBlack))) return E_FAIL;
  phase = kPhaseFadeIn;
  frameCounter = 0;
  length = kFadeInLength;
  fast = 0;
  return S_OK;
}

HRESULT CModeStaffRoll::Advance() {
  int pause = 0;
  if (plan->Advance(&pause)) {
    // A negative pause is clamped to 0. That ends the pause on the next roll step, because the
    // counter, stepped to 1, already passes the length.
    length = static_cast<unsigned>(pause < 0 ? 0 : pause);
    frameCounter = 0;
    return S_OK;
  }
  // With no pause left the roll ends: the fade-out phase runs kFadeOutLength (58) steps while the
  // fade-to-black effect plays.
  phase = kPhaseFadeOut;
  frameCounter = 0;
  length = kFadeOutLength;
  return FAILED(systemEffects->AddBasic(0, kEffectFadeOut, nullptr, 60, kFadeBlack)) ? E_FAIL : S_OK;
}

HRESULT CModeStaffRoll::FrameShift(CManageInput* input) {
  if (phase == kPhaseFadeIn) {
    // The counter is not stepped in this branch. The phase ends once the counter reaches length -
    // 1, which is 49 for a length of 50.
    if (frameCounter + 1 >= length) {
      phase = kPhaseCourseTime;
      length = kCourseTimeLength;
      frameCounter = 0;
    }
  } else if (phase == kPhaseCourseTime) {
    ++frameCounter;
    // The roll never sets a repeat delay: a held button counts on every step.
    if (TriggeredByAny(input, kInputButton1)) frameCounter = length;
    // Example: a press at counter 40 sets it to 180, so the course time ends on this very step and
    // Advance starts the first pause.
    if (frameCounter >= length) {
      phase = kPhaseRoll;
      frameCounter = 0;
      Advance();
    }
  } else if (phase == kPhaseRoll) {
    ++frameCounter;
    // fast is cleared every step, so it holds only on steps where button 1 registers; DrawRoll
    // passes it on to LookOf.
    fast = 0;
    if (TriggeredByAny(input, kInputButton1)) {
      fast = 1;
      // Early in a pause a press adds three extra steps, four per step in all (counter 10 becomes
      // 14). After 30 steps a press ends the pause at once.
      if (frameCounter <= 30)
        frameCounter += 3;
      else
        frameCounter = length;
    }
    if (frameCounter >= length) Advance();
  }
  return CModeBase::FrameShift(input);
}

float CModeStaffRoll::CourseTimeAlpha() const {
  // The alpha fades in over the first 30 steps and out over the last 30. With length 180, counter
  // 15 gives 0.5 and counter 165 gives 15 / 30 = 0.5.
  if (frameCounter < 30) return static_cast<float>(frameCounter) / 30.0f;
  if (length - frameCounter <= 30) return static_cast<float>(length - frameCounter) / 30.0f;
  return 1.0f;
}

HRESULT CModeStaffRoll::DrawCourseTime() {
  int texture = 0;
  if (FAILED(numbers->GetTexture(&texture)) || FAILED(environment->GetTextureManager()->SetTexture(texture, 0)))
    return E_FAIL;
  environment->ChangeBlendMode(BLEND_ALPHA);
  const float a = CourseTimeAlpha();
  auto glyph = [&](int kind, float x, float y) {
    const float at[2] = {x, y};
    return numbers->DrawChar(kind, at, a, 1.0f, 0);
  };
  // Two digits each, with the leading zero ("00" minutes).
  auto twoDigits = [&](unsigned value, float x, float y) {
    const float at[2] = {x, y};
    // Only the last two digits of the value are kept by value % 100.
    return numbers->DrawNumber(static_cast<int>(value % 100 + 100), 2, 1, at, a, 1.0f, 0);
  };
  // courseTime counts steps at 60 per second: 7530 steps are 125 seconds, which is 2 minutes and 5
  // seconds.
  const unsigned minutes = courseTime / 60 / 60;
  const unsigned seconds = courseTime / 60 % 60;
  // The || chain stops at the first failing call and leaves the rest of the line undrawn for this
  // frame.
  if (FAILED(glyph(kGlyphTotal, 250.0f, 220.0f)) || FAILED(glyph(kGlyphTime, 290.0f, 255.0f)) ||
      FAILED(twoDigits(minutes, 380.0f, 252.0f)) || FAILED(glyph(kGlyphMinutes, 420.0f, 250.0f)) ||
      FAILED(twoDigits(seconds, 430.0f, 252.0f)) || FAILED(glyph(kGlyphSeconds, 470.0f, 250.0f)))
    return E_FAIL;
  return S_OK;
}

HRESULT CModeStaffRoll::DrawRoll() {
  // One roll plane serves every entry, so its cut, size, place and alpha are all set again before
  // each draw.
  for (RollEntry& e : plan->Entries()) {
    if (e.state == kRollHidden) continue;
    const RollLook look = LookOf(e, frameCounter, fast != 0);
    if (!look.drawn) continue;
    // The movement belongs to the drawn frames, as the picture is drawn.
    e.position[0] += look.move;
    ShowUV(roll, e.uv[0], e.uv[1], e.uv[2], e.uv[3]);
    SizePlane(roll, e.size[0], e.size[1]);
    MovePlane(roll, e.position[0], e.position[1]);
    roll->SetAlpha(look.alpha);
    if (FAILED(DrawPlane(environment, roll))) return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeStaffRoll::Draw() {
  // Order: the background, then the course time or the roll as the phase chooses, then the system
  // effects last so the fades lie over everything.
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  FlatDrawing(environment);
  if (FAILED(DrawPlane(environment, background))) {
    Silent("スタッフロール：描画：背景の描画に失敗しました。\n");
    return E_FAIL;
  }
  if (phase == kPhaseCourseTime && FAILED(DrawCourseTime())) {
    Silent("スタッフロール：描画：時間の描画に失敗しました。\n");
    return E_FAIL;
  }
  if (phase == kPhaseRoll && FAILED(DrawRoll())) {
    Silent("スタッフロール：描画：スタッフロールの描画に失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(systemEffects->Draw())) {
    Silent("スタッフロール：描画：システムエフェクトの描画に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq3
