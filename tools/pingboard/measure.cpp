/*
 * Runs the echo passes on a worker thread and hands row figures to the window's thread through a
 * locked queue. Mythread's mutex guards both the abandoned flag and the queue, and its condition
 * variable cuts a step's pause short when Abandon is called. MeasureSession keeps one current
 * worker and a list of abandoned ones; Start moves the current one to that list, and Reap drops
 * those whose thread has finished, which joins them in the destructor.
 */
#include "tools/pingboard/measure.h"

#include <algorithm>
#include <chrono>

#include "tools/pingboard/echo.h"

namespace pingboard {

bool BoardPing(const std::string& host, DWORD& roundTrip) {
  return PingHost(host.c_str(), nullptr, &roundTrip, kBoardTimeToLive, kBoardTimeoutMs, kBoardDataSize) == 1;
}

Mythread::Mythread(MeasurePlan plan, Pinger pinger, RowWake wake)
    : plan_(std::move(plan)), pinger_(std::move(pinger)), wake_(std::move(wake)) {
  // Passes are held to 1..kMaxPasses, so a plan asking for 0 still runs one pass.
  plan_.passes = std::clamp(plan_.passes, 1, kMaxPasses);
}

Mythread::~Mythread() {
  // Abandon before Join so a worker in its pause wakes at once; an echo under way still runs to
  // its end.
  Abandon();
  Join();
}

void Mythread::Start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] {
    Execute();
    // Set after Execute returns on any path, so Finished tells Reap that joining will not wait on
    // a running pass.
    finished_.store(true);
  });
}

void Mythread::Abandon() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    abandoned_ = true;
  }
  abandon_.notify_all();
}

void Mythread::Join() {
  if (thread_.joinable()) thread_.join();
}

std::vector<RowReport> Mythread::TakeReports() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<RowReport> out(reports_.begin(), reports_.end());
  reports_.clear();
  return out;
}

bool Mythread::Abandoned() {
  std::lock_guard<std::mutex> lock(mutex_);
  return abandoned_;
}

bool Mythread::Pause(DWORD milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate form ends the wait correctly even when Abandon notified before the wait began,
  // or on a spurious wake.
  abandon_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return abandoned_; });
  return !abandoned_;
}

void Mythread::Execute() {
  std::array<RowTally, kRows> tallies{};
  for (int pass = 1; pass <= plan_.passes; ++pass) {
    for (int row = 1; row <= kRows; ++row) {
      if (Abandoned()) return;
      const std::string& host = plan_.hosts[row - 1];
      DWORD roundTrip = 0;
      // An empty host, a missing pinger or an unanswered echo adds nothing to the tally, but the
      // row is still reported for this pass.
      if (!host.empty() && pinger_ && pinger_(host, roundTrip)) tallies[row - 1].Add(roundTrip);
      RowReport report{row, MakeRow(tallies[row - 1], pass)};
      if (!Pause(plan_.stepPauseMs)) return;
      {
        // Queued under the lock, so that nothing is queued once Abandon has returned.
        std::lock_guard<std::mutex> lock(mutex_);
        if (abandoned_) return;
        reports_.push_back(report);
      }
      // Called outside the lock, so the wake can post or call back without holding up TakeReports.
      if (wake_) wake_(report.figures.rating, row);
    }
  }
}

MeasureSession::MeasureSession(Pinger pinger, DWORD stepPauseMs)
    : pinger_(std::move(pinger)), stepPauseMs_(stepPauseMs) {}

MeasureSession::~MeasureSession() {
  if (current_) current_->Abandon();
  // Every worker is abandoned before any is destroyed, so they all stop together; each destructor
  // then joins its own thread.
  for (auto& worker : abandoned_) worker->Abandon();
  current_.reset();
  abandoned_.clear();
}

void MeasureSession::Start(const HostRow& hosts, int passes, RowWake wake) {
  // The grid is emptied before the new worker starts, and Drain reads only the current worker, so
  // rows queued by the abandoned one never reach the grid.
  grid_.ClearMeasures();
  if (current_) {
    current_->Abandon();
    abandoned_.push_back(std::move(current_));
  }
  Reap();
  MeasurePlan plan;
  plan.hosts = hosts;
  plan.passes = passes;
  plan.stepPauseMs = stepPauseMs_;
  current_ = std::make_unique<Mythread>(std::move(plan), pinger_, std::move(wake));
  current_->Start();
}

int MeasureSession::Drain() {
  if (!current_) return 0;
  const std::vector<RowReport> reports = current_->TakeReports();
  for (const RowReport& report : reports) grid_.SetRow(report.row, report.figures);
  return static_cast<int>(reports.size());
}

void MeasureSession::Reap() {
  std::erase_if(abandoned_, [](const std::unique_ptr<Mythread>& worker) { return worker->Finished(); });
}

}  // namespace pingboard
