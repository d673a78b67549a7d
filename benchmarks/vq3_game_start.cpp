/*
 * Runs the game in this process on a scratch copy of its demo data. ScratchDemoData copies the
 * data and changes into the copy in its constructor, and undoes both in its destructor, so it must
 * outlive the run. RunAsEntryStartsIt creates the global archive set and random table, runs the
 * application, then deletes both.
 */
#include "vq3_game_start.h"

#include <stdlib.h>

#include <string>
#include <system_error>

#include "common/files/ext_file.h"
#include "common/files/manage_random.h"
#include "platform/core/mmtime.h"

namespace vq3bench {

namespace fs = std::filesystem;

ScratchDemoData::ScratchDemoData(const char* demoDataDir, const char* prefix) {
  std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
  // mkdtemp fills in the XXXXXX in place; on failure dir_ stays empty, so ok() is false and the
  // destructor does nothing.
  if (!::mkdtemp(pattern.data())) return;
  dir_ = pattern;
  std::error_code ec;
  // The error_code overloads throw nothing; an entry that fails to copy is left out.
  for (const auto& entry : fs::directory_iterator(demoDataDir, ec))
    fs::copy(entry.path(), dir_ / entry.path().filename(), fs::copy_options::recursive, ec);
  previous_ = fs::current_path();
  fs::current_path(dir_);
}

ScratchDemoData::~ScratchDemoData() {
  if (dir_.empty()) return;
  fs::current_path(previous_);
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

const char* RunAsEntryStartsIt(vq3::CMainApp& app) {
  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(0x400000);
  if (FAILED(app.LoadConfig()) || FAILED(app.LoadRecord())) return "settings or records not readable";
  const char* error = nullptr;
  // Asks for 1 ms timer resolution; the matching timeEndPeriod is reached on every path below.
  timeBeginPeriod(1);
  // The application's termination deletes both, as the entry routine leaves
  // them to it; what is left after a failed start goes here.
  g_pExtFile = new CExtFile;
  for (const char* name : {"vsobj2.dat", "vsdat.dat", "vsobj.dat", "vswav.dat"}) g_pExtFile->AddArchive(name);
  g_pManageRandom = new CManageRandom;
  if (FAILED(g_pManageRandom->Load())) {
    error = "no random table (demo data missing?)";
  } else if (FAILED(app.Create(instance))) {
    error = "the game did not start";
  } else {
    app.Run();
  }
  // Every path after the settings load ends here, whether the random table failed, Create failed
  // or Run returned.
  delete g_pManageRandom;
  g_pManageRandom = nullptr;
  delete g_pExtFile;
  g_pExtFile = nullptr;
  timeEndPeriod(1);
  return error;
}

}  // namespace vq3bench
