// Runs the game program headless on a copy of the demo data, driven by an
// input script, and checks what a player would see: it starts, shows the
// title picture and the menu, quits cleanly and leaves its files behind.
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "tests/fixtures/dat1_writer.h"
#include "tests/fixtures/record_writer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct RunResult {
  bool exited = false;  // false: killed (after the time limit or on request), or not started
  bool drew = false;    // the screenshot was written
  int status = -1;
  std::string log;      // everything the program wrote to stderr
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A UDP port on the loopback interface that is free now, inside the range
// the game accepts.
int FreePort() {
  for (int port = 20000 + static_cast<int>(::getpid() % 10000); port < 49000; port += 7) {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return 9999;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    if (ok) return port;
  }
  return 9999;
}

class SmokeRunTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vq_smoke_XXXXXX";
    const char* made = ::mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    dir_ = made;
    for (const auto& entry : fs::directory_iterator(VQ_DEMO_DATA_DIR)) fs::copy(entry.path(), dir_ / entry.path().filename());
    // The game writes its settings when there are none.
    fs::remove(dir_ / "config.dat");
    std::ofstream(dir_ / "net.txt") << "NAME=smoke\nPORT=" << FreePort() << "\nCOMMENT=smoke run\nBOOST=0\n";
  }
  void TearDown() override {
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(dir_, ec);
  }

  // Starts the game in the folder with the script and waits at most `limit`
  // for its end; `stopAfterShot` ends it once the screenshot is written.
  RunResult Run(const std::string& script, int screenshotFrame, std::chrono::seconds limit = std::chrono::seconds(60),
                bool stopAfterShot = false) {
    RunResult result;
    std::ofstream(dir_ / "script.txt") << script;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    // The program is built like the tests, sanitizers included; options the
    // caller set win.
    const char* sanitizerDefaults[] = {
        "ASAN_OPTIONS=fast_unwind_on_malloc=1",
        "LSAN_OPTIONS=suppressions=" VQ_LSAN_SUPPRESSIONS ":print_suppressions=0",
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1",
    };
    for (const char* option : sanitizerDefaults) {
      const std::string name(option, std::strchr(option, '=') - option);
      if (!std::getenv(name.c_str())) env.emplace_back(option);
    }
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("VQ_NO_MESSAGEBOX=1");
    env.push_back("VQ_LOG=1");
    env.push_back("VQ_INPUT_SCRIPT=" + (dir_ / "script.txt").string());
    env.push_back("VQ_SCREENSHOT=" + (dir_ / "shot.png").string());
    env.push_back("VQ_SCREENSHOT_FRAME=" + std::to_string(screenshotFrame));
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);

    const std::string logPath = (dir_ / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    std::string program = VQ_GAME_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;

    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (true) {
      pid_t done = ::waitpid(pid, &status, WNOHANG);
      if (done == pid) {
        result.exited = WIFEXITED(status);
        result.status = result.exited ? WEXITSTATUS(status) : -1;
        break;
      }
      if (std::chrono::steady_clock::now() > deadline || (stopAfterShot && fs::exists(dir_ / "shot.png"))) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    result.drew = fs::exists(dir_ / "shot.png");
    result.log = ReadText(logPath);
    return result;
  }

  fs::path dir_;
};

// An RGBA picture and its scale from the 800 x 600 logical screen.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* At(double lx, double ly) const {
    int x = static_cast<int>(lx * width / 800.0);
    int y = static_cast<int>(ly * height / 600.0);
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
  // Pixels in a logical rectangle for which the test holds.
  template <typename Test>
  int Count(double x0, double y0, double x1, double y1, Test test) const {
    int n = 0;
    for (double y = y0; y < y1; y += 600.0 / height)
      for (double x = x0; x < x1; x += 800.0 / width)
        if (test(At(x, y))) ++n;
    return n;
  }
};

bool LoadPicture(const fs::path& path, Picture& out) {
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
  if (!data) return false;
  out.rgba.assign(data, data + static_cast<std::size_t>(out.width) * out.height * 4);
  stbi_image_free(data);
  return true;
}

// Menu open (button 1 of player 0), the wheel up to the last item (quit),
// then decide; the fade-out and the close follow.
constexpr const char* kQuitByKeyboard =
    "40\n"
    "4 key Z\n"
    "30\n"
    "4 key Y\n"
    "20\n"
    "4 key Z\n"
    "120\n";

