/*
 * Carries the application through the frame's hooks. InitDeviceObjects builds the managers in
 * order, fixes the render and texture-stage state, fills BattleInfo and enters the title logo
 * mode. Update reads input once per drawn frame, advances the play clock and steps the current
 * mode, moving through NextMode when the mode reports 1. Draw draws the mode or clears the screen.
 * DeleteDeviceObjects frees every manager and may run twice.
 */
#include "virelquand/game/app/main_app.h"

#include <cstdio>
#include <new>

#include "platform/core/crt_rand.h"
#include "platform/core/mmtime.h"
#include "platform/win/winuser.h"
#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "virelquand/engine/sound/create_sound.h"
#include "virelquand/engine/sound/manage_music.h"
#include "virelquand/game/app/game_version.h"
#include "virelquand/game/app/net_link.h"
#include "virelquand/battle/replay/replay_manager.h"
#include "virelquand/game/modes/mode_base.h"
#include "common/replay/manage_replay.h"
#include "common/core/log.h"
#include "common/core/window_steps.h"
#include "common/files/ext_file.h"
#include "common/files/manage_random.h"
#include "common/input/manage_input.h"
#include "common/sound/sound_bank.h"

namespace vq3 {

namespace {

void Silent(const char* text) { WriteLog(0, 1, text); }
void Progress(const char* text) { WriteLog(0, 0, text); }

constexpr int kDirectionalLight = 3;  // D3DLIGHT_DIRECTIONAL

// Nulling the caller's own pointer lets DeleteDeviceObjects run a second time: the second delete
// sees nullptr and does nothing.
template <class T>
void DeleteAndClear(T*& p) {
  delete p;
  p = nullptr;
}

}  // namespace

// These defaults hold only until LoadConfig copies the settings words over them; snprintf cuts the
// title to its buffer's size.
CMainApp::CMainApp() {
  std::snprintf(title, sizeof title, "Virelquand   ver.%s %s", kGameVersion, " ");
  windowed = 1;
  width = 640;
  height = 480;
  colourDepth = 16;
  drawRate = 60;
  SetDefaultConfig(settings);
  SetDefaultRecords(records);
  training = InitialTrainingState();
}

CMainApp::~CMainApp() {
  // The frame's clean-up has normally run; a start that failed half-way
  // still gives everything back.
  DeleteDeviceObjects();
}

// A pure device is refused first. Hardware or mixed vertex processing then needs a vertex shader
// version of at least 0xFFFE0100. A device that passes must still report alpha or alpha-palette
// textures, else E_FAIL.
HRESULT CMainApp::ConfirmDevice(const D3DCAPS8* caps, DWORD behavior, D3DFORMAT) {
  if (!caps) return E_FAIL;
  if (behavior & D3DCREATE_PUREDEVICE) return E_FAIL;
  if ((behavior & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING)) &&
      caps->VertexShaderVersion < 0xFFFE0100u)
    return E_FAIL;
  if (caps->TextureCaps & (D3DPTEXTURECAPS_ALPHAPALETTE | D3DPTEXTURECAPS_ALPHA)) return S_OK;
  return E_FAIL;
}

HRESULT CMainApp::LoadConfig() {
  const HRESULT result = LoadConfigFile(settings, kConfigFileName, &codePoints);
  if (FAILED(result)) return E_FAIL;
  width = settings.word[kConfigWidth];
  height = settings.word[kConfigHeight];
  drawRate = DrawRateOf(settings);
  colourDepth = settings.word[kConfigColourDepth];
  // Always opened windowed; word 0 asks for full screen once the first mode runs.
  windowed = 1;
  return S_OK;
}

HRESULT CMainApp::SaveConfig() { return SaveConfigFile(settings); }

HRESULT CMainApp::LoadRecord() {
  // kRecordShortFile is not a failure code, so it passes this check and only turns writing off
  // below.
  const HRESULT result = LoadRecordFile(records, Roster(), RecordPaths{}, &codePoints);
  if (FAILED(result)) return E_FAIL;
  // A damaged file stays as it was: nothing of this run is written over it.
  recordsWritable = result != kRecordShortFile;
  return S_OK;
}

