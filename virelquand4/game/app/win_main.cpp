#include "virelquand4/game/app/win_main.h"

#include <new>

#include "platform/core/mmtime.h"
#include "common/files/ext_file.h"
#include "common/core/log.h"
#include "common/files/manage_random.h"
#include "virelquand4/game/app/main_app.h"

using namespace vq4;

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
  timeBeginPeriod(1);
  // Destroyed last, when the routine returns: the current mode, the game
  // system manager (which saves "record.dat"), then the Direct3D environment.
  CMainApp app;
  WriteLog(0, 0, "アプリケーションを開始します\n");

  // A missing archive is reported by the reader; the game runs with what it finds.
  g_pExtFile = new CExtFile;
  g_pExtFile->AddArchive("vsobj.dat");
  g_pExtFile->AddArchive("vsdat.dat");
  g_pExtFile->AddArchive("vswav.dat");

  g_pManageRandom = new CManageRandom;
  if (FAILED(g_pManageRandom->Load())) {
    WriteLog(0, 1, "メイン：乱数管理クラスの生成に失敗\n");
    delete g_pManageRandom;
    g_pManageRandom = nullptr;
    delete g_pExtFile;
    g_pExtFile = nullptr;
    timeEndPeriod(1);
    return -1;
  }

  // Without a readable "config.dat" the game runs with the constructor defaults.
  app.LoadConfig();
  app.Execute(instance);

  delete g_pExtFile;
  g_pExtFile = nullptr;
  delete g_pManageRandom;
  g_pManageRandom = nullptr;
  WriteLog(0, 0, "アプリケーションを終了しました\n");
  timeEndPeriod(1);
  return 0;
}
