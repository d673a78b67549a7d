// Stands in for virelquand at the six code points, calling them the way the
// game does: "config.dat" and "record2.dat" of the working folder read whole,
// the frame rate stored, the random table seeded, then frames of gathered
// input and random draws. It writes what it saw to "netpilot_test_game.txt"
// in the working folder, one line per event.
//
// NETPILOT_TEST_FRAMES: frames to run (12); NETPILOT_TEST_SALT: changes the
// local input pattern (0), so that two copies play different inputs;
// NETPILOT_TEST_FAULTS and NETPILOT_TEST_SIGNALS: illegal instructions the
// game meets and signals it sends itself after the seed (0), each caught by a
// handler of its own and counted on a line "faults F signals S".
#include <setjmp.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/pilot/code_points.h"

// A traced program cannot run the leak check at exit (it traces itself).
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "detect_leaks=0";
}

namespace {

constexpr uint32_t kTableCount = 61;

sigjmp_buf g_afterFault;
volatile sig_atomic_t g_faults = 0, g_signals = 0;

void OnFault(int) {
  g_faults = g_faults + 1;
  siglongjmp(g_afterFault, 1);
}

void OnSignal(int) { g_signals = g_signals + 1; }

// Faults the game's own code raises and signals it sends itself, each caught.
void MeetFaultsAndSignals(int faults, int signals) {
  struct sigaction action {};
  action.sa_handler = OnFault;
  sigaction(SIGILL, &action, nullptr);
  action.sa_handler = OnSignal;
  sigaction(SIGUSR1, &action, nullptr);
  for (int i = 0; i < signals; ++i) ::raise(SIGUSR1);
  for (int i = 0; i < faults; ++i)
    if (sigsetjmp(g_afterFault, 1) == 0) __builtin_trap();
}

int EnvNumber(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}

bool ReadWhole(const char* name, std::vector<uint8_t>* bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int32_t Word(const std::vector<uint8_t>& b, size_t offset) {
  return static_cast<int32_t>(b[offset] | b[offset + 1] << 8 | b[offset + 2] << 16 |
                              static_cast<uint32_t>(b[offset + 3]) << 24);
}

// The local pattern in netpilot's packing (input 0 in bit 9): directions
// held as an axis gives them (1), buttons as keys do (0x80).
void Hold(int32_t held[10], unsigned word) {
  for (int input = 0; input < 10; ++input) held[input] = (word >> (9 - input) & 1) ? (input < 4 ? 1 : 0x80) : 0;
}

unsigned Pack(const int32_t held[10]) {
  unsigned word = 0;
  for (int input = 0; input < 10; ++input) word = word << 1 | (held[input] != 0);
  return word;
}

}  // namespace

int main() {
  std::FILE* out = std::fopen("netpilot_test_game.txt", "w");
  if (!out) return 3;

  std::vector<uint8_t> config;
  if (!ReadWhole("config.dat", &config)) return 2;
  vq3_pilot_settings_loaded(config.data(), config.size());
  if (config.size() < 52) return 2;
  std::fprintf(out, "config %d %d %d %d\n", Word(config, 32), Word(config, 36), Word(config, 40), Word(config, 48));

  int32_t block[46] = {};
  vq3_pilot_store_frame_rate(&block[4], Word(config, 12) == 30 ? 30 : 60);
  std::fprintf(out, "rate %d\n", block[4]);

  std::vector<uint8_t> record;
  if (ReadWhole("record2.dat", &record)) {
    vq3_pilot_records_loaded(record.data(), record.size());
    if (record.size() < 2724) return 2;
    std::fprintf(out, "record %d %d %d %d %d %d %d\n", Word(record, 2652), Word(record, 2656), Word(record, 2660),
                 Word(record, 2708), Word(record, 2712), Word(record, 2716), Word(record, 2720));
  }

  uint32_t position = 0;  // the table just loaded
  position = vq3_pilot_random_seed(position, static_cast<uint32_t>(::getpid()) % (kTableCount - 1) + 1);
  std::fprintf(out, "seed %u\n", position);
  const int faults = EnvNumber("NETPILOT_TEST_FAULTS", 0), signals = EnvNumber("NETPILOT_TEST_SIGNALS", 0);
  if (faults > 0 || signals > 0) {
    std::fflush(out);
    MeetFaultsAndSignals(faults, signals);
    std::fprintf(out, "faults %d signals %d\n", static_cast<int>(g_faults), static_cast<int>(g_signals));
  }

  const int frames = EnvNumber("NETPILOT_TEST_FRAMES", 12);
  const unsigned salt = static_cast<unsigned>(EnvNumber("NETPILOT_TEST_SALT", 0));
  for (int f = 0; f < frames; ++f) {
    int32_t held[2][10];
    Hold(held[0], ((f + 1) * 0x2B5u + salt * 0x139u) & 0x3FF);
    Hold(held[1], ((f + 3) * 0x1C3u + salt * 0x71u) & 0x3FF);
    vq3_pilot_input_gathered(&held[0][0], 2, 10);
    std::set<int32_t> values;
    for (auto& player : held)
      for (int32_t v : player)
        if (v != 0) values.insert(v);
    std::fprintf(out, "frame %d p0 %u p1 %u values", f, Pack(held[0]), Pack(held[1]));
    for (int32_t v : values) std::fprintf(out, " %d", v);
    std::fprintf(out, " random");
    for (int draw = 0; draw <= f % 3; ++draw) {
      position = vq3_pilot_random_advance(position, kTableCount);
      std::fprintf(out, " %u", position);
    }
    std::fprintf(out, "\n");
    // Out at once: a game that its netpilot ends (the peer quit) keeps the
    // frames it ran.
    std::fflush(out);
  }
  std::fprintf(out, "end\n");
  std::fclose(out);
  return 0;
}
