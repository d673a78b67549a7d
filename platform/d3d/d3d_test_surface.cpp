/*
 * Keeps one process-wide test state that the public calls shape and the detail calls read from
 * inside the layers. Pending failures are counted per call kind and used up by TakeFailure. Device
 * loss is a countdown of lost reports followed by a not-reset state that only ClearLoss ends.
 * Calls and draws are appended only while recording is on, and ResetTestSurface returns every
 * field to its starting value.
 */
#include "platform/d3d/d3d_test_surface.h"

#include <map>
#include <utility>

namespace platform::d3d {
namespace {

struct Failure {
  HRESULT result;
  int times;
};

struct TestState {
  std::map<Call, Failure> failures;
  int lostReports = 0;
  bool notReset = false;
  bool recording = false;
  std::vector<RecordedCall> recorded;
  std::vector<RecordedDraw> draws;
};

TestState& State() {
  // Allocated once and never freed, so the state stays valid even for code that runs during static
  // destruction.
  static TestState* state = new TestState;
  return *state;
}

}  // namespace

AdapterBase::AdapterBase() {
  for (UINT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
    for (auto [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}})
      modes.push_back(D3DDISPLAYMODE{w, h, 60, static_cast<D3DFORMAT>(format)});
}

// Setting the same call again replaces its pending failure instead of adding to it. A times of 0
// or less still fails once, because TakeFailure decrements before it erases.
void FailNext(Call call, HRESULT result, int times) { State().failures[call] = Failure{result, times}; }

void LoseDevice(int lostReports) {
  State().lostReports = lostReports;
  State().notReset = true;
}

void StartRecording() { State().recording = true; }
void StopRecording() { State().recording = false; }
const std::vector<RecordedCall>& RecordedCalls() { return State().recorded; }
void ClearRecordedCalls() {
  State().recorded.clear();
  State().draws.clear();
}

const std::vector<RecordedDraw>& RecordedDraws() { return State().draws; }

float RecordedDraw::ScreenX() const {
  float sum = 0.0f;
  for (const std::vector<float>& v : vertices) sum += v.empty() ? 0.0f : v[0];
  // Maps the mean clip-space x from -1..1 onto 0..800, so a mean of 0 gives (0 + 1) * 400 = 400. A
  // vertex with no floats counts as x 0 but still counts in the mean.
  return vertices.empty() ? 0.0f : (sum / static_cast<float>(vertices.size()) + 1.0f) * 400.0f;
}

float RecordedDraw::ScreenY() const {
  float sum = 0.0f;
  for (const std::vector<float>& v : vertices) sum += v.size() < 2 ? 0.0f : v[1];
  // Y is flipped, so a mean of 1 gives 0 (the top) and a mean of -1 gives 600.
  return vertices.empty() ? 0.0f : (1.0f - sum / static_cast<float>(vertices.size())) * 300.0f;
}

std::vector<RecordedCall> RecordedCallsOf(Call call) {
  std::vector<RecordedCall> out;
  for (const RecordedCall& c : State().recorded)
    if (c.call == call) out.push_back(c);
  return out;
}

void ResetTestSurface() {
  TestState& state = State();
  state.failures.clear();
  state.lostReports = 0;
  state.notReset = false;
  state.recording = false;
  state.recorded.clear();
  state.draws.clear();
}

namespace detail {

bool TakeFailure(Call call, HRESULT* result) {
  auto& failures = State().failures;
  if (failures.empty()) return false;
  auto found = failures.find(call);
  if (found == failures.end()) return false;
  *result = found->second.result;
  // With times 2, the first call leaves 1, the second erases the entry, and the third finds
  // nothing and returns false.
  if (--found->second.times <= 0) failures.erase(found);
  return true;
}

bool Recording() { return State().recording; }

void RecordDraw(RecordedDraw draw) {
  if (State().recording) State().draws.push_back(std::move(draw));
}

void Record(Call call, DWORD a, DWORD b, DWORD c) {
  if (State().recording) State().recorded.push_back(RecordedCall{call, a, b, c});
}

int LossState() {
  if (!State().notReset) return 0;
  // Reports lost while counted reports remain, then not reset until ClearLoss.
  return State().lostReports > 0 ? 1 : 2;
}

void ReportLoss() {
  // Stops at zero, so LossState moves from 1 to 2 once the count is spent.
  if (State().lostReports > 0) --State().lostReports;
}

void ClearLoss() {
  State().lostReports = 0;
  State().notReset = false;
}

}  // namespace detail
}  // namespace platform::d3d
