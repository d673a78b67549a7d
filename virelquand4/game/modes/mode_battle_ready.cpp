/*
 * Plays the versus screen from the fighters' pictures and keeps the coming battle's resources
 * loaded. Init builds every plane and picks the starting phase. FrameShift counts runStep, poses
 * the planes through ShowRun, then switches to the fade-out and poses them through ShowFadeOut.
 * Draw paints them in a fixed order. PreloadTextures fills the environment's keep list at step 61
 * of the run, or during Init in training. The phase, frameCounter and fadeLength fields belong to
 * CModeBase, whose FrameShift runs last on every step.
 */
#include "virelquand4/game/modes/mode_battle_ready.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "virelquand4/battle/character/battle_sounds.h"
#include "common/core/log.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/game/modes/mode_helpers.h"
#include "virelquand4/game/modes/mode_sheets.h"
#include "virelquand4/game/system/manage_sound.h"
#include "virelquand4/game/system/manage_system.h"

namespace vq4 {

namespace {

// Writes the text with log arguments 0 and 1, unlike the argument-check messages in Init, which
// use 1 and 1.
void Silent(const char* text) { WriteLog(0, 1, text); }

// The value of system->gameType that selects training.
constexpr int kTraining = 4;

// What every battle loads.
const char* const kBattlePictures[] = {
    "obj/tex_sys06.bmt", "obj/tex_sys13.bmt", "obj/tex_sys22.bmt", "obj/tex_sys23.bmt", "obj/tex_sys53.bmt",
    "obj/tex_sys54.bmt", "obj/tex_sys56.bmt", "obj/tex_sys59.bmt", "obj/tex_sys60.bmt", "obj/tex_sys61.bmt",
    "obj/tex_sys62.bmt", "obj/tex_sys63.bmt", "obj/tex_sys64.bmt", "obj/tex_sys65.bmt", "obj/tex_sys66.bmt",
    "obj/tex_sys67.bmt", "obj/tex_sys70.bmt", "obj/tex_sys71.bmt", "obj/tex_sys72.bmt", "obj/tex_sys73.bmt",
    "obj/tex_sys74.bmt", "obj/tex_sys77.bmt", "obj/tex_sys78.bmt", "obj/tex_sys81.bmt", "obj/tex_sys82.bmt",
    "obj/tex_sys83.bmt", "obj/tex_sys84.bmt", "obj/tex_sys87.bma",
};
// Stage 2 adds two of its own.
const char* const kStage2Pictures[] = {"obj/tex_sys85.bmt", "obj/tex_sys86.bmt"};

// One effect-picture set: the character it belongs to and a pointer to count names in one of the
// arrays below.
struct CharacterPictures {
  int character;
  const char* const* names;
  int count;
};
const char* const kCharacter0[] = {"obj/tex_cutin00.bmt", "obj/tex_eff001.bmt", "obj/tex_eff003.bmt",
                                   "obj/tex_eff004.bmt",  "obj/tex_eff005.bmt", "obj/tex_eff006.bmt",
                                   "obj/tex_eff007.bmt",  "obj/tex_eff010.bmt", "obj/tex_eff011.bmt"};
const char* const kCharacter1[] = {"obj/tex_cutin01.bmt", "obj/tex_eff041.bmt", "obj/tex_eff042.bmt",
                                   "obj/tex_eff043.bmt",  "obj/tex_eff044.bmt", "obj/tex_eff045.bmt",
                                   "obj/tex_eff046.bmt"};
const char* const kCharacter5[] = {"obj/tex_cutin05.bmt", "obj/tex_eff062.bmt", "obj/tex_eff063.bmt",
                                   "obj/tex_eff064.bmt",  "obj/tex_eff065.bmt", "obj/tex_eff066.bmt",
                                   "obj/tex_eff067.bmt"};
// Only characters 0, 1 and 5 have a set here, so BattlePictures adds no effect pictures for any
// other fighter.
const CharacterPictures kCharacterPictures[] = {
    {0, kCharacter0, static_cast<int>(std::size(kCharacter0))},
    {1, kCharacter1, static_cast<int>(std::size(kCharacter1))},
    {5, kCharacter5, static_cast<int>(std::size(kCharacter5))},
};

// The centre u and v of the texel rectangle (x0, y0)-(x1, y1) of a square sheet.
void Region(CD3DSquare* plane, float x0, float y0, float x1, float y1, float sheet) {
  // Passes the same size twice, so the sheet is taken as square.
  SetSheetRegion(plane, x0, y0, x1, y1, sheet, sheet);
}

// k is -1 for player 1, +1 for player 2.
float SideSign(int p) { return static_cast<float>(2 * p - 1); }

}  // namespace

// Every plane starts null, so the destructor can delete all of them even when Init stopped
// part-way.
CModeBattleReady::CModeBattleReady()
    : bands{},
      portraits{},
      nameStrips{},
      titleLetters(nullptr),
      titleBand(nullptr),
      circle(nullptr),
      streaks{},
      runStep(0) {}

// Deletes every plane Init made, including ones built before an Init failure.
CModeBattleReady::~CModeBattleReady() {
  for (int p = 0; p < 2; ++p) {
    delete bands[p];
    delete portraits[p];
    delete nameStrips[p];
    delete streaks[p];
  }
  delete titleLetters;
  delete titleBand;
  delete circle;
}

HRESULT CModeBattleReady::Init(CManageD3D* environment, CManageSystem* manageSystem) {
  if (!environment) {
    WriteLog(1, 1, "バトル開始：デバイス依存オブジェクトの初期化：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!manageSystem) {
    WriteLog(1, 1, "バトル開始：デバイス依存オブジェクトの初期化：システム管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  env = environment;
  system = manageSystem;
  // Empties the keep list so that textures kept by the previous mode do not stay loaded.
  if (FAILED(env->ClearKeepTextures())) return E_FAIL;

  const char* const kPictureFailure =
      "バトル開始：デバイス依存オブジェクトの初期化：キャラクター画像の読み込みに失敗しました。\n";
  // Side p sits on the left when p is 0 and on the right when p is 1. SideSign sends side 0's band
  // and name strip 150 above the centre line at 300 and side 1's 150 below it.
  for (int p = 0; p < 2; ++p) {
    const int c = system->sides[p].character;
    const std::string band = PictureName(sheets::kReadyStem, c);
    const std::string portrait = PictureName(sheets::kPortraitStem, c);
    bands[p] = CreateScreenPlane(env, 1200.0f, 300.0f, 200.0f + 400.0f * p, 300.0f + 150.0f * SideSign(p), BLEND_ALPHA,
                                 band.c_str());
    portraits[p] =
        CreateScreenPlane(env, 600.0f, 300.0f, 200.0f + 400.0f * p, 150.0f + 300.0f * p, BLEND_ALPHA, portrait.c_str());
    nameStrips[p] = CreateScreenPlane(env, 640.0f, 0.0f, 600.0f - 400.0f * p, 300.5f + 150.0f * SideSign(p),
                                      BLEND_ALPHA, band.c_str());
    // The streaks start off screen, at x -800 for side 0 and 1600 for side 1, and are 3200 wide.
    streaks[p] = CreateScreenPlane(env, 3200.0f, 300.0f, p == 0 ? -800.0f : 1600.0f, 150.0f + 300.0f * p, BLEND_ADD,
                                   "obj/tex_sys68.bmt");
    // A failure leaves the planes already built in place for the destructor to free.
    if (!bands[p] || !portraits[p] || !nameStrips[p] || !streaks[p]) {
      Silent(kPictureFailure);
      return E_FAIL;
    }
    // Bands and name strips stay hidden until ShowRun first poses them.
    bands[p]->SetVisible(0);
    nameStrips[p]->SetVisible(0);
    Region(portraits[p], 3.25f, 10.25f, 253.25f, 135.25f, 256.0f);
    // The name strip uses the band picture, showing sheet rows 961 to 1023 of a 1024 by 1024
    // sheet.
    SetSheetRegion(nameStrips[p], 1.0f, 961.0f, 1025.0f, 1023.0f, 1024.0f, 1024.0f);
  }
  // Turns side 0's streak to face the other way from side 1's. FrameShift swaps the two angles for
  // the fade-out.
  streaks[0]->SetAngle(180.0f);

  titleLetters = CreateScreenPlane(env, 320.0f, 60.0f, 400.0f, 300.0f, BLEND_ADD, "obj/tex_sys12.bmt");
  titleBand = CreateScreenPlane(env, 800.0f, 60.0f, 400.0f, 300.0f, BLEND_ADD, "obj/tex_sys12.bmt");
  if (!titleLetters || !titleBand) {
    Silent("バトル開始：デバイス依存オブジェクトの初期化：VS画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  Region(titleLetters, 0.5f, 16.5f, 256.5f, 64.5f, 256.0f);
  Region(titleBand, 0.0f, 64.5f, 256.0f, 128.5f, 256.0f);
  titleLetters->SetVisible(0);
  titleBand->SetVisible(0);

  circle = CreateScreenPlane(env, 256.0f, 256.0f, 400.0f, 300.0f, BLEND_ADD, "obj/tex_sys61.bmt");
  if (!circle) {
    Silent("バトル開始：デバイス依存オブジェクトの初期化：円画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }

  // No fade-in: the screen starts running.
  phase = kPhaseRun;
  // runStep is raised before each ShowRun call, so the first pose shown is step 1.
  frameCounter = 0;
  runStep = 0;
  // Training loads the battle's resources here, because its one-step fade-out never reaches
  // kPreloadStep. With fadeLength 1, not kFadeOutLength, FrameShift also skips ShowFadeOut.
  if (system->gameType == kTraining) {
    if (FAILED(PreloadTextures())) return E_FAIL;
    // Ends on its first step.
    phase = kPhaseFadeOut;
    frameCounter = 1;
    fadeLength = 1;
  }
  return S_OK;
}

void CModeBattleReady::ShowRun(unsigned n) {
  const float fn = static_cast<float>(n);
  // s moves from 0 to 1 over the first 60 steps and then stays at 1. At n 30, s is 0.5: the band
  // is 225 high, shows sheet rows 176.5 to 272.5, sits 175 further out from its final x, and has
  // alpha 0.375.
  const float s = std::min(fn / 60.0f, 1.0f);
  for (int p = 0; p < 2; ++p) {
    const float k = SideSign(p);
    ResizePlane(bands[p], 1200.0f, 300.0f - 150.0f * s);
    SetSheetRegion(bands[p], 1.0f, 160.5f + 32.0f * s, 1025.0f, 288.5f - 32.0f * s, 1024.0f, 512.0f);
    MovePlane(bands[p], 200.0f + 400.0f * p - k * 350.0f * (1.0f - s), 300.0f + 150.0f * k);
    // The band's colour goes from white to red as its green and blue fall to 0.
    ColourPlane(bands[p], 1.0f, 1.0f - s, 1.0f - s, 0.75f * s);
    bands[p]->SetVisible(1);

    // From step 31 the name strip opens from 0 to its full 38.75 height, which it reaches at step
    // 45.
    if (n > 30) {
      const float u = std::min((fn - 30.0f) / 15.0f, 1.0f);
      ResizePlane(nameStrips[p], 640.0f, 38.75f * u);
      MovePlane(nameStrips[p], 600.0f - 400.0f * p, 300.5f + 150.0f * k);
      nameStrips[p]->SetVisible(1);
    }

    // d runs from 1200 at n 0 to -1200 at n 45. Each streak's x moves from 400 + k·1200 to 400 −
    // k·1200, so side 0's goes from -800 to 1600 and side 1's goes back the other way.
    if (n < 45) {
      const float d = 1200.0f - (fn / 45.0f) * 2400.0f;
      MovePlane(streaks[p], 400.0f + k * d, 300.0f + 150.0f * k);
      streaks[p]->SetVisible(1);
    } else {
      streaks[p]->SetVisible(0);
    }
  }

  // The title band grows from 0 to 600 high over steps 31 to 45. Over steps 46 to 60 it shrinks
  // back to 60, since 0.1 × 600 = 60.
  if (n > 30 && n <= 45) {
    const float u = (fn - 30.0f) / 15.0f;
    ResizePlane(titleBand, 800.0f, 600.0f * u);
    ColourPlane(titleBand, 1.0f, s, s, 1.0f);
    titleBand->SetVisible(1);
  } else if (n > 45 && n <= 60) {
    const float u = 1.0f - (fn - 45.0f) / 15.0f;
    ResizePlane(titleBand, 800.0f, (0.9f * u + 0.1f) * 600.0f);
    ColourPlane(titleBand, 1.0f, s, s, 1.0f);
  }

  // The letters start 1600 wide at step 45 and narrow to 320 by step 60 as they fade in.
  if (n > 45) {
    const float v = std::min((fn - 45.0f) / 15.0f, 1.0f);
    ResizePlane(titleLetters, 320.0f + 1280.0f * (1.0f - v), 60.0f);
    ColourPlane(titleLetters, 1.0f, 1.0f, 1.0f, v);
    titleLetters->SetVisible(1);
  }
}

void CModeBattleReady::ShowFadeOut(unsigned m) {
  const float fm = static_cast<float>(m);
  // s is not clamped: over the 58 steps it reaches about 0.97, so the band shrinks from 150 to
  // about 5 high and never fully closes.
  const float s = fm / 60.0f;
  for (int p = 0; p < 2; ++p) {
    const float k = SideSign(p);
    ResizePlane(bands[p], 1200.0f, 150.0f - 150.0f * s);
    SetSheetRegion(bands[p], 1.0f, 192.5f + 32.0f * s, 1025.0f, 256.5f - 32.0f * s, 1024.0f, 512.0f);
    ColourPlane(bands[p], 1.0f, 0.0f, 0.0f, 0.75f);

    // The name strips and the title band fade out over the first 30 steps and are then hidden.
    if (m < 30) {
      ResizePlane(nameStrips[p], 640.0f, 38.75f);
      ColourPlane(nameStrips[p], 1.0f, 1.0f, 1.0f, 1.0f - fm / 30.0f);
    } else {
      nameStrips[p]->SetVisible(0);
    }

    // e counts the steps left in the fade, so d ends at 1200 on the last step, m 58. With angles
    // swapped and the sign reversed, each streak sweeps back off the side it entered from. The
    // streaks start after step 13, when e is 45 and d is -1200.
    if (m > kFadeOutLength - 45) {
      const float e = static_cast<float>(kFadeOutLength) - fm;
      const float d = 1200.0f - (e / 45.0f) * 2400.0f;
      MovePlane(streaks[p], 400.0f - k * d, 300.0f + 150.0f * k);
      streaks[p]->SetVisible(1);
    }
  }
  if (m < 30)
    ColourPlane(titleBand, 1.0f, 0.0f, 0.0f, 1.0f - fm / 30.0f);
  else
    titleBand->SetVisible(0);
  if (m < 45) {
    // The letters widen as they fade.
    const float x = fm / 45.0f;
    ColourPlane(titleLetters, 1.0f, 1.0f - x, 1.0f - x, 1.0f - x);
    ResizePlane(titleLetters, 320.0f + 1280.0f * x, 60.0f);
  } else {
    titleLetters->SetVisible(0);
  }
}

// Without a system, E_FAIL is returned before the base class step.
HRESULT CModeBattleReady::FrameShift() {
  if (!system) return E_FAIL;
  if (phase == kPhaseRun) {
    ++runStep;
    ShowRun(runStep);
    // Step 61 is the first step after s has settled at 1, so the loading happens while the run
    // pose is still.
    if (runStep == kPreloadStep && FAILED(PreloadTextures())) return E_FAIL;
    // The run ends after step 90, that is, on runStep 91.
    if (runStep > kRunSteps) {
      phase = kPhaseFadeOut;
      frameCounter = 0;
      fadeLength = kFadeOutLength;
      // Swaps the streak angles set in Init, so the fade-out's sweep runs the other way.
      streaks[0]->SetAngle(0.0f);
      streaks[1]->SetAngle(180.0f);
      // Poses step 0 at once, so the switch shows no frame of the run pose.
      ShowFadeOut(0);
    }
  } else if (phase == kPhaseFadeOut && fadeLength == kFadeOutLength) {
    ShowFadeOut(frameCounter);
  }
  return CModeBase::FrameShift();
}

// The order is the 28 common pictures, the stage-2 pair, tex_eff009, and then the sets of
// characters 0, 1 and 5 in that order. Each set is added once even when both fighters use it. For
// example, fighters 1 and 1 on stage 2 give 28 + 2 + 1 + 7 = 38 names.
std::vector<std::string> CModeBattleReady::BattlePictures(int stage, int fighter0, int fighter1) {
  std::vector<std::string> names(std::begin(kBattlePictures), std::end(kBattlePictures));
  if (stage == 2) names.insert(names.end(), std::begin(kStage2Pictures), std::end(kStage2Pictures));
  names.push_back("obj/tex_eff009.bmt");
  for (const CharacterPictures& set : kCharacterPictures) {
    if (fighter0 != set.character && fighter1 != set.character) continue;
    names.insert(names.end(), set.names, set.names + set.count);
  }
  return names;
}

HRESULT CModeBattleReady::PreloadTextures() {
  // Clears first, so calling it again replaces the list rather than adding duplicates.
  if (FAILED(env->ClearKeepTextures())) return E_FAIL;
  const int fighters[2] = {system->sides[0].character, system->sides[1].character};
  for (const std::string& name : BattlePictures(system->stage, fighters[0], fighters[1]))
    if (FAILED(env->AddKeepTexture(name.c_str()))) return E_FAIL;
  // Without a sound manager only the textures are kept. A character outside 0 to kCharacterCount −
  // 1 adds no voices.
  if (system->sound)
    for (const int c : fighters) {
      // The voices of character c are its block of battle_voice::kPerCharacter.
      if (c < 0 || c >= kCharacterCount) continue;
      for (int j = 0; j < battle_voice::kPerCharacter; ++j)
        if (FAILED(system->sound->AddVoice(battle_voice::kPerCharacter * c + j))) return E_FAIL;
    }
  return S_OK;
}

HRESULT CModeBattleReady::Draw() {
  if (!env || !titleBand) return E_FAIL;
  // Portraits are drawn over the bands. Name strips, the title and the streaks go on top in a
  // second pass. The first failure stops drawing.
  BeginScreen();
  for (CD3DSquare* plane : {bands[0], bands[1], portraits[0], portraits[1]})
    if (FAILED(DrawPlane(plane))) return E_FAIL;
  for (CD3DSquare* plane : {nameStrips[0], nameStrips[1], titleBand, titleLetters, streaks[0], streaks[1]})
    if (FAILED(DrawPlane(plane))) return E_FAIL;
  return S_OK;
}

}  // namespace vq4
