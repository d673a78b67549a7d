/*
 * Stands in for a real input device with keys, pad buttons, pad axes, focus and mouse events that
 * a test sets or a script plays. Reads always report the state held in live_. Queued steps are
 * stored as Runs, each pointing at a slice of held_ that lists only what is pressed. NextStep
 * rebuilds the current run into a Step through StepOfRun, applies it with Apply and moves through
 * the runs. Parse turns script text into runs and rolls back on error. InputScriptFromEnvironment
 * loads the VQ_INPUT_SCRIPT script once, under a mutex, into a static instance.
 */
#include "platform/dinput/scripted_input.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>

#include "platform/core/files.h"
#include "platform/dinput/dik_codes.h"
#include "platform/dinput/scancode_table.h"
#include "platform/win/window_table.h"
#include "platform/win/winuser.h"

namespace platform {
namespace {

// Scripted pads name themselves after this product.
constexpr GUID kScriptedPadProduct = {0x56510001, 0x5043, 0x5044, {'S', 'C', 'R', 'I', 'P', 'T', 'E', 'D'}};

// Takes an optional minus, then decimal or 0x/0X hex digits, and the whole token must be the
// number: "0x22" gives 34 and "-12" gives -12, while "-", "0x" and "12a" fail.
bool ParseNumber(const std::string& token, long long* value) {
  if (token.empty()) return false;
  const char* text = token.c_str();
  bool negative = text[0] == '-';
  const char* digits = negative ? text + 1 : text;
  int base = (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) ? 16 : 10;
  if (base == 16) digits += 2;
  if (!*digits) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(digits, &end, base);
  // The first-digit check refuses tokens that strtoll would read a sign from, such as "--5" or
  // "-+5"; errno catches overflow and *end catches trailing text.
  if (errno != 0 || *end != '\0' || !std::isxdigit(static_cast<unsigned char>(digits[0]))) return false;
  *value = negative ? -v : v;
  return true;
}

// Both bounds are inclusive, and *value is written only on success.
bool ParseInRange(const std::string& token, long long low, long long high, int* value) {
  long long v = 0;
  if (!ParseNumber(token, &v) || v < low || v > high) return false;
  *value = static_cast<int>(v);
  return true;
}

}  // namespace

LONG ScriptedInput::RawAxis(int value) {
  value = std::clamp(value, -1000, 1000);
  // Negative values scale by 32768 and positive ones by 32767, so both ends reach the raw limits:
  // -1000 gives -32768, 1000 gives 32767, and 500 gives 16383.5, which lround rounds away from
  // zero to 16384.
  double raw = value < 0 ? value * 32768.0 / 1000.0 : value * 32767.0 / 1000.0;
  return static_cast<LONG>(std::lround(raw));
}

void ScriptedInput::SetKey(int dik, bool down) {
  if (dik >= 0 && dik < 256) live_.keys[dik] = down;
}

void ScriptedInput::SetPadButton(int pad, int button, bool down) {
  if (pad < 0 || pad >= kMaxPads || button < 0 || button >= kPadButtons) return;
  live_.pads[pad].buttons[button] = down;
}

void ScriptedInput::SetPadAxis(int pad, int axis, int value) {
  if (pad < 0 || pad >= kMaxPads || axis < 0 || axis >= kPadAxes) return;
  live_.pads[pad].axes[axis] = std::clamp(value, -1000, 1000);
}

void ScriptedInput::SetPadCount(int count) {
  count = std::clamp(count, 0, kMaxPads);
  // Added slots take fresh ids that are never reused. Going from 0 to 2 pads gives ids 1 and 2,
  // going down to 1 clears slot 1, and going back to 2 gives slot 1 the id 3, so it looks like a
  // new device.
  for (int i = live_.padCount; i < count; ++i) padIds_[i] = nextPadId_++;
  // Removed slots lose their id and their held state, so SlotOfPad no longer finds them.
  for (int i = count; i < live_.padCount; ++i) {
    padIds_[i] = 0;
    live_.pads[i] = PadState{};
  }
  live_.padCount = count;
}

void ScriptedInput::SetFocused(bool focused) {
  // Only a change from focused to unfocused counts, so repeated false calls count once.
  if (live_.focused && !focused) ++focusLosses_;
  live_.focused = focused;
}

void ScriptedInput::PushMouseEvent(DWORD offset, DWORD data) {
  // The third field is the number of events already queued, so events carry 0, 1, 2 and count
  // again from 0 after TakeMouseEvents empties the queue.
  mouse_.push_back({offset, data, static_cast<DWORD>(mouse_.size())});
}

void ScriptedInput::ReleaseAll() {
  // The pad count, the pad ids and the focus are left as they are.
  live_.keys.reset();
  for (PadState& pad : live_.pads) pad = PadState{};
}

void ScriptedInput::AddSteps(const Step& step, int count) {
  // Both flags are set before the count check, so even a zero count hands NextStep to the queue
  // and re-arms the final release.
  queued_ = true;
  releasedAtEnd_ = false;
  if (count <= 0) return;
  // The run's entries are appended from the current end of held_; heldCount is filled in once they
  // are known.
  Run run{count, static_cast<std::uint32_t>(held_.size()), 0,
          static_cast<std::uint8_t>(std::clamp(step.padCount, 0, kMaxPads)), step.focused, step.close};
  for (int k = 0; k < 256; ++k)
    if (step.keys[k]) held_.push_back({Held::kKey, 0, static_cast<std::int16_t>(k)});
  for (int p = 0; p < kMaxPads; ++p) {
    const PadState& pad = step.pads[p];
    for (int b = 0; b < kPadButtons; ++b)
      if (pad.buttons[b]) held_.push_back({Held::kButton, static_cast<std::uint8_t>(p), static_cast<std::int16_t>(b)});
    for (int a = 0; a < kPadAxes; ++a) {
      // Centred axes are not stored, since StepOfRun starts every axis at 0.
      if (pad.axes[a] == 0) continue;
      const auto value = static_cast<std::int16_t>(std::clamp(pad.axes[a], -1000, 1000));
      held_.push_back({a == 0 ? Held::kAxisX : Held::kAxisY, static_cast<std::uint8_t>(p), value});
    }
  }
  run.heldCount = static_cast<std::uint32_t>(held_.size() - run.firstHeld);
  runs_.push_back(run);
}

ScriptedInput::Step ScriptedInput::StepOfRun(const Run& run) const {
  // Starting from a default Step means that anything the run does not list is released or centred,
  // with close off.
  Step step;
  step.padCount = run.padCount;
  step.focused = run.focused;
  step.close = run.close;
  for (std::uint32_t i = run.firstHeld; i < run.firstHeld + run.heldCount; ++i) {
    const Held& h = held_[i];
    switch (h.kind) {
      case Held::kKey: step.keys[static_cast<std::size_t>(h.value)] = true; break;
      case Held::kButton: step.pads[h.pad].buttons[static_cast<std::size_t>(h.value)] = true; break;
      case Held::kAxisX: step.pads[h.pad].axes[0] = h.value; break;
      case Held::kAxisY: step.pads[h.pad].axes[1] = h.value; break;
    }
  }
  return step;
}

// Becomes true as soon as the last step of the last run is applied, one NextStep before the final
// release.
bool ScriptedInput::Finished() const { return queued_ && run_ >= runs_.size(); }

void ScriptedInput::Apply(const Step& step) {
  // SetPadCount runs first so that pad ids are assigned or cleared for the new count before the
  // pads' states are copied in.
  SetPadCount(step.padCount);
  live_.keys = step.keys;
  if (mirrorWindowKeys_) {
    struct Pair {
      int dik;
      int vk;
    };
    static constexpr Pair kWindowKeys[] = {
        {DIK_ESCAPE, VK_ESCAPE}, {DIK_RETURN, VK_RETURN}, {DIK_F1, VK_F1}, {DIK_F4, VK_F4}, {DIK_F10, VK_F10},
        {DIK_F12, VK_F12},
    };
    // Each listed key is written on every step, so a key the step does not hold is reported as up.
    for (const Pair& key : kWindowKeys) win::SetKeyDown(key.vk, step.keys[static_cast<std::size_t>(key.dik)]);
  }
  for (int i = 0; i < kMaxPads; ++i) live_.pads[i] = step.pads[i];
  // Going through SetFocused keeps focusLosses_ counting each loss of focus.
  SetFocused(step.focused);
  // A close is posted on every applied step of its run, so a 3-step close run posts it three
  // times.
  if (step.close) win::PostCloseToAll();
}

void ScriptedInput::NextStep() {
  if (!queued_) return;  // a test drives the state by hand
  if (run_ < runs_.size()) {
    Apply(StepOfRun(runs_[run_]));
    // Only script steps are counted; the final release is not.
    ++taken_;
    // Once the run's count is used up, the next call starts the following run, so a run with count
    // 3 covers three calls.
    if (++stepInRun_ >= runs_[run_].count) {
      ++run_;
      stepInRun_ = 0;
    }
    return;
  }
  if (!releasedAtEnd_) {  // after the last step everything is let go, once
    Step rest;
    // The release keeps the pad count, so attached pads keep their ids, and a default Step also
    // restores the focus.
    rest.padCount = live_.padCount;
    Apply(rest);
    releasedAtEnd_ = true;
  }
}

void ScriptedInput::ReadKeyboard(BYTE keys[256]) {
  for (int i = 0; i < 256; ++i) keys[i] = live_.keys[i] ? 0x80 : 0;
}

void ScriptedInput::TakeMouseEvents(std::vector<MouseEvent>* events) {
  // Events are appended to what the caller already holds, and the queue is emptied so each event
  // is handed out once.
  events->insert(events->end(), mouse_.begin(), mouse_.end());
  mouse_.clear();
}

void ScriptedInput::ListPads(std::vector<PadDescription>* pads) {
  pads->clear();
  for (int i = 0; i < live_.padCount; ++i) {
    PadDescription pad;
    pad.id = padIds_[i];
    // Names count slots from 1, so slot 0 is "Scripted pad 1"; the id, not the name, identifies
    // the pad.
    pad.name = "Scripted pad " + std::to_string(i + 1);
    pad.product = kScriptedPadProduct;
    pads->push_back(pad);
  }
}

int ScriptedInput::SlotOfPad(int id) const {
  // Only attached slots are searched, so the id of a pad that was pulled out gives -1.
  for (int i = 0; i < live_.padCount; ++i)
    if (padIds_[i] == id) return i;
  return -1;
}

// No per-open state is kept: any attached id opens, and ClosePad has nothing to undo.
bool ScriptedInput::OpenPad(int id) { return SlotOfPad(id) >= 0; }

bool ScriptedInput::ReadPad(int id, PadReading* reading) {
  int slot = SlotOfPad(id);
  if (slot < 0) return false;
  *reading = PadReading{};
  const PadState& pad = live_.pads[slot];
  reading->axisCount = kPadAxes;
  for (int a = 0; a < kPadAxes; ++a) reading->axes[a] = RawAxis(pad.axes[a]);
  reading->buttonCount = kPadButtons;
  for (int b = 0; b < kPadButtons; ++b) reading->buttons[b] = pad.buttons[b] ? 0x80 : 0;
  return true;
}

bool ScriptedInput::Parse(const std::string& text, std::string* error) {
  // Runs go straight to the queue; a failure takes back what this text added.
  const std::size_t runsBefore = runs_.size();
  const std::size_t heldBefore = held_.size();
  // The pad count starts at 0 on every call, so each text must declare its pads before it uses pad
  // items.
  int pads = 0;
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  // Truncating to the sizes on entry keeps steps queued earlier. A failure also leaves queued_ and
  // releasedAtEnd_ as they were.
  auto fail = [&](const std::string& why) {
    runs_.resize(runsBefore);
    held_.resize(heldBefore);
    if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  auto hold = [&](Held::Kind kind, int pad, int value) {
    held_.push_back({kind, static_cast<std::uint8_t>(pad), static_cast<std::int16_t>(value)});
  };
  while (std::getline(lines, line)) {
    ++lineNumber;
    // Everything from the first # on is dropped, so a comment may follow items on the same line.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string w; words >> w;) tokens.push_back(w);
    if (tokens.empty()) continue;

    if (tokens[0] == "pads") {
      if (tokens.size() != 2 || !ParseInRange(tokens[1], 0, kMaxPads, &pads))
        return fail("\"pads\" takes one number from 0 to " + std::to_string(kMaxPads));
      continue;
    }
    // Each run is focused and not closing unless its items say otherwise, and it takes the pad
    // count in force at its line.
    Run run{0, static_cast<std::uint32_t>(held_.size()), 0, static_cast<std::uint8_t>(pads), true};
    if (!ParseInRange(tokens[0], 1, kMaxStepsPerLine, &run.count))
      return fail("a line starts with a step count from 1 to " + std::to_string(kMaxStepsPerLine) +
                  " or with \"pads\", not \"" + tokens[0] + "\"");
    for (std::size_t i = 1; i < tokens.size();) {
      const std::string& item = tokens[i];
      // need(n) is true when at least n tokens follow the item; "pad" needs its number, its
      // control and a value.
      auto need = [&](std::size_t n) { return i + n < tokens.size(); };
      if (item == "nofocus") {
        run.focused = false;
        i += 1;
      } else if (item == "close") {
        run.close = true;
        i += 1;
      } else if (item == "key") {
        if (!need(1)) return fail("\"key\" needs a key code or name");
        long long number = 0;
        int dik = 0;
        if (ParseNumber(tokens[i + 1], &number)) {  // a number is a code, never a digit key's name
          if (number < 1 || number > 255) return fail("a key code is 1 to 255, not " + tokens[i + 1]);
          dik = static_cast<int>(number);
        } else if ((dik = DikFromName(tokens[i + 1].c_str())) == 0) {
          return fail("unknown key \"" + tokens[i + 1] + "\"");
        }
        hold(Held::kKey, 0, dik);
        i += 2;
      } else if (item == "pad") {
        if (!need(3)) return fail("\"pad\" needs a pad number, then \"button\", \"x\" or \"y\" and a value");
        int pad = 0;
        // The pad number must also be below the count set by the last "pads" line, so with "pads
        // 2" the pad 2 fails.
        if (!ParseInRange(tokens[i + 1], 0, kMaxPads - 1, &pad) || pad >= pads)
          return fail("pad \"" + tokens[i + 1] + "\" is not attached (see \"pads\")");
        const std::string& control = tokens[i + 2];
        int value = 0;
        if (control == "button") {
          if (!ParseInRange(tokens[i + 3], 0, kPadButtons - 1, &value))
            return fail("a pad button is 0 to " + std::to_string(kPadButtons - 1));
          hold(Held::kButton, pad, value);
        } else if (control == "x" || control == "y") {
          if (!ParseInRange(tokens[i + 3], -1000, 1000, &value)) return fail("an axis value is -1000 to 1000");
          // A repeated axis item for the same pad keeps both entries, and StepOfRun applies them
          // in order, so the last one wins.
          hold(control == "x" ? Held::kAxisX : Held::kAxisY, pad, value);
        } else {
          return fail("a pad control is \"button\", \"x\" or \"y\", not \"" + control + "\"");
        }
        i += 4;
      } else {
        return fail("unknown item \"" + item + "\"");
      }
    }
    run.heldCount = static_cast<std::uint32_t>(held_.size() - run.firstHeld);
    runs_.push_back(run);
  }
  // Text that is empty or only comments still sets these, so NextStep switches to the queue and
  // Finished can be true at once.
  queued_ = true;
  releasedAtEnd_ = false;
  return true;
}

bool ScriptedInput::LoadFile(const std::string& path, std::string* error) {
  std::vector<BYTE> bytes;
  if (!ReadWholeFile(path, bytes)) {
    if (error) *error = "cannot read \"" + path + "\"";
    return false;
  }
  std::string text(bytes.begin(), bytes.end());
  std::string why;
  if (!Parse(text, &why)) {
    if (error) *error = path + ": " + why;
    return false;
  }
  return true;
}

namespace {

std::mutex g_envMutex;
ScriptedInput* g_envScript = nullptr;
// Set before the first attempt so a missing or invalid script is not read again; g_envError keeps
// the reason for later callers.
bool g_envLoaded = false;
std::string g_envError;

}  // namespace

ScriptedInput* InputScriptFromEnvironment(std::string* error) {
  std::lock_guard<std::mutex> lock(g_envMutex);
  if (!g_envLoaded) {
    g_envLoaded = true;
    const char* path = std::getenv("VQ_INPUT_SCRIPT");
    if (path && *path) {
      // The script lives until the program exits, so the pointer returned stays valid.
      static ScriptedInput script;
      // Window-key mirroring is turned on only for the environment script; a failed load leaves
      // g_envScript null, with the reason prefixed by the variable's name.
      if (script.LoadFile(path, &g_envError)) {
        script.MirrorWindowKeys(true);
        g_envScript = &script;
      }
      else g_envError = "VQ_INPUT_SCRIPT: " + g_envError;
    }
  }
  // *error is written only when no script is in use, and it gets the same stored reason on every
  // call.
  if (!g_envScript && error) *error = g_envError;
  return g_envScript;
}

bool InputScriptFinished() {
  std::lock_guard<std::mutex> lock(g_envMutex);
  return g_envScript && g_envScript->Finished();
}

}  // namespace platform
