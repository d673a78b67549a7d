#pragma once
// The earlier edition run in process as its entry routine starts it, on a
// scratch copy of its demo data, for the benchmarks that measure the whole
// game (its frame pacing, its memory over a long run).
#include <filesystem>

#include "virelquand/game/app/main_app.h"

namespace vq3bench {

// Copies the demo data into a scratch folder and works there until it is
// destroyed, which goes back to the former folder and removes the copy.
class ScratchDemoData {
 public:
  ScratchDemoData(const char* demoDataDir, const char* prefix);
  ~ScratchDemoData();
  ScratchDemoData(const ScratchDemoData&) = delete;
  ScratchDemoData& operator=(const ScratchDemoData&) = delete;
  bool ok() const { return !dir_.empty(); }

 private:
  std::filesystem::path dir_, previous_;
};

// Reads the settings and records, opens the archives and the random table,
// creates the application and runs it until it closes; leaves the archives
// and the table deleted again. Returns nullptr after a run, otherwise why
// the game did not run.
const char* RunAsEntryStartsIt(vq3::CMainApp& app);

}  // namespace vq3bench