HRESULT CMainApp::SaveRecord() {
  // Returning S_OK while writing is off keeps UpdateRecord from logging a save failure for records
  // that are not to be written.
  if (!recordsWritable) return S_OK;
  return SaveRecordFile(records);
}

HRESULT CMainApp::LoadNovelRecord() { return vq3::LoadNovelRecord(records, Roster()); }

HRESULT CMainApp::UpdateRecord(const BattleComboStats& combo) {
  // A nonzero count result skips the save and returns 1. A caller testing FAILED sees this as
  // success, yet it differs from a saved battle's S_OK.
  if (CountBattle(records, battleInfo, combo) != 0) return 1;
  if (FAILED(SaveRecord())) {
    Silent("メイン：レコードファイルの保存に失敗\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CMainApp::CreateSound() {
  const HRESULT result =
      vq3::CreateSound(window, settings.word[kConfigMusic], settings.word[kConfigSound], &music, &soundBank);
  return FAILED(result) ? E_FAIL : S_OK;
}

void CMainApp::ApplyFilter(bool change) {
  // A nonzero filter word picks linear filtering and zero picks point. change only chooses the
  // environment's Change calls over its Set calls, with the same values either way.
  const DWORD filter = settings.word[kConfigFilter] != 0 ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  if (change) {
    environment->ChangeTextureStageState(0, D3DTSS_MAGFILTER, filter);
    environment->ChangeTextureStageState(0, D3DTSS_MINFILTER, filter);
  } else {
    environment->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
    environment->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
  }
  // The texture manager's two flags follow the filter setting: set with point
  // sampling (word 6 = 0). They are its half-size switch, which halves the
  // textures it loads from then on.
  if (CManageTexture* textures = environment->GetTextureManager())
    textures->SetHalfSize(settings.word[kConfigFilter] == 0 ? 1 : 0);
}

HRESULT CMainApp::InitDeviceObjects() {
  // The peer waits for each of this side's frames: a network battle goes on
  // when the window loses the focus or is minimized.
  runWhileInactive = g_pNetBattle ? 1 : 0;
  Progress("・入力管理クラスを初期化\n");
  // Each manager is allocated with nothrow new, so a failed allocation shows as null and ends the
  // start with E_FAIL. Managers already built stay in their members for DeleteDeviceObjects.
  input = new (std::nothrow) CManageInput;
  if (!input) return E_FAIL;
  // The gathered-input hook is handed over before Create. The first Update runs with zero elapsed
  // milliseconds, after both players' key assignments are set.
  input->SetGatheredHook(codePoints.inputGathered);
  if (FAILED(input->Create(window, instance, FALSE, TRUE))) {
    Silent("メイン：初期化：入力管理クラスの初期化に失敗しました。\n");
    return E_FAIL;
  }
  input->SetAssignment(0, &settings.word[kConfigPlayer0Keys]);
  input->SetAssignment(1, &settings.word[kConfigPlayer1Keys]);
  input->Update(0);

  Progress("・Direct3D 汎用関数管理クラスを初期化\n");
  environment = new (std::nothrow) CManageD3D;
  if (!environment || FAILED(environment->Create(device, colourDepth, 0xFF00FF, 0, 800.0f, 600.0f))) {
    Silent("メイン：デバイス依存オブジェクトの初期化：Direct3D 汎用関数管理クラスの初期化に失敗\n");
    return E_FAIL;
  }

  Progress("・音管理クラスを初期化\n");
  // The sound must exist before the game system, whose Create receives the music manager and sound
  // bank made here.
  if (FAILED(CreateSound())) return E_FAIL;

  Progress("・システムクラスを初期化\n");
  gameSystem = new (std::nothrow) CManageGameSystem;
  if (!gameSystem ||
      FAILED(gameSystem->Create(music, soundBank, settings.word[kConfigMusic], settings.word[kConfigSound]))) {
    Silent("メイン：デバイス依存オブジェクトの初期化：システムクラスの初期化に失敗\n");
    return E_FAIL;
  }

  Progress("・リプレイ管理クラスを初期化\n");
  replay = NewReplayManager();
  if (!replay) return E_FAIL;

  CManageD3D& e = *environment;
  // Counter-clockwise faces are culled, and there is no depth test or depth write. Vertex
  // processing is done in software when the environment's vertex shader version is below
  // ConfirmDevice's threshold.
  e.SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  e.SetRenderState(D3DRS_CLIPPING, TRUE);
  e.SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  e.SetRenderState(D3DRS_ZENABLE, FALSE);
  e.SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, e.GetVertexShaderVersion() < 0xFFFE0100u ? TRUE : FALSE);
  ApplyFilter(false);
  e.SetTextureStageState(1, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  e.SetTextureStageState(1, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  for (DWORD stage = 0; stage < 2; ++stage) {
    e.SetTextureStageState(stage, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    e.SetTextureStageState(stage, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
  }
  // In the end, stage 0 modulates the texture by the diffuse colour for both colour and alpha.
  // Stage 1 is given its arguments, but both its operations are disabled, so only stage 0 draws.
  e.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  e.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  e.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  e.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  e.SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  e.SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  e.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  e.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  e.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  e.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  e.SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  e.SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  e.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  e.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  e.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  e.SetRenderState(D3DRS_ALPHAREF, 0x40);
  e.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  e.SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  e.SetBlendMode(0);
  const float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const float second[4] = {0.5f, 0.0f, 0.0f, 1.0f};
  const D3DXVECTOR3 direction(0.0f, -1.0f, 0.0f);
  // A white directional light pointing straight down (negative Y) is set, while the lighting
  // render state is switched off right after.
  e.SetLight(kDirectionalLight, diffuse, second, &direction);
  e.SetRenderState(D3DRS_LIGHTING, FALSE);

  FillBattleInfo();
  training = InitialTrainingState();
  drawRate = DrawRateOf(settings);

  if (FAILED(ChangeMode(kModeTitleLogo))) return E_FAIL;

  // PostMessageA only queues the maximize request, so the message loop handles it after this start
  // has returned.
  if (settings.word[kConfigWindowed] == 0 && windowed) PostMessageA(window, WM_SIZE, SIZE_MAXIMIZED, 0);
  device->ShowCursor(FALSE);

  // Every run starts the random table at another place; network peers align
  // it afterwards.
  vq::SRand(timeGetTime());
  // The random table's seed is drawn from the clock-seeded CRT generator; without a table, only
  // the CRT generator is seeded.
  if (g_pManageRandom) g_pManageRandom->Seed(static_cast<DWORD>(vq::Rand()));

  if (FAILED(replay->StartRecording(0))) {
    Silent("バトル：デバイス依存オブジェクトの初期化：リプレイ管理用クラス初期化に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

void CMainApp::FillBattleInfo() {
  std::int32_t* w = battleInfo.word;
  std::fill(w, w + kBattleInfoWords, 0);
  const RosterLimits& roster = Roster();
  for (int side = 0; side < 2; ++side) {
    // The records may hold anything: each value is brought into what the
    // select screen can offer before it names a character or a picture.
    std::int32_t character = records.word[kRecordLastCharacter + side];
    // For example, on side 1 a stored character of -1 becomes 1, a variant of 2 becomes 0, and a
    // colour above the corrected character's highestColour becomes 0. The character is corrected
    // first, so the colour lookup's index lies inside the roster.
    if (character < 0 || character >= roster.selectableCount) character = side;
    std::int32_t variant = records.word[kRecordLastVariant + side];
    if (variant != 0 && variant != 1) variant = 0;
    std::int32_t colour = records.word[kRecordLastColour + side];
    if (colour < 0 || colour > roster.highestColour[character]) colour = 0;
    w[kInfoCharacter + side] = character;
    w[kInfoVariant + side] = variant;
    w[kInfoColour + side] = colour;
  }
  w[kInfoRounds] = settings.word[kConfigRounds];
  w[kInfoLevel] = settings.word[kConfigLevel];
  w[kInfoEffectFlags] = settings.word[kConfigEffectFlags];
  w[kInfoLife] = settings.word[kConfigLife];
  w[kInfoSpeed] = settings.word[kConfigSpeed];
  w[kInfoStage] = RememberedStage(records);
  w[kInfoReplayState] = kReplayRecord;
}

HRESULT CMainApp::RestoreDeviceObjects() {
  Progress("リストア\n");
  if (!environment) return S_OK;
  CManageD3D& e = *environment;
  // The saved render states come back first. Then the filter, address, operation and alpha-test
  // values that InitDeviceObjects also sets are applied again.
  e.RestoreRenderState(D3DRS_CULLMODE);
  e.RestoreRenderState(D3DRS_ZWRITEENABLE);
  e.RestoreRenderState(D3DRS_ZENABLE);
  if (CManageTexture* textures = e.GetTextureManager()) {
    textures->SetTexture(0, 0);
    textures->RestoreTextures();
  }
  e.RestoreRenderState(D3DRS_ALPHAREF);
  e.RestoreRenderState(D3DRS_ALPHAFUNC);
  e.RestoreRenderState(D3DRS_ALPHATESTENABLE);
  e.RestoreRenderState(D3DRS_SOFTWAREVERTEXPROCESSING);
  e.RestoreRenderState(D3DRS_EDGEANTIALIAS);
  e.RestoreBlendMode();
  e.RestoreRenderState(D3DRS_LIGHTING);
  ApplyFilter(false);
  e.SetTextureStageState(1, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  e.SetTextureStageState(1, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  for (DWORD stage = 0; stage < 2; ++stage) {
    e.SetTextureStageState(stage, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    e.SetTextureStageState(stage, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
  }
  e.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  e.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  e.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  e.SetRenderState(D3DRS_ALPHAREF, 0x40);
  e.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  e.SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  e.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  e.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  device->ShowCursor(FALSE);
  if (FAILED(e.RestoreTransforms())) return E_FAIL;
  if (mode && modeNumber == kModeBattle && FAILED(mode->Restore())) {
    Silent("メイン：リストア：バトルのリストアに失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CMainApp::FrameInput() {
  if (FAILED(input->Update(InputElapsedMs(drawRate)))) {
    Silent("メイン：フレームシフト：入力管理クラスの更新に失敗しました。\n");
    return E_FAIL;
  }
  if (g_pNetBattle) {
    // This side sends its own input word 0 and its random table position (0 without a table) and
    // receives the peer's.
    const DWORD index = g_pManageRandom ? g_pManageRandom->position : 0;
    if (FAILED(g_pNetBattle->ExchangeInput(input->GetInputWord(0), index))) return E_FAIL;
    // The server's local player is player 0, the client's player 1, on both
    // machines; the client follows the server's random position.
    const WORD own = input->GetInputWord(0);
    const WORD peer = g_pNetBattle->PeerInput();
    if (g_pNetBattle->Side() == kNetServer) {
      input->SetInputWord(0, own);
      input->SetInputWord(1, peer);
    } else {
      input->SetInputWord(0, peer);
      input->SetInputWord(1, own);
      // The client's position is replaced before the seed below is derived, so both sides derive
      // it from the same position.
      if (g_pManageRandom) g_pManageRandom->position = g_pNetBattle->PeerRandomIndex(g_pManageRandom->count);
    }
    // The runtime generator decides in battle too (the battle's seed, some
    // moves' chances), and each side seeded it from its own clock: both
    // take it from the shared random position and the frame's number, so
    // that the two games stay one game and record the same replay.
    ++netFrames;
    // netFrames is raised before use, so the first exchanged frame seeds with position x
    // 2654435761 + 1 in wrapping unsigned arithmetic; at position 0, that seed is 1.
    const DWORD position = g_pManageRandom ? g_pManageRandom->position : 0;
    vq::SRand(position * 2654435761u + netFrames);
  }
  // The windowed word follows the frame on every drawn frame, so a later SaveConfig writes the
  // display state last in use.
  settings.word[kConfigWindowed] = windowed;
  // F4 switches the display once per press, and only from the game's window.
  if (f4.Pressed(vq::IsKeyDownInWindow(window, VK_F4))) PostMessageA(window, WM_SIZE, SIZE_MAXIMIZED, 0);
  return S_OK;
}

HRESULT CMainApp::Update() {
  if (!input) return E_FAIL;
  // Input and the network exchange run only on logic step 0, so all logic steps of one drawn frame
  // share one input reading.
  if (logicStepIndex == 0 && FAILED(FrameInput())) return E_FAIL;

  // The play clock advances on every logic step, even with no mode, and adds a second to the
  // play-time record each time it wraps.
  if (playClock.Step()) CountUp(records.word[kRecordPlayTime]);

  if (!mode) return S_OK;
  // A failure is logged with the mode's row text, or with a general text when the mode number has
  // no row in the factory.
  const HRESULT result = mode->FrameShift(input);
  if (FAILED(result)) {
    const ModeFactoryRow* row = factory.Find(modeNumber);
    Silent(row ? row->stepFailureText : "メイン：フレームシフト：フレームシフトに失敗しました。\n");
    return E_FAIL;
  }
  if (result == 1) return NextMode(modeNumber);
  return S_OK;
}

HRESULT CMainApp::Draw() {
  // Without a mode, the target, depth and stencil are cleared to opaque black. The FPS and the
  // battle menu are drawn only in battle mode, after the mode itself.
  device->BeginScene();
  if (mode) {
    const ModeFactoryRow* row = factory.Find(modeNumber);
    if (FAILED(mode->Draw())) {
      Silent(row ? row->drawFailureText : "メイン：描画：描画に失敗しました。\n");
      return E_FAIL;
    }
    if (modeNumber == kModeBattle) {
      if (FAILED(mode->DrawFps(fps))) {
        Silent("メイン：描画：FPSの描画に失敗しました。\n");
        return E_FAIL;
      }
      if (FAILED(mode->DrawMenu())) {
        Silent("メイン：描画：バトルメニューの描画に失敗しました。\n");
        return E_FAIL;
      }
    }
  } else {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000u, 1.0f, 0);
  }
  device->EndScene();
  return S_OK;
}

void CMainApp::DeleteMode() { DeleteAndClear(mode); }

HRESULT CMainApp::DeleteDeviceObjects() {
  // The replay and the mode go first and the input manager last; each pointer is left null, so a
  // second call frees nothing.
  DeleteAndClear(replay);
  DeleteMode();
  DeleteAndClear(gameSystem);
  DeleteAndClear(environment);
  DeleteAndClear(music);
  // The global sound bank pointer is cleared only when it refers to this bank, and before that
  // bank is deleted.
  if (soundBank && g_pSoundBank == soundBank) g_pSoundBank = nullptr;
  DeleteAndClear(soundBank);
  DeleteAndClear(input);
  return S_OK;
}

HRESULT CMainApp::AppTerm() {
  // The network link is closed before it is deleted. The random table and file reader globals are
  // then freed and nulled, so checks such as FrameInput's see them gone.
  if (g_pNetBattle) {
    g_pNetBattle->Close();
    DeleteAndClear(g_pNetBattle);
  }
  DeleteAndClear(g_pManageRandom);
  DeleteAndClear(g_pExtFile);
  return S_OK;
}

int CMainApp::RandomNext() { return g_pManageRandom ? static_cast<int>(g_pManageRandom->Next()) : 0; }

}  // namespace vq3
