// The title menu of virelquand4 on the demo data, headless:
// - TitleMenuFrame: one logic step and one drawn frame of the menu (input
//   read, step, draw, present), in this process; first the CPU time of the
//   game's thread, then of every thread (the software rasteriser's included).
// - StartToFirstFrame: the game program started in a copy of the demo data,
//   timed from the start to the first presented frame (its screenshot, which
//   takes its name only once written whole);
//   peak_rss_mb is the run's peak resident memory, cpu_s its CPU time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/messagebox.h"
#include "tests/support/free_ports.h"
#include "platform/d3d9/d3d9.h"
#include "platform/dinput/dik_codes.h"
#include "platform/dinput/focus.h"
#include "platform/dinput/scripted_input.h"
#include "platform/gl/gl_window.h"
#include "common/files/ext_file.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "common/input/manage_input.h"
#include "virelquand4/game/system/manage_system.h"
#include "virelquand4/game/modes/mode_title_menu.h"

using namespace vq4;

extern char** environ;

namespace {

namespace fs = std::filesystem;

const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(0x400000);

void TitleMenuFrame(benchmark::State& state) {
  platform::SetMessageBoxesEnabled(false);
  HWND window = platform::CreateGraphicsWindow(800, 600, "bench");
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  IDirect3DDevice9* device = nullptr;
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = 800;
  pp.BackBufferHeight = 600;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.BackBufferCount = 1;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.hDeviceWindow = window;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D16;
  pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  if (!window || !d3d ||
      FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                               &device))) {
    state.SkipWithError("no headless device");
    return;
  }
  {
    CExtFile archives;
    for (const char* name : {"vsobj.dat", "vsdat.dat", "vswav.dat"})
      archives.AddArchive((std::string(VQ_DEMO_DATA_DIR) + "/" + name).c_str());
    g_pExtFile = &archives;
    platform::ScriptedInput keys;
    platform::SetInputSource(&keys);
    platform::SetWindowFocus(window, true);

    auto* environment = new CManageD3D;
    environment->Create(device, 32, 0xFF00FF, 0, 800.0f, 600.0f);
    environment->SetScreenSize(800.0f, 600.0f);
    auto* system = new CManageSystem;
    system->input = new CManageInput;
    system->input->Create(window, kInstance, 0, 1);
    system->input->Update(0);
    auto* menu = new CModeTitleMenu;
    if (FAILED(menu->Init(environment, system))) {
      state.SkipWithError("the title menu did not start (demo data missing?)");
    } else {
      // Open the menu; then turn the wheel now and then, which also keeps
      // the idle demo away.
      long step = 0;
      auto oneFrame = [&]() {
        keys.ReleaseAll();
        if (step == 40 || (step > 100 && step % 90 == 0)) keys.SetKey(step == 40 ? DIK_Z : DIK_H, true);
        ++step;
        system->input->Update(16);
        menu->FrameShift();
        device->BeginScene();
        menu->Draw();
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
      };
      for (int i = 0; i < 60; ++i) oneFrame();
      for (auto _ : state) oneFrame();
      state.counters["phase"] = menu->GetPhase();
    }
    delete menu;
    delete system;
    delete environment;
    platform::SetWindowFocus(window, false);
    platform::SetInputSource(nullptr);
    g_pExtFile = nullptr;
  }
  device->Release();
  d3d->Release();
  platform::DestroyGraphicsWindow(window);
}
// The CPU time of the game's own thread, then of the whole process.
BENCHMARK(TitleMenuFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(TitleMenuFrame)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// Opens the menu, turns the wheel to quit and decides.
constexpr const char* kQuitScript = "40\n4 key Z\n30\n4 key Y\n20\n4 key Z\n120\n";

void StartToFirstFrame(benchmark::State& state) {
  char pattern[] = "/tmp/vq_bench_XXXXXX";
  const char* made = ::mkdtemp(pattern);
  if (!made) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const fs::path dir = made;
  for (const auto& entry : fs::directory_iterator(VQ_DEMO_DATA_DIR)) fs::copy(entry.path(), dir / entry.path().filename(), fs::copy_options::recursive);
  std::ofstream(dir / "script.txt") << kQuitScript;
  // A lobby port of its own: the demo data's may be taken by another game
  // running here.
  const std::vector<int> ports = vq::test::ClaimFreePorts(1);
  if (!ports.empty())
    std::ofstream(dir / "net.txt") << "NAME=bench\nPORT=" << ports.front() << "\nCOMMENT=start-up\nBOOST=0\n";

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("VQ_INPUT_SCRIPT=" + (dir / "script.txt").string());
  env.push_back("VQ_SCREENSHOT=" + (dir / "first.png").string());
  env.push_back("VQ_SCREENSHOT_FRAME=1");
  std::vector<char*> envp;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string program = VQ_GAME_PROGRAM;
  char* argv[] = {program.data(), nullptr};

  double peakMb = 0, cpuSeconds = 0;
  int runs = 0;
  for (auto _ : state) {
    fs::remove(dir / "first.png");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      state.SkipWithError("the game program did not start");
      break;
    }
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
      seen = fs::exists(dir / "first.png");
      if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const auto firstFrame = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(firstFrame - start).count());
    if (!seen) ::kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!seen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not draw or did not end cleanly");
      break;
    }
    peakMb = std::max(peakMb, usage.ru_maxrss / 1024.0);
    cpuSeconds += usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                  (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    ++runs;
  }
  if (runs > 0) {
    state.counters["peak_rss_mb"] = peakMb;
    state.counters["cpu_s"] = cpuSeconds / runs;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(StartToFirstFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
