// The measuring worker with a fake pinger: what the grid shows after whole
// runs, the rows it hands over pass by pass, and a new start abandoning a
// running worker, which stops at its next step and shows nothing more.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "tools/pingboard/measure.h"

namespace {

using namespace std::chrono_literals;
using pingboard::Rating;

// Waits until `done` holds, at most 30 s.
template <typename Condition>
bool WaitFor(Condition done) {
  // The deadline uses the steady clock, so a change to the wall clock can neither cut the wait
  // short nor stretch it.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// A pinger that plays a script per host: each echo takes the next entry,
// a round trip in milliseconds or -1 for no answer (the last entry repeats).
class ScriptedPinger {
 public:
  // Replacing a script leaves the host's call count as it was.
  void Set(const std::string& host, std::vector<int> script) {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_[host] = std::move(script);
  }
  int Calls(const std::string& host) {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_[host];
  }
  pingboard::Pinger pinger() {
    // The lambda holds this, so the ScriptedPinger must outlive every worker that calls it.
    return [this](const std::string& host, DWORD& roundTrip) {
      std::lock_guard<std::mutex> lock(mutex_);
      // A host with no script gets an empty entry here and reads as no answer, yet it is still
      // counted in calls_.
      const std::vector<int>& script = scripts_[host];
      const int n = calls_[host]++;
      // Calls beyond the end of the script repeat its last entry. With the script {10, -1}, the
      // third call has n = 2 and is clamped to index 1, so it gives -1.
      const int value = script.empty() ? -1 : script[std::min<std::size_t>(n, script.size() - 1)];
      if (value < 0) return false;
      roundTrip = static_cast<DWORD>(value);
      return true;
    };
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::vector<int>> scripts_;
  std::map<std::string, int> calls_;
};

// Index i holds prefix + (i + 1), so Hosts("h")[0] is "h1". The prefix lets a pinger tell two
// measurements apart.
pingboard::HostRow Hosts(const std::string& prefix) {
  pingboard::HostRow hosts;
  for (int row = 1; row <= pingboard::kRows; ++row) hosts[row - 1] = prefix + std::to_string(row);
  return hosts;
}

// Runs one whole measurement and takes every row into the grid.
void RunToEnd(pingboard::MeasureSession& session, const pingboard::HostRow& hosts, int passes,
              std::atomic<int>* wakes = nullptr) {
  // The callback counts one wake per report only when a counter is passed in.
  session.Start(hosts, passes, [wakes](Rating, int) {
    if (wakes) ++*wakes;
  });
  // The worker must have ended before Drain moves its rows into the grid; the grid columns are 1
  // delay, 2 share, 3 rating and 4 passes.
  ASSERT_TRUE(WaitFor([&] { return !session.Running(); })) << "the worker never ended";
  session.Drain();
}

// The delay shows the truncated mean of the answers. With {180, 181} over 4 passes the answers are
// 180, 181, 181, 181, a mean of 180.75 shown as "180". Rating uses the exact mean: 100 rates
// excellent, but 100 and 101 (100.5) only good. The share is truncated and padded to two digits: 1
// of 3 shows 33%, and 1 of 20 shows 05%.
TEST(MeasureTest, RowsAfterWholeRuns) {
  const struct {
    const char* what;
    int passes;
    std::vector<int> script;
    const char *delay, *share;
    Rating rating;
  } cases[] = {
      {"one pass, unanswered", 1, {-1}, " 连接超时", " 无", Rating::kNone},
      {"exactly 100 ms", 2, {100, 100}, "100", "100%", Rating::kExcellent},
      {"100.5 ms", 2, {100, 101}, "100", "100%", Rating::kGood},
      {"6 of 10 answered", 10, {10, 10, 10, 10, 10, 10, -1}, "10", "60%", Rating::kPoor},
      {"2 of 10 answered", 10, {10, 10, -1}, "10", "20%", Rating::kBad},
      {"1 of 20 answered", 20, {5, -1}, "5", "05%", Rating::kBad},
      {"7 of 10 at 250 ms", 10, {250, 250, 250, 250, 250, 250, 250, -1}, "250", "70%", Rating::kPoor},
      {"answered late", 3, {-1, -1, 170}, "170", "33%", Rating::kPoor},
      {"all at about 180 ms", 4, {180, 181}, "180", "100%", Rating::kFair},
  };
  for (const auto& c : cases) {
    ScriptedPinger pinger;
    const pingboard::HostRow hosts = Hosts("h");
    for (const std::string& host : hosts) pinger.Set(host, c.script);
    pingboard::MeasureSession session(pinger.pinger(), 0);
    std::atomic<int> wakes{0};
    RunToEnd(session, hosts, c.passes, &wakes);
    // The callback runs once for each row in each pass.
    EXPECT_EQ(wakes.load(), pingboard::kRows * c.passes) << c.what;
    for (int row = 1; row <= pingboard::kRows; ++row) {
      const pingboard::BoardGrid& grid = session.grid();
      EXPECT_EQ(grid.Cell(1, row).text, c.delay) << c.what << ", row " << row;
      EXPECT_EQ(grid.Cell(2, row).text, c.share) << c.what << ", row " << row;
      EXPECT_EQ(grid.Cell(3, row).text, pingboard::RatingText(c.rating)) << c.what << ", row " << row;
      EXPECT_EQ(grid.Cell(3, row).color, pingboard::RatingColor(c.rating)) << c.what << ", row " << row;
      EXPECT_EQ(grid.Cell(4, row).text, std::to_string(c.passes)) << c.what << ", row " << row;
      // Each host is asked exactly once per pass, whether or not it answered.
      EXPECT_EQ(pinger.Calls(hosts[row - 1]), c.passes) << c.what << ", row " << row;
    }
  }
}

// The cleared host at index 3 is row 4. It is never pinged and gets its own text and colour, while
// row 5 next to it is rated as usual.
TEST(MeasureTest, EmptyHostIsNeverAskedAndShowsNoAnswer) {
  ScriptedPinger pinger;
  pingboard::HostRow hosts = Hosts("h");
  for (const std::string& host : hosts) pinger.Set(host, {20});
  hosts[3].clear();
  pingboard::MeasureSession session(pinger.pinger(), 0);
  RunToEnd(session, hosts, 2);
  EXPECT_EQ(pinger.Calls(""), 0);
  EXPECT_EQ(session.grid().Cell(3, 4).text, " 无效");
  EXPECT_EQ(session.grid().Cell(3, 4).color, 0x800080u);
  EXPECT_EQ(session.grid().Cell(3, 5).text, " 极好");
}

// The worker runs here without a session, so its reports can be read raw.
TEST(MeasureTest, RowsComeInOrderPassByPassWithTheirRatingMessage) {
  ScriptedPinger pinger;
  const pingboard::HostRow hosts = Hosts("h");
  // Pass 3 averages 40 and 400, which gives the 220 ms noted below.
  for (const std::string& host : hosts) pinger.Set(host, {-1, 40, 400});
  std::mutex mutex;
  std::vector<std::pair<Rating, int>> told;
  pingboard::MeasurePlan plan;
  plan.hosts = hosts;
  plan.passes = 3;
  plan.stepPauseMs = 0;
  pingboard::Mythread worker(plan, pinger.pinger(), [&](Rating rating, int row) {
    std::lock_guard<std::mutex> lock(mutex);
    told.emplace_back(rating, row);
  });
  worker.Start();
  ASSERT_TRUE(WaitFor([&] { return worker.Finished(); }));
  // Join is called only after Finished, so it does not block on a running pass.
  worker.Join();
  const std::vector<pingboard::RowReport> reports = worker.TakeReports();
  // TakeReports hands the reports over and empties the store, so a second call returns nothing.
  EXPECT_TRUE(worker.TakeReports().empty());
  ASSERT_EQ(reports.size(), 3u * pingboard::kRows);
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_EQ(told.size(), reports.size());
  // Pass 1 unanswered, pass 2 one answer in two (50 %), pass 3 two in three at 220 ms.
  const Rating byPass[] = {Rating::kNone, Rating::kPoor, Rating::kPoor};
  const char* shares[] = {" 无", "50%", "66%"};
  for (std::size_t i = 0; i < reports.size(); ++i) {
    // Reports arrive pass by pass, each pass covering rows 1 to kRows. Index kRows + 2 is pass 2,
    // row 3.
    const int pass = static_cast<int>(i) / pingboard::kRows + 1;
    const int row = static_cast<int>(i) % pingboard::kRows + 1;
    EXPECT_EQ(reports[i].row, row) << i;
    EXPECT_EQ(reports[i].figures.pass, std::to_string(pass)) << i;
    EXPECT_EQ(reports[i].figures.rating, byPass[pass - 1]) << i;
    EXPECT_EQ(reports[i].figures.share, shares[pass - 1]) << i;
    EXPECT_EQ(told[i].first, reports[i].figures.rating) << i;
    EXPECT_EQ(told[i].second, row) << i;
  }
}

// A pinger whose echoes wait until the test lets them go.
class GatedPinger {
 public:
  // Each echo blocks until Open and then answers with the fixed round trip.
  explicit GatedPinger(DWORD roundTrip) : roundTrip_(roundTrip) {}
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    gate_.notify_all();
  }
  int Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  pingboard::Pinger pinger() {
    return [this](const std::string&, DWORD& roundTrip) {
      std::unique_lock<std::mutex> lock(mutex_);
      // The call is counted before the wait, so the test can see that an echo is under way while
      // it is still blocked.
      ++calls_;
      // The predicate wait guards against spurious wakeups.
      gate_.wait(lock, [this] { return open_; });
      roundTrip = roundTrip_;
      return true;
    };
  }

 private:
  DWORD roundTrip_;
  std::mutex mutex_;
  std::condition_variable gate_;
  bool open_ = false;
  int calls_ = 0;
};

// The old worker is stuck inside its first echo when the second Start arrives.
TEST(MeasureTest, StartWhileAPassRunsAbandonsTheOldWorker) {
  // The old measurement's hosts answer in 999 ms, the new one's in 10 ms;
  // each echo waits at its gate.
  GatedPinger old(999);
  std::atomic<int> oldWakes{0}, newWakes{0};
  std::atomic<bool> useNew{false};
  GatedPinger fresh(10);
  // The "new" prefix sends Hosts("new") to the fast pinger and everything else to the slow one.
  pingboard::Pinger either = [&, o = old.pinger(), f = fresh.pinger()](const std::string& host, DWORD& roundTrip) {
    return host.rfind("new", 0) == 0 ? f(host, roundTrip) : o(host, roundTrip);
  };
  pingboard::MeasureSession session(either, 0);
  // With the headings written, column 0 must survive the restart, while columns 1 and up are
  // cleared.
  session.grid().WriteHeadings();
  session.Start(Hosts("old"), 20, [&](Rating, int) { ++oldWakes; });
  // The old worker is now blocked at its first gate.
  ASSERT_TRUE(WaitFor([&] { return old.Calls() == 1; }));  // the first echo is under way

  session.Start(Hosts("new"), 1, [&](Rating, int) { ++newWakes; });
  // Start returned while the old worker was still blocked, so it was not joined; it is counted as
  // abandoned.
  EXPECT_EQ(session.Abandoned(), 1u);
  for (int column = 1; column < pingboard::kColumns; ++column) EXPECT_EQ(session.grid().Cell(column, 1).text, "");

  // The old echo finishes after the restart. Its result must show nowhere, and its worker must not
  // ask for another echo.
  old.Open();   // the old echo ends; its worker must stop there
  fresh.Open();
  ASSERT_TRUE(WaitFor([&] { return !session.Running(); }));
  session.Drain();
  // Reap is called again and again until the abandoned worker has ended and been collected.
  ASSERT_TRUE(WaitFor([&] {
    session.Reap();
    return session.Abandoned() == 0;
  })) << "the abandoned worker never ended";
  EXPECT_EQ(old.Calls(), 1);
  EXPECT_EQ(oldWakes.load(), 0);
  EXPECT_EQ(newWakes.load(), pingboard::kRows);
  for (int row = 1; row <= pingboard::kRows; ++row) {
    // Only the new measurement's 10 ms figures reach the grid.
    EXPECT_EQ(session.grid().Cell(1, row).text, "10") << row;
    EXPECT_EQ(session.grid().Cell(3, row).text, " 极好") << row;
    EXPECT_EQ(session.grid().Cell(4, row).text, "1") << row;
  }
  EXPECT_EQ(session.grid().Cell(0, 1).text, "    安徽");
}

// With a 60000 ms pause between rows, the only way to end within WaitFor's 30 s is for the abandon
// to cut the pause short.
TEST(MeasureTest, AbandoningCutsTheWaitBetweenRows) {
  ScriptedPinger pinger;
  const pingboard::HostRow hosts = Hosts("h");
  for (const std::string& host : hosts) pinger.Set(host, {1});
  // A pause far longer than the wait below: only an abandon can end it.
  pingboard::MeasureSession session(pinger.pinger(), 60000);
  // A null callback is accepted.
  session.Start(hosts, 1, nullptr);
  ASSERT_TRUE(WaitFor([&] { return pinger.Calls(hosts[0]) == 1; }));
  session.Start(hosts, 1, nullptr);
  ASSERT_TRUE(WaitFor([&] {
    session.Reap();
    return session.Abandoned() == 0;
  })) << "the abandoned worker slept on";
  // The replacement worker also stops in its long pause after hosts[0], so any call to hosts[1]
  // could only come from the abandoned worker.
  EXPECT_EQ(pinger.Calls(hosts[1]), 0);  // it never went on to the next row
  // Leaving ends the running worker the same way.
}

// Finished turns true on its own after the last pass, without any stop request.
TEST(MeasureTest, WorkerEndsAfterItsLastPass) {
  ScriptedPinger pinger;
  const pingboard::HostRow hosts = Hosts("h");
  for (const std::string& host : hosts) pinger.Set(host, {3});
  pingboard::MeasurePlan plan;
  plan.hosts = hosts;
  plan.passes = 2;
  plan.stepPauseMs = 1;
  pingboard::Mythread worker(plan, pinger.pinger(), nullptr);
  worker.Start();
  ASSERT_TRUE(WaitFor([&] { return worker.Finished(); })) << "the worker stayed after its last pass";
  worker.Join();
  EXPECT_EQ(worker.TakeReports().size(), 2u * pingboard::kRows);
}

// The requested pass count is clamped: 0 and -3 run once, and 25 runs 20 times.
TEST(MeasureTest, PassCountIsKeptWithinOneToTwenty) {
  ScriptedPinger pinger;
  const pingboard::HostRow hosts = Hosts("h");
  const struct {
    int asked, run;
  } cases[] = {{0, 1}, {-3, 1}, {25, 20}};
  for (const auto& c : cases) {
    pingboard::MeasurePlan plan;
    plan.hosts = hosts;
    plan.passes = c.asked;
    plan.stepPauseMs = 0;
    pingboard::Mythread worker(plan, pinger.pinger(), nullptr);
    worker.Start();
    ASSERT_TRUE(WaitFor([&] { return worker.Finished(); }));
    // The report count is the clamped passes × kRows.
    EXPECT_EQ(worker.TakeReports().size(), static_cast<std::size_t>(c.run * pingboard::kRows)) << c.asked;
  }
}

}  // namespace
