#include "virelquand4/game/modes/mode_battle_end.h"

#include <cstdio>
#include <new>

#include "platform/core/crt_rand.h"
#include "platform/gdi/mbstring.h"
#include "common/replay/manage_replay.h"
#include "virelquand4/battle/status/draw_number.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "common/core/log.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "common/font/d3d_text_font.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "common/files/ext_file.h"
#include "virelquand4/game/modes/mode_helpers.h"
#include "virelquand4/game/modes/mode_outcome.h"
#include "virelquand4/game/modes/mode_sheets.h"
#include "common/modes/win_message.h"
#include "virelquand4/game/system/manage_sound.h"
#include "virelquand4/game/system/manage_system.h"

namespace vq4 {

using vq::ChooseWinMessage;
using vq::Percentage;
using vq::WinGrade;
using vq::WinMessage;
using vq::WinMessageResult;

namespace {

void Silent(const char* text) { WriteLog(0, 1, text); }

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr int kFadeInLife = 30;
constexpr int kFadeOutLife = 60;
constexpr int kArcade = 0;
constexpr float kPortraitStep = 26.0f;
constexpr int kFontSize = 28;
constexpr UINT kTextTextureSize = 1024;

// Number drawer glyph kinds.
constexpr int kGlyphCombo = 16;
constexpr int kGlyphDamage = 17;
constexpr int kGlyphVitality = 18;
constexpr int kGlyphPercent = 19;
constexpr int kGlyphLastRound = 23;
constexpr int kGlyphTotal = 24;
constexpr int kSmallDigits = 1;

}  // namespace

CModeBattleEnd::CModeBattleEnd()
    : numbers(nullptr),
      portrait(nullptr),
      background(nullptr),
      prompt(nullptr),
      window(nullptr),
      textPlanes{},
      portraitPosition{0.0f, 300.0f, 0.0f},
      continueAnswer(-1),
      replaySaved(0),
      font(nullptr),
      textTexture(nullptr),
      textSize(kTextTextureSize),
      winner(0) {}

CModeBattleEnd::~CModeBattleEnd() {
  delete numbers;
  delete portrait;
  delete background;
  delete prompt;
  delete window;
  for (CD3DSquare* plane : textPlanes) delete plane;
  if (textTexture) textTexture->Release();
  delete font;
}

HRESULT CModeBattleEnd::Init(CManageD3D* environment, CManageSystem* manageSystem) {
  if (!environment) {
    WriteLog(1, 1, "バトル終了：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!manageSystem) {
    WriteLog(1, 1, "バトル終了：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  env = environment;
  system = manageSystem;
  // The screen shows a winner: a battle without one never comes here.
  winner = system->battleResult.winner;
  if (winner != 0 && winner != 1) {
    Silent("バトル終了：デバイス依存オブジェクトの初期化：勝者がいません。\n");
    return E_INVALIDARG;
  }

  if (FAILED(CreateSystemEffects())) {
    Silent("バトル終了：デバイス依存オブジェクトの初期化：システム用エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  numbers = new (std::nothrow) CDrawNumber;
  if (!numbers || FAILED(numbers->Create(env))) {
    Silent("バトル終了：デバイス依存オブジェクトの初期化：数字描画クラスの初期化に失敗\n");
    return E_FAIL;
  }
  const std::string picture = PictureName(sheets::kPortraitStem, system->sides[winner].character);
  portraitPosition[0] = 1600.0f * static_cast<float>(winner) - 400.0f;
  portrait =
      CreateScreenPlane(env, 640.0f, 600.0f, portraitPosition[0], portraitPosition[1], BLEND_ALPHA, picture.c_str());
  if (!portrait) {
    Silent("バトル終了：デバイス依存オブジェクトの初期化：キャラクター画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  SetSheetRegion(portrait, 1.0f, 1.0f, 1025.0f, 961.0f, 1024.0f, 1024.0f);
  portrait->SetVisible(0);
  background = CreateScreenPlane(env, 800.0f, 600.0f, 400.0f, 300.0f, BLEND_ALPHA, "obj/tex_sys19.bmt");
  if (!background) {
    Silent("バトル終了：デバイス依存オブジェクトの初期化：フィールド画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  prompt = CreateScreenPlane(env, 256.0f, 32.0f, 400.0f, 300.0f, BLEND_ALPHA, "obj/tex_sys27.bmt");
  if (!prompt) {
    Silent("バトル終了：デバイス依存オブジェクトの初期化：コンティニュー画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  window = CreateScreenPlane(env, 800.0f, 180.0f, 400.0f, 505.0f, BLEND_ALPHA, "obj/tex_sys50.bmt");
  if (!window) {
    Silent("バトル終了：デバイス依存オブジェクトの初期化：ウィンドウ画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  const float left = 352.0f * static_cast<float>(winner) + 80.5f;
  SetSheetRegion(window, left, 0.5f, left + 800.0f, 180.5f, sheets::kWindowSheetWidth, sheets::kWindowSheetHeight);
  window->SetAlpha(0.0f);
  window->SetVisible(0);

  font = new (std::nothrow) CD3DTextFont;
  if (!font || FAILED(font->Create(kFontSize))) {
    Silent("バトル終了：クラス生成：フォントクラスの生成に失敗しました。\n");
    return E_FAIL;
  }
  for (int i = 0; i < 2; ++i) {
    // The shadow first, 2 units lower and to the right.
    const float offset = i == 0 ? 2.0f : 0.0f;
    textPlanes[i] = CreateScreenPlane(env, 800.0f, 180.0f, 400.0f + offset, 545.0f + offset, BLEND_ALPHA, nullptr);
    if (!textPlanes[i]) {
      Silent("バトル終了：デバイス依存オブジェクトの初期化：テキスト用画像の作成に失敗しました。\n");
      return E_FAIL;
    }
    // Drawn with the text texture this mode binds.
    textPlanes[i]->ReleaseTextures();
    SetSheetRegion(textPlanes[i], 0.5f, 0.5f, 800.5f, 180.5f, 1024.0f, 1024.0f);
    const float* colour = i == 0 ? kBlack : kWhite;
    ColourPlane(textPlanes[i], colour[0], colour[1], colour[2], 1.0f);
  }
  textTexture = CreateTextTexture(env, kTextTextureSize, kTextTextureSize);
  if (!textTexture) {
    Silent("ノベル：クラス生成：テキスト用テクスチャの生成に失敗しました。\n");
    return E_FAIL;
  }
  textSize = kTextTextureSize;

  if (FAILED(AddScreenFade(kEffectFadeFrom, kFadeInLife, kWhite))) return E_FAIL;
  phase = kPhaseFadeIn;
  frameCounter = 0;
  fadeLength = kFadeInLength;
  continueAnswer = -1;
  replaySaved = 0;
  if (system->sound) {
    system->sound->StopBgm();
    // Reported by the sound manager when the piece is missing; the screen goes on.
    system->sound->PlayBgm(CManageSound::kEndTrack, 0);
  }
  return S_OK;
}

HRESULT CModeBattleEnd::WriteLine(const std::string& line, float y) {
  const auto* p = reinterpret_cast<const unsigned char*>(line.c_str());
  const unsigned char* end = p + line.size();
  for (int k = 0; p < end && *p; ++k) {
    // A lead byte cut from its trail byte ends the line.
    if (_ismbblead(*p) && (p + 1 >= end || p[1] == 0)) break;
    const int length = _ismbblead(*p) ? 2 : 1;
    const char character[3] = {static_cast<char>(p[0]), length == 2 ? static_cast<char>(p[1]) : '\0', '\0'};
    const float position[2] = {20.0f + 28.0f * static_cast<float>(k), y};
    if (FAILED(font->AddText(character, textTexture, position, kWhite))) return E_FAIL;
    p += length;
  }
  return S_OK;
}

HRESULT CModeBattleEnd::LoadMessage() {
  const int* stats = system->battleStats;
  const int grade = WinGrade(stats[kStatWinnerSummedMaxVitality], stats[kStatWinnerSummedVitality]);
  char name[32];
  std::snprintf(name, sizeof name, kWinMessageFormat, system->sides[winner].character);
  ExtFileData file;
  if (!file.Load(name)) {
    WriteLog(1, 1, "バトル終了：メッセージ：ファイルのオープンに失敗しました。\n");
    return E_FAIL;
  }
  WinMessage message;
  const int loser = system->sides[1 - winner].character;
  const WinMessageResult result =
      ChooseWinMessage(file.data, file.size, grade, loser, static_cast<unsigned>(vq::Rand()), &message);
  if (result == WinMessageResult::kBadMagic) {
    WriteLog(1, 1, "バトル終了：メッセージ：情報が不正です。\n");
    return E_FAIL;
  }
  if (result == WinMessageResult::kNone) return S_OK;
  firstLine = message.first;
  secondLine = message.second;
  if (FAILED(WriteLine(firstLine, 0.0f))) return E_FAIL;
  if (!secondLine.empty() && FAILED(WriteLine(secondLine, 40.0f))) return E_FAIL;
  return S_OK;
}

HRESULT CModeBattleEnd::StartLeaving() {
  if (FAILED(PlayMenuSe(system, kSeDecide))) return E_FAIL;
  if (FAILED(BeginFadeOut(kFadeOutLength, kFadeOutLife, kBlack))) return E_FAIL;
  // With "continue" the battle's pictures and voices stay for the rematch.
  if (continueAnswer != 0) {
    if (FAILED(env->ClearKeepTextures())) return E_FAIL;
    if (system->sound && FAILED(system->sound->RemoveVoices())) return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeBattleEnd::FrameShift() {
  if (!system || !systemEffects) return E_FAIL;
  if (phase == kPhaseFadeIn) {
    const unsigned c = frameCounter;
    if (c > 14 && c < kMessageStep) {
      portraitPosition[0] += winner == 0 ? kPortraitStep : -kPortraitStep;
      portrait->SetPosition(portraitPosition);
      const float alpha = (static_cast<float>(c) - 15.0f) / 35.0f;
      portrait->SetAlpha(alpha);
      window->SetAlpha(alpha);
    }
    if (c >= 15) {
      portrait->SetVisible(1);
      window->SetVisible(1);
    }
    if (c == kMessageStep) {
      portrait->SetAlpha(1.0f);
      window->SetAlpha(1.0f);
      if (FAILED(LoadMessage())) return E_FAIL;
    }
  } else if (phase == kPhaseRun) {
    if (continueAnswer >= 0) {
      for (const int input : {kInputLeft, kInputRight})
        if (MenuTriggeredByAny(system, input)) {
          ConsumeMenuInput(system, input);
          if (FAILED(PlayMenuSe(system, kSeCursor))) return E_FAIL;
          continueAnswer = 1 - continueAnswer;
          break;
        }
      if (MenuTriggeredByAny(system, kInputButton1)) {
        ConsumeMenuInput(system, kInputButton1);
        if (FAILED(StartLeaving())) return E_FAIL;
      }
    } else if (MenuTriggeredByAny(system, kInputButton1)) {
      ConsumeMenuInput(system, kInputButton1);
      if (system->gameType != kArcade || winner == system->chooserSide) {
        if (FAILED(StartLeaving())) return E_FAIL;
      } else {
        // An arcade battle the player lost: continue?
        continueAnswer = 0;
      }
    }
    if (phase == kPhaseRun && !replaySaved && MenuTriggeredByAny(system, kInputButton4)) {
      ConsumeMenuInput(system, kInputButton4);
      if (FAILED(PlayMenuSe(system, kSeDecide))) return E_FAIL;
      // A replay that cannot be written is reported by the replay manager;
      // the player may try again.
      if (system->replay && SUCCEEDED(system->replay->Save()))
        replaySaved = 1;
      else
        Silent("バトル終了：リプレイの保存に失敗しました。\n");
    }
  }
  return CModeBase::FrameShift();
}

void CModeBattleEnd::TellOutcome(ModeOutcome* outcome) const { outcome->continueAnswer = continueAnswer; }

HRESULT CModeBattleEnd::DrawPrompt(float x0, float y0, float x1, float y1, float width, float height, float x, float y,
                                   float alpha) {
  SetSheetRegion(prompt, x0, y0, x1, y1, sheets::kPromptSheet, sheets::kPromptSheet);
  ResizePlane(prompt, width, height);
  MovePlane(prompt, x, y);
  prompt->SetAlpha(alpha);
  return DrawPlane(prompt);
}

HRESULT CModeBattleEnd::DrawStatistics() {
  const int* s = system->battleStats;
  const float x0 = 480.0f * static_cast<float>(winner) + 40.0f;
  auto glyph = [this](int kind, float x, float y) {
    const float at[2] = {x, y};
    return numbers->DrawChar(kind, at, 1.0f, 1.0f, 0);
  };
  auto number = [this](int value, int digits, float x, float y) {
    const float at[2] = {x, y};
    return numbers->DrawNumber(value, digits, kSmallDigits, at, 1.0f, 1.0f, 0);
  };
  // The last round, when the match had more than one.
  if (system->winsNeeded > 1) {
    if (FAILED(glyph(kGlyphLastRound, x0 - 20.0f, 40.0f)) || FAILED(glyph(kGlyphVitality, x0, 80.0f)) ||
        FAILED(number(Percentage(s[kStatWinnerLastVitality], s[kStatWinnerLastMaxVitality]), 4, x0 + 140.0f, 77.0f)) ||
        FAILED(glyph(kGlyphPercent, x0 + 220.0f, 80.0f)) || FAILED(glyph(kGlyphCombo, x0, 120.0f)) ||
        FAILED(number(s[kStatLoserComboCount], 4, x0 + 140.0f, 117.0f)) || FAILED(glyph(kGlyphDamage, x0, 160.0f)) ||
        FAILED(number(s[kStatLoserComboDamage], 5, x0 + 120.0f, 157.0f)) ||
        FAILED(glyph(kGlyphTotal, x0 - 20.0f, 240.0f)))
      return E_FAIL;
  }
  // The whole battle.
  if (FAILED(glyph(kGlyphVitality, x0, 280.0f)) ||
      FAILED(
          number(Percentage(s[kStatWinnerSummedVitality], s[kStatWinnerSummedMaxVitality]), 4, x0 + 140.0f, 277.0f)) ||
      FAILED(glyph(kGlyphPercent, x0 + 220.0f, 280.0f)) || FAILED(glyph(kGlyphCombo, x0, 320.0f)) ||
      FAILED(number(s[kStatLoserBestComboCount], 4, x0 + 140.0f, 317.0f)) || FAILED(glyph(kGlyphDamage, x0, 360.0f)) ||
      FAILED(number(s[kStatLoserBestComboDamage], 5, x0 + 120.0f, 357.0f)))
    return E_FAIL;
  return S_OK;
}

HRESULT CModeBattleEnd::DrawQuestion() {
  const float answer = static_cast<float>(continueAnswer);
  if (FAILED(DrawPrompt(0.5f, 0.5f, 180.5f, 40.5f, 180.0f, 40.0f, 400.0f, 300.0f, 1.0f)) ||
      FAILED(DrawPrompt(50.5f, 40.5f, 70.5f, 72.5f, 20.0f, 32.0f, 400.0f, 375.0f, 1.0f)) ||
      FAILED(DrawPrompt(0.5f, 40.5f, 50.5f, 72.5f, 50.0f, 32.0f, 325.0f, 375.0f, 1.0f - 0.5f * answer)) ||
      FAILED(DrawPrompt(70.5f, 40.5f, 120.5f, 72.5f, 50.0f, 32.0f, 475.0f, 375.0f, (answer + 1.0f) * 0.5f)))
    return E_FAIL;
  return S_OK;
}

HRESULT CModeBattleEnd::Draw() {
  if (!env || !background) return E_FAIL;
  BeginScreen();
  if (FAILED(DrawPlane(background)) || FAILED(DrawPlane(portrait)) || FAILED(DrawPlane(window))) {
    Silent("バトル終了：描画：キャラクターの描画に失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(systemEffects->Draw())) {
    Silent("バトル終了：描画：システムエフェクトの描画に失敗しました。\n");
    return E_FAIL;
  }
  if (phase == kPhaseRun) {
    env->GetDevice()->SetTexture(0, textTexture);
    if (FAILED(DrawPlane(textPlanes[0])) || FAILED(DrawPlane(textPlanes[1]))) return E_FAIL;
  }
  if (continueAnswer < 0) {
    if (FAILED(DrawStatistics())) return E_FAIL;
  } else if (FAILED(DrawQuestion())) {
    return E_FAIL;
  }
  const float top = replaySaved ? 104.5f : 72.5f;
  return DrawPrompt(0.5f, top, 256.5f, top + 32.0f, 256.0f, 32.0f, 480.0f * static_cast<float>(winner) + 160.0f, 579.0f,
                    1.0f);
}

}  // namespace vq4
