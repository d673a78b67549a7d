#pragma once
// The measuring: a worker thread (Mythread) echoes each row's host pass after
// pass and queues each row's figures; the window's thread takes them from the
// queue into the grid (MeasureSession), so that only that thread touches the
// grid. A new start abandons the running worker: it stops at its next step
// and its results are never shown.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/pingboard/board.h"
#include "tools/pingboard/host_table.h"

namespace pingboard {

// One echo to a host: true, and its round trip in milliseconds, when answered.
using Pinger = std::function<bool(const std::string& host, DWORD& roundTrip)>;
// The board's echo: PingHost with time to live 30, 90 bytes of data, 2000 ms.
bool BoardPing(const std::string& host, DWORD& roundTrip);

// Told on the worker's thread after a row's figures were queued.
using RowWake = std::function<void(Rating rating, int row)>;

inline constexpr DWORD kStepPauseMs = 300;

struct MeasurePlan {
  HostRow hosts;  // an empty host is never asked: its row shows no answer
  int passes = 10;
  DWORD stepPauseMs = kStepPauseMs;  // between an echo and its row shown
};

struct RowReport {
  int row = 0;  // 1 to 17
  RowFigures figures;
};

class Mythread {
 public:
  Mythread(MeasurePlan plan, Pinger pinger, RowWake wake);
  // Abandons the worker and waits for its end.
  ~Mythread();
  Mythread(const Mythread&) = delete;
  Mythread& operator=(const Mythread&) = delete;

  void Start();
  // Stops the worker at its next step (an echo under way ends first); from
  // now on it queues nothing (a wake already under way may still come).
  void Abandon();
  bool Finished() const { return finished_.load(); }
  void Join();
  // The rows queued since the last call, oldest first.
  std::vector<RowReport> TakeReports();

 private:
  void Execute();
  // Waits, or less when abandoned meanwhile; false when abandoned.
  bool Pause(DWORD milliseconds);
  bool Abandoned();

  MeasurePlan plan_;
  Pinger pinger_;
  RowWake wake_;
  std::mutex mutex_;
  std::condition_variable abandon_;
  bool abandoned_ = false;
  std::deque<RowReport> reports_;
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

// The grid and its workers, used from the window's thread alone.
class MeasureSession {
 public:
  explicit MeasureSession(Pinger pinger = BoardPing, DWORD stepPauseMs = kStepPauseMs);
  // Abandons every worker and waits for their ends (an echo under way ends first).
  ~MeasureSession();

  const BoardGrid& grid() const { return grid_; }
  BoardGrid& grid() { return grid_; }
  // Empties the measures, abandons the running worker and starts a new one
  // over `passes` (1 to 20) passes.
  void Start(const HostRow& hosts, int passes, RowWake wake);
  // Takes the running worker's queued rows into the grid; how many.
  int Drain();
  // Waits for the abandoned workers that have ended.
  void Reap();
  bool Running() const { return current_ && !current_->Finished(); }
  std::size_t Abandoned() const { return abandoned_.size(); }

 private:
  Pinger pinger_;
  DWORD stepPauseMs_;
  BoardGrid grid_;
  std::unique_ptr<Mythread> current_;
  std::vector<std::unique_ptr<Mythread>> abandoned_;
};

}  // namespace pingboard
