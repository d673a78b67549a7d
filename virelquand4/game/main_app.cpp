#include "virelquand4/game/main_app.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/win/winuser.h"
#include "virelquand4/engine/log.h"
#include "virelquand4/engine/manage_d3d.h"
#include "virelquand4/game/app_keys.h"
#include "virelquand4/game/game_version.h"
#include "virelquand4/game/manage_net.h"
#include "virelquand4/game/manage_sound.h"
#include "virelquand4/game/manage_system.h"
#include "virelquand4/game/mode_base.h"
#include "virelquand4/game/mode_title_menu.h"
#include "virelquand4/game/record_file.h"

namespace {

void Silent(const char* text) { WriteLog(0, 1, text); }

// The numbers of the transition table that name a mode.
bool IsTableMode(int m) { return (m >= kModeTitleMenu && m <= kModeRecord) || m == kModeNetBattle; }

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
  if (FAILED(LoadConfigFile(settings, display))) return E_FAIL;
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

bool CMainApp::IsModeBuilt(int m) { return m == kModeTitleMenu; }

HRESULT CMainApp::NextMode(int finished) {
  if (!system) return E_FAIL;
  if (system->netBattle && !(system->net && system->net->battleActive)) {
    system->netBattle = 0;
    delete mode;
    mode = nullptr;
    return ChangeMode(kModeTitleMenu);
  }

  int m = 0;
  if (finished == kModeTitleMenu && mode) {
    const auto* menu = static_cast<const CModeTitleMenu*>(mode);
    CManageSystem& sys = *system;
    sys.gameType = menu->GetItem();
    sys.demo = 0;
    sys.chooserSide = menu->GetResult();
    if (menu->GetResult() == CModeTitleMenu::kDemoResult) {
      sys.demo = 1;
      sys.gameType = 5;
      sys.chooserSide = 0;
      m = kModeBattleReady;
    } else {
      const int c = sys.chooserSide & 1;
      const int o = 1 - c;
      switch (sys.gameType) {
        case 0:
          sys.sides[c].controller = 0;
          sys.sides[o].controller = 2;
          m = kModeCharacterSelect;
          break;
        case 1:
        case 4:
        case 5:
          sys.sides[c].controller = 0;
          sys.sides[o].controller = 1;
          m = kModeCharacterSelect;
          break;
        case 2:
          sys.sides[0].controller = 0;
          sys.sides[1].controller = 0;
          m = kModeCharacterSelect;
          break;
        case 3:
          sys.sides[0].controller = 0;
          sys.sides[1].controller = 0;
          m = kModeNetBattle;
          break;
        case 6:
          m = kModeOption;
          break;
        case 7:
          m = kModeRecord;
          break;
        default:
          PostMessageA(window, WM_CLOSE, 0, 0);
          m = kModeClose;
          break;
      }
    }
  }

  if (IsTableMode(m) && !IsModeBuilt(m)) {
    char text[128];
    std::snprintf(text, sizeof text, "・モード %d はまだありません：タイトルメニューに戻ります\n", m);
    WriteLog(0, 0, text);
    m = kModeTitleMenu;
  }

  delete mode;
  mode = nullptr;
  return ChangeMode(m);
}

HRESULT CMainApp::ChangeMode(int m) {
  if (!system) return E_FAIL;
  CModeBase* built = nullptr;
  const char* failure = nullptr;
  switch (m) {
    case kModeTitleMenu:
      system->netBattle = 0;
      if (system->net && FAILED(system->net->StopSync())) return E_FAIL;
      if (system->sound && (FAILED(system->sound->StopBgm()) || FAILED(system->sound->RemoveVoices()))) return E_FAIL;
      system->courseStage = 0;
      built = new (std::nothrow) CModeTitleMenu;
      failure = "メイン：モード移行：タイトルメニュークラスの初期化に失敗\n";
      break;
    default:
      // No mode of that number: the program closes.
      PostMessageA(window, WM_CLOSE, 0, 0);
      modeNumber = m;
      return S_OK;
  }
  if (!built || FAILED(built->Init(env, system))) {
    delete built;
    Silent(failure);
    return E_FAIL;
  }
  mode = built;
  modeNumber = m;
  return S_OK;
}
