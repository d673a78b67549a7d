#include "virelquand4/game/app/main_app.h"

#include <cstdio>
#include <new>

#include "platform/win/winuser.h"

#include "common/core/log.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/game/app/app_keys.h"
#include "virelquand4/game/app/game_version.h"
#include "virelquand4/game/net/manage_net.h"
#include "virelquand4/game/system/manage_system.h"
#include "virelquand4/game/modes/mode_base.h"
#include "virelquand4/game/system/record_file.h"

namespace vq4 {

namespace {

void Silent(const char* text) { WriteLog(0, 1, text); }

}  // namespace

CMainApp::CMainApp()
    : system(nullptr),
      mode(nullptr),
      logicalWidth(800),
      logicalHeight(600),
      modeNumber(0),
      settings{},
      playClock(0.0) {
  char text[64];
  std::snprintf(text, sizeof text, "Virelquand ver.%s", kGameVersion);
  title = text;
  width = 1024;
  height = 768;
  colourDepth = 24;
  windowed = 1;
  allowSecondInstance = 0;
  runWhileInactive = 0;
}

CMainApp::~CMainApp() {
  delete mode;
  mode = nullptr;
  // Saves "record.dat".
  delete system;
  system = nullptr;
}

HRESULT CMainApp::LoadConfig() {
  DisplaySettings display{width, height, GetDrawRate(), colourDepth, windowed};
  if (FAILED(LoadConfigFile(settings, display))) {
    // The game stays usable: the default keys and volumes, with the display
    // it runs on now. Nothing is written until the options are left.
    SetDefaultConfig(settings);
    settings.word[kConfigWindowed] = windowed ? 1 : 0;
    settings.word[kConfigWidth] = width;
    settings.word[kConfigHeight] = height;
    settings.word[kConfigColourDepth] = colourDepth;
    settings.word[kConfigFrameRate] = static_cast<std::int32_t>(GetDrawRate());
    return E_FAIL;
  }
  width = display.width;
  height = display.height;
  SetDrawRate(display.drawRate);
  colourDepth = display.colourDepth;
  windowed = display.windowed;
  return S_OK;
}

HRESULT CMainApp::SaveConfig() { return SaveConfigFile(system ? system->settings : settings); }

HRESULT CMainApp::AppInit() {
  env->SetScreenSize(static_cast<float>(logicalWidth), static_cast<float>(logicalHeight));
  WriteLog(0, 0, "・全体管理クラスを初期化\n");
  system = new (std::nothrow) CManageSystem;
  if (!system || FAILED(system->Init(window, instance, &settings))) {
    WriteLog(1, 1, "CManageSystemオブジェクト作成に失敗しました\n");
    return E_FAIL;
  }
  if (FAILED(ChangeMode(kModeTitleMenu))) return E_FAIL;
  return S_OK;
}

void CMainApp::AdvancePlayClock() {
  playClock += kStepMilliseconds;
  if (playClock > 1000.0) {
    playClock -= 1000.0;
    if (system) CountUp(system->records.playTime);
  }
}

HRESULT CMainApp::Update() {
  if (!system) return E_FAIL;
  AdvancePlayClock();

  HRESULT result = system->FrameShift(16);
  if (FAILED(result)) {
    Silent("メイン：フレームシフト：全体管理クラスの更新に失敗しました。\n");
    return E_FAIL;
  }
  // The network battle lost its peer.
  if (result == 1 && FAILED(NextMode(modeNumber))) return E_FAIL;

  if (mode) {
    result = mode->FrameShift();
    if (FAILED(result)) {
      Silent("メイン：フレームシフト：フレームシフトに失敗しました。\n");
      return E_FAIL;
    }
    if (result == 1 && FAILED(NextMode(modeNumber))) return E_FAIL;
  }

  // Every step while F4 is down asks for the display switch; the frame
  // ignores requests while a switch runs.
  if (IsKeyDownInWindow(window, VK_F4)) PostMessageA(window, WM_SIZE, SIZE_MAXIMIZED, 0);
  // The peer waits for this side's input every step: a network battle goes
  // on while the window is in the background, or the peer would give up.
  runWhileInactive = system->net && system->net->battleActive ? 1 : 0;
  return S_OK;
}

HRESULT CMainApp::Draw() {
  IDirect3DDevice9* device = GetDevice();
  if (!device) return E_FAIL;
  device->BeginScene();
  if (mode && FAILED(mode->Draw())) {
    Silent("メイン：描画：描画に失敗しました。\n");
    return E_FAIL;
  }
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
  return S_OK;
}

}  // namespace vq4
