/*
 * Shows the end of a battle within the base phase machine. Init copies the BattleInfo, picks the
 * winner side and builds every plane, the font and a blank message texture. During the 50-step
 * fade-in, FrameShift slides the winner's portrait in and, on the last step, writes the chosen
 * message into that texture. In the run phase, button 1 either starts the fade-out through Leave
 * or first asks about continuing. Draw layers the background, portrait, window and effects, and
 * adds text, figures or the question only while running.
 */
#include "virelquand/game/modes/mode_battle_end.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "common/core/log.h"
#include "common/core/vertex_types.h"
#include "common/files/ext_file.h"
#include "common/font/d3d_text_font.h"
#include "common/modes/win_message.h"
#include "platform/core/crt_rand.h"
#include "virelquand/battle/status/draw_number.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "virelquand/game/modes/mode_outcome.h"
#include "virelquand/game/modes/mode_screen.h"
#include "virelquand/game/modes/rules/mode_sheets.h"

namespace vq3 {

namespace {

// Log lines written with first argument 0; the null-argument, font, vertex buffer, texture and
// message failures below use 1.
void Silent(const char* text) { WriteLog(0, 1, text); }

void ShownNull(const char* what) {
  char text[256];
  std::snprintf(text, sizeof text, "バトル終了：デバイス依存オブジェクトの初期化：%sに NULL を指定しました。\n", what);
  WriteLog(1, 1, text);
}

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Zeroes the top level row by row at two bytes a texel, as A4R4G4B4 needs, stepping by the lock's
// Pitch because a row may be longer than its texels. A zero texel has alpha 0, so the texture
// starts transparent; returns false only when the lock fails.
bool ClearTexture(IDirect3DTexture8* texture, int size) {
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return false;
  auto* row = static_cast<unsigned char*>(locked.pBits);
  for (int y = 0; y < size; ++y, row += locked.Pitch) std::memset(row, 0, static_cast<std::size_t>(size) * 2);
  texture->UnlockRect(0);
  return true;
}

}  // namespace

// The texture came from the device, so it is released rather than deleted; the base destructor
// deletes the system effects afterwards.
CModeBattleEnd::~CModeBattleEnd() {
  DeleteAndClear(numbers);
  DeleteAndClear(portrait);
  DeleteAndClear(background);
  DeleteAndClear(continueSheet);
  DeleteAndClear(window);
  for (CD3DSquare*& p : textPlanes) DeleteAndClear(p);
  DeleteAndClear(font);
  if (messageTexture) {
    messageTexture->Release();
    messageTexture = nullptr;
  }
}

HRESULT CModeBattleEnd::Init(CManageD3D* env, CManageGameSystem* system, BattleInfo* battleInfo) {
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
  // The info is copied, so the caller's BattleInfo need not outlive the mode; any winner word but
  // 1 counts as side 0.
  info = *battleInfo;
  winner = info.word[kInfoWinner] == 1 ? 1 : 0;
  if (FAILED(InitBase(env, system, static_cast<DWORD>(info.word[kInfoEffectFlags])))) {
    Silent("バトル終了：デバイス依存オブジェクトの初期化：システム用エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  numbers = new (std::nothrow) CDrawNumber;
  if (!numbers || FAILED(numbers->Create(env))) {
    Silent("バトル終了：デバイス依存オブジェクトの初期化：数字描画クラスの初期化に失敗\n");
    return E_FAIL;
  }
  // Off screen on the winner's side: -400 for side 0, 1200 for side 1. Steps 15 to 48 of the
  // fade-in move it 34 × 26 = 884 pixels inward, ending at 484 or 316.
  portraitX = 1600.0f * static_cast<float>(winner) - 400.0f;
  const std::string picture = PictureName(sheets::kPortraitStem, info.word[kInfoCharacter + winner]);
  portrait = CreateScreenPlane(env, 640.0f, 600.0f, portraitX, 300.0f, BLEND_ALPHA, picture.c_str());
  if (!portrait) {
    Silent("バトル終了：デバイス依存オブジェクトの初期化：キャラクター画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  const sheets::Rect& p = sheets::kPortraitUV;
  ShowUV(portrait, p.x0, p.y0, p.x1, p.y1);
  portrait->SetAlpha(0.0f);
  background = CreateScreenPlane(env, 800.0f, 600.0f, 400.0f, 300.0f, BLEND_ALPHA, sheets::kFieldBackground);
  if (!background) {
    Silent("バトル終了：デバイス依存オブジェクトの初期化：フィールド画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  // A 1 × 1 placeholder: DrawSheetPiece sizes, places and maps it anew for every piece it draws.
  continueSheet = CreateScreenPlane(env, 1.0f, 1.0f, 0.0f, 0.0f, BLEND_ALPHA, sheets::kContinueSheet);
  if (!continueSheet) {
    Silent("バトル終了：デバイス依存オブジェクトの初期化：コンティニュー画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  window = CreateScreenPlane(env, 800.0f, 180.0f, 400.0f, 505.0f, BLEND_ALPHA, sheets::kWindowSheet);
  if (!window) {
    Silent("バトル終了：デバイス依存オブジェクトの初期化：ウィンドウ画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  // Each winner side has its own window picture on the sheet: 800 texels of 1024 across, starting
  // at texel 80.5 for side 0 and 432.5 for side 1.
  const float u0 = (352.0f * static_cast<float>(winner) + 80.5f) / 1024.0f;
  ShowUV(window, u0, 1.0f / 512.0f, u0 + 0.78125f, 0.705078125f);
  window->SetAlpha(0.0f);

  font = new (std::nothrow) CD3DTextFont;
  if (!font || FAILED(font->Create(28))) {
    WriteLog(1, 1, "バトル終了：デバイス依存オブジェクトの初期化：フォントクラスの生成に失敗しました。\n");
    return E_FAIL;
  }
  // Plane 0 is the shadow, 2 pixels right of and below plane 1; both map texels 0.5 to 800.5 of
  // the 1024 texture onto the 800 × 600 screen.
  for (int i = 0; i < 2; ++i) {
    const float shift = i == 0 ? 2.0f : 0.0f;
    textPlanes[i] = CreateScreenPlane(env, 800.0f, 600.0f, 400.0f + shift, 300.0f + shift, BLEND_ALPHA, nullptr);
    if (!textPlanes[i]) {
      WriteLog(1, 1, "バトル終了：デバイス依存オブジェクトの初期化：頂点バッファの生成に失敗しました。\n");
      return E_FAIL;
    }
    ShowTexels(textPlanes[i], 0.5f, 0.5f, 800.5f, 600.5f, 1024.0f, 1024.0f);
    // The shadow is the text in black.
    if (i == 0) TintPlane(textPlanes[i], 0.0f, 0.0f, 0.0f, 1.0f);
  }
  // The message texture starts clear so only the written characters show; a failure to create or
  // to clear it logs the same line.
  if (FAILED(device->CreateTexture(kTextTextureSize, kTextTextureSize, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED,
                                   &messageTexture)) ||
      !ClearTexture(messageTexture, kTextTextureSize)) {
    WriteLog(1, 1, "バトル終了：デバイス依存オブジェクトの初期化：テキスト用テクスチャの生成に失敗しました。\n");
    return E_FAIL;
  }

  if (FAILED(StartFadeIn(kFadeWhite))) return E_FAIL;
  // Set after StartFadeIn: the effect lasts 30 frames but the phase 50 steps, so the slide and the
  // message step fit inside it.
  phase = kPhaseFadeIn;
  frameCounter = 0;
  length = kFadeInLength;
  choice = -1;
  saveRequest = 0;
  if (FAILED(gameSystem->StopBgm()) || FAILED(gameSystem->PlayBgm(kEndTrack, 0))) return E_FAIL;
  return S_OK;
}

int CModeBattleEnd::GetGrade() const {
  return vq::WinGrade(info.word[kInfoWinnerLifeMax], info.word[kInfoWinnerLifeLeft]);
}

// Places two-byte characters 28 pixels apart from x 20, matching font size 28: a six-byte line
// puts three characters at x 20, 48 and 76, and a seven-byte line drops its last byte.
HRESULT CModeBattleEnd::WriteLine(const std::string& line, float y) {
  // Two bytes to a character; a byte left over at the end is no character.
  for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
    const char character[3] = {line[i], line[i + 1], '\0'};
    const float at[2] = {20.0f + 28.0f * static_cast<float>(i / 2), y};
    if (FAILED(font->AddText(character, messageTexture, at, kWhite))) return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeBattleEnd::LoadMessage() {
  char name[32];
  std::snprintf(name, sizeof name, kMessageFormat, info.word[kInfoCharacter + winner]);
  ExtFileData file;
  if (!file.Load(name)) {
    WriteLog(1, 1, "バトル終了：メッセージ：ファイルのオープンに失敗しました。\n");
    return E_FAIL;
  }
  vq::WinMessage message;
  const int loser = info.word[kInfoCharacter + 1 - winner];
  const vq::WinMessageResult result =
      vq::ChooseWinMessage(file.data, file.size, GetGrade(), loser, static_cast<unsigned>(vq::Rand()), &message);
  if (result == vq::WinMessageResult::kBadMagic) {
    WriteLog(1, 1, "バトル終了：メッセージ：情報が不正です。\n");
    return E_FAIL;
  }
  // kNone leaves both lines empty and the texture blank, which is no failure; any other result
  // writes the two lines at y 460 and 500.
  if (result == vq::WinMessageResult::kNone) return S_OK;
  firstLine = message.first;
  secondLine = message.second;
  if (FAILED(WriteLine(firstLine, 460.0f)) || FAILED(WriteLine(secondLine, 500.0f))) return E_FAIL;
  return S_OK;
}

// A 58-step fade-out with a 60-frame effect. Choice -1, when no question was asked, counts as not
// continuing, just as 1 does.
HRESULT CModeBattleEnd::Leave() {
  phase = kPhaseFadeOut;
  frameCounter = 0;
  length = kFadeOutLength;
  if (FAILED(systemEffects->AddBasic(0, kEffectFadeOut, nullptr, 60, kFadeBlack))) return E_FAIL;
  // A continue goes straight back to the battle: its pictures and voices stay.
  if (choice != 0) {
    if (FAILED(environment->ClearKeepTextures()) || FAILED(gameSystem->RemoveVoices())) return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeBattleEnd::FrameShift(CManageInput* input) {
  if (phase == kPhaseFadeIn) {
    const unsigned c = frameCounter;
    // c runs 0 to 49 here, because the base step increments after this part. At c = 15 the alpha
    // is 0 and at c = 48 it is 33/35; step 49 sets it to 1 and writes the message, one step before
    // the run phase.
    if (c >= kSlideFrom && c < kMessageStep) {
      portraitX += winner == 0 ? kSlideStep : -kSlideStep;
      MovePlane(portrait, portraitX, 300.0f);
      const float alpha = (static_cast<float>(c) - 15.0f) / 35.0f;
      portrait->SetAlpha(alpha);
      window->SetAlpha(alpha);
    } else if (c == kMessageStep) {
      portrait->SetAlpha(1.0f);
      window->SetAlpha(1.0f);
      if (FAILED(LoadMessage())) return E_FAIL;
    }
  } else if (phase == kPhaseRun) {
    if (choice >= 0) {
      // Both directions are checked in one step, so left and right pressed together flip the
      // choice twice and leave it as it was.
      for (int side : {kInputLeft, kInputRight})
        if (TriggeredByAny(input, side)) {
          Consume(input, side);
          if (FAILED(PlayMenuSe(gameSystem, kSeMove))) return E_FAIL;
          choice = 1 - choice;
        }
      if (TriggeredByAny(input, kInputButton1)) {
        Consume(input, kInputButton1);
        if (FAILED(PlayMenuSe(gameSystem, kSeConfirm)) || FAILED(Leave())) return E_FAIL;
      }
    } else if (TriggeredByAny(input, kInputButton1)) {
      Consume(input, kInputButton1);
      // A human winner, or any game type other than arcade, leaves at once; a lost arcade battle
      // asks first, with continue (0) preselected.
      const int human = info.word[kInfoHumanSide] == 1 ? 1 : 0;
      if (info.word[kInfoGameType] != kGameArcade || winner == human) {
        if (FAILED(Leave())) return E_FAIL;
      } else {
        choice = 0;
      }
    }
    // Button 4 counts in every step of this phase, the one in which button 1
    // ends it too: two players pressing at once each get what they asked for.
    if (!saveRequest && TriggeredByAny(input, kInputButton4)) {
      Consume(input, kInputButton4);
      if (FAILED(PlayMenuSe(gameSystem, kSeConfirm))) return E_FAIL;
      saveRequest = 1;
    }
  }
  return CModeBase::FrameShift(input);
}

void CModeBattleEnd::TellOutcome(ModeOutcome* outcome) const {
  outcome->declinedContinue = choice != 0 ? 1 : 0;
  outcome->saveReplay = saveRequest;
}

// texels points at a Rect's x0, and the next three floats are read as y0, x1 and y1, in texels of
// the square continue sheet.
HRESULT CModeBattleEnd::DrawSheetPiece(const float* texels, float x, float y, float w, float h, float alpha) {
  ShowTexels(continueSheet, texels[0], texels[1], texels[2], texels[3], sheets::kContinueSheetSize,
             sheets::kContinueSheetSize);
  SizePlane(continueSheet, w, h);
  MovePlane(continueSheet, x, y);
  continueSheet->SetAlpha(alpha);
  return DrawPlane(environment, continueSheet);
}

HRESULT CModeBattleEnd::DrawStatistics() {
  int texture = 0;
  if (FAILED(numbers->GetTexture(&texture)) || FAILED(environment->GetTextureManager()->SetTexture(texture, 0)))
    return E_FAIL;
  environment->ChangeBlendMode(BLEND_ALPHA);
  for (const EndFigure& f : EndStatistics(info, winner)) {
    const float at[2] = {f.x, f.y};
    const HRESULT r = f.glyph != 0 ? numbers->DrawChar(f.glyph, at, 1.0f, 1.0f, 0)
                                   : numbers->DrawNumber(f.value, f.digits, 1, at, 1.0f, 1.0f, 0);
    if (FAILED(r)) return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeBattleEnd::DrawQuestion() {
  // Choice 0 draws Yes at alpha 1 and No at 0.5; choice 1 does the reverse.
  const float c = static_cast<float>(choice);
  if (FAILED(DrawSheetPiece(&sheets::kContinueQuestion.x0, 400.0f, 300.0f, 180.0f, 40.0f, 1.0f)) ||
      FAILED(DrawSheetPiece(&sheets::kContinueYes.x0, 325.0f, 375.0f, 50.0f, 32.0f, 1.0f - c / 2.0f)) ||
      FAILED(DrawSheetPiece(&sheets::kContinueNo.x0, 475.0f, 375.0f, 50.0f, 32.0f, (c + 1.0f) / 2.0f)) ||
      FAILED(DrawSheetPiece(&sheets::kContinueSeparator.x0, 400.0f, 375.0f, 20.0f, 32.0f, 1.0f)))
    return E_FAIL;
  return S_OK;
}

HRESULT CModeBattleEnd::Draw() {
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  FlatDrawing(environment);
  if (FAILED(DrawPlane(environment, background))) return E_FAIL;
  if (FAILED(DrawPlane(environment, portrait))) {
    Silent("バトル終了：描画：キャラクターの描画に失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(DrawPlane(environment, window))) return E_FAIL;
  if (FAILED(systemEffects->Draw())) {
    Silent("バトル終了：描画：システムエフェクトの描画に失敗しました。\n");
    return E_FAIL;
  }
  // The text, figures, question and hint appear only while running and are drawn after the
  // effects, so none of them shows during the fades.
  if (phase != kPhaseRun) return S_OK;
  for (CD3DSquare* text : textPlanes) {
    if (FAILED(device->SetTexture(0, messageTexture))) return E_FAIL;
    environment->GetTextureManager()->SetTexture(-1, 0);
    environment->ChangeBlendMode(BLEND_ALPHA);
    if (FAILED(text->Render())) return E_FAIL;
  }
  if (choice < 0) {
    if (FAILED(DrawStatistics())) return E_FAIL;
  } else if (FAILED(DrawQuestion())) {
    return E_FAIL;
  }
  const sheets::Rect& hint = saveRequest ? sheets::kSavedHint : sheets::kSaveHint;
  return DrawSheetPiece(&hint.x0, HintX(), 579.0f, 256.0f, 32.0f, 1.0f);
}

}  // namespace vq3
