/*
 * Runs the game from start to exit. Settings and records load first, then the 1 ms timer period is
 * set, an optional network battle chosen by the command line is started, the archive reader and
 * random table are made as process globals, and finally the application window and its loop run.
 * Every failure after the timer period goes through one path that closes and frees whichever
 * globals exist and restores the period.
 */
#include "virelquand/game/app/win_main.h"

#include <new>

#include "common/core/log.h"
#include "common/files/ext_file.h"
#include "common/files/manage_random.h"
#include "platform/core/mmtime.h"
#include "virelquand/game/app/main_app.h"
#include "virelquand/game/app/start_hooks.h"
#include "virelquand/game/net/net_messages.h"

using namespace vq3;

namespace {

void Silent(const char* text) { WriteLog(0, 1, text); }

// What start-up made before it failed, given back before the -1.
void ReleaseProcessObjects() {
  // The network battle is closed before it is deleted, and each global is set back to null, so
  // later code sees no stale objects.
  if (g_pNetBattle) {
    g_pNetBattle->Close();
    delete g_pNetBattle;
    g_pNetBattle = nullptr;
  }
  delete g_pManageRandom;
  g_pManageRandom = nullptr;
  delete g_pExtFile;
  g_pExtFile = nullptr;
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  const StartHooks& hooks = GameStartHooks();
  CMainApp app;
  app.SetCodePoints(hooks.codePoints);
  if (FAILED(app.LoadConfig())) {
    Silent("メイン：コンフィグファイルの読み込みに失敗\n");
    return -1;
  }
  if (FAILED(app.LoadRecord())) {
    Silent("メイン：レコードファイルの読み込みに失敗\n");
    return -1;
  }
  // The period is raised only after both files load, so those two early returns need no
  // timeEndPeriod.
  timeBeginPeriod(1);
  auto fail = [] {
    ReleaseProcessObjects();
    timeEndPeriod(1);
    return -1;
  };

  // The whole command line, byte for byte: anything else plays locally.
  const int side = NetBattleSide(commandLine);
  if (side != kNetNone) {
    // Without a starter hook, a network command word fails start-up just as a failed connection
    // does.
    g_pNetBattle = hooks.startNetBattle ? hooks.startNetBattle(side, &app.GetSettings(), &app.GetRecords()) : nullptr;
    if (!g_pNetBattle) {
      Silent("メイン：ネット対戦の初期化に失敗\n");
      return fail();
    }
    // The set-up may have changed the frame rate.
    app.ApplyFrameRate();
  }

  g_pExtFile = new (std::nothrow) CExtFile;
  if (!g_pExtFile) return fail();
  // The four archives are added in this order; the first failure stops start-up without a log line
  // of its own.
  for (const char* archive : {"vsobj2.dat", "vsdat.dat", "vsobj.dat", "vswav.dat"})
    if (FAILED(g_pExtFile->AddArchive(archive))) return fail();

  g_pManageRandom = new (std::nothrow) CManageRandom;
  if (!g_pManageRandom || FAILED(g_pManageRandom->Load())) {
    Silent("メイン：乱数管理クラスの生成に失敗\n");
    return fail();
  }
  // The random table reports its advances and seeds through the controller's code points.
  g_pManageRandom->advanceHook = hooks.codePoints.randomAdvance;
  g_pManageRandom->seedHook = hooks.codePoints.randomSeed;

  if (FAILED(app.Create(instance))) {
    Silent("メイン：アプリケーションの初期化に失敗\n");
    return fail();
  }
  app.Run();

  // A normal run restores the period and frees the globals in the same order the failure path
  // uses.
  timeEndPeriod(1);
  ReleaseProcessObjects();
  return 0;
}