TEST_F(SmokeRunTest, TitleMenuShowsAndQuits) {
  RunResult run = Run(kQuitByKeyboard, 60);
  ASSERT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_NE(run.log.find("アプリケーションを開始します"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("・全体管理クラスを初期化"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("・アプリケーションの終了処理"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("アプリケーションを終了しました"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("[Error]"), std::string::npos) << run.log;

  const std::string config = ReadText(dir_ / "config.dat");
  EXPECT_EQ(config.size(), 212u);
  EXPECT_EQ(config.substr(0, 4), "cfg_");
  const std::string record = ReadText(dir_ / "record.dat");
  EXPECT_EQ(record.size(), 3164u);
  EXPECT_EQ(record.substr(0, 4), "rcd_");

  // Frame 60: the menu is open on its first item.
  Picture shot;
  ASSERT_TRUE(LoadPicture(dir_ / "shot.png", shot)) << "no screenshot";
  // The title picture: its night-blue sky in the top-left corner...
  const unsigned char* sky = shot.At(50, 50);
  EXPECT_GT(sky[2], 70);
  EXPECT_LT(sky[0], 70);
  EXPECT_LT(sky[1], 70);
  // ...and the gold title text in the middle.
  const int gold = shot.Count(200, 180, 600, 250, [](const unsigned char* p) {
    return p[0] > 200 && p[1] > 170 && p[2] < 190;
  });
  EXPECT_GT(gold, 500);
  // The label of the current item: white text right of the wheel.
  const int label = shot.Count(520, 449, 790, 472, [](const unsigned char* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  });
  EXPECT_GT(label, 100);
  // The wheel's current row.
  const int row = shot.Count(300, 446, 500, 474, [](const unsigned char* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  });
  EXPECT_GT(row, 50);
}

TEST_F(SmokeRunTest, DamagedConfigIsReportedAndTheGameRuns) {
  const std::string damaged = "cfg_\x01\x02";
  std::ofstream(dir_ / "config.dat", std::ios::binary) << damaged;
  // The cleared settings assign no keys, so nothing can be chosen: the run
  // is ended here once the title menu has been drawn for a second.
  RunResult run = Run("200\n", 60, std::chrono::seconds(60), true);
  ASSERT_TRUE(run.drew) << run.log;
  EXPECT_NE(run.log.find("メイン：コンフィグの読み込み：コンフィグ情報が不正です。"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("・全体管理クラスを初期化"), std::string::npos) << run.log;
  EXPECT_EQ(ReadText(dir_ / "config.dat"), damaged) << "the player's file is not replaced";
  Picture shot;
  ASSERT_TRUE(LoadPicture(dir_ / "shot.png", shot));
  EXPECT_EQ(shot.width, 1024) << "the constructor's window size";
  EXPECT_GT(shot.At(50, 50)[2], 70) << "the title picture";
}

TEST_F(SmokeRunTest, MissingSoundArchiveIsReportedAndTheGameRuns) {
  fs::remove(dir_ / "vswav.dat");
  RunResult run = Run(kQuitByKeyboard, 60);
  ASSERT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_NE(run.log.find("拡張ファイルクラス：クラス生成：結合ファイルの読込に失敗しました。"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("アプリケーションを終了しました"), std::string::npos) << run.log;
  EXPECT_TRUE(run.drew);
}

TEST_F(SmokeRunTest, DamagedRecordIsReportedAndKept) {
  const std::vector<std::uint8_t> damaged =
      fixtures::RecordFileBytes(fixtures::DefaultRecordWords(), "bad_");
  ASSERT_TRUE(fixtures::WriteBytes((dir_ / "record.dat").string(), damaged));
  RunResult run = Run(kQuitByKeyboard, 1, std::chrono::seconds(30));
  ASSERT_TRUE(run.exited) << run.log;
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_NE(run.log.find("メイン：レコードの読み込み：レコード情報が不正です。"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("アプリケーションを終了しました"), std::string::npos) << run.log;
  const std::string kept = ReadText(dir_ / "record.dat");
  EXPECT_EQ(kept, std::string(damaged.begin(), damaged.end())) << "the records are not overwritten";
}

}  // namespace
