#pragma once
// NetPlaySettings: the fourteen words of a match that the host sends to the
// guest and both games are started with (frame skip, side, frame rate, four
// rule words of "config.dat", seven last selections of "record2.dat").
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace netpilot {

struct NetPlaySettings {
  enum Word {
    kFrameSkip = 0,  // 0 to 4: the input delay is frame skip + 1 frames
    kSide = 1,       // 1 host (local player is player 1), 2 guest
    kFrameRate = 2,  // 1 to 60
    kFirstConfigWord = 3,
    kFirstRecordWord = 7,
    kWords = 14,
  };
  static constexpr size_t kBytes = kWords * 4;
  static constexpr int kMaxFrameSkip = 4;
  static constexpr int kMaxFrameRate = 60;

  std::array<int32_t, kWords> words{};

  int32_t FrameSkip() const { return words[kFrameSkip]; }
  int32_t Side() const { return words[kSide]; }
  int32_t FrameRate() const { return words[kFrameRate]; }

  // Little-endian words, as PKT_ACCEPT carries them.
  void Encode(uint8_t out[kBytes]) const;
  static NetPlaySettings Decode(const uint8_t in[kBytes]);
};

// Where words 3 to 13 come from: file offsets in "config.dat" (words 3 to 6:
// rounds, life setting, game speed, level) and "record2.dat" (words 7 to 13:
// last characters, variants and colours of both sides, last stage).
inline constexpr std::array<size_t, 4> kConfigOffsets = {36, 40, 48, 32};
inline constexpr size_t kConfigFrameRateOffset = 12;
inline constexpr std::array<size_t, 7> kRecordOffsets = {2652, 2656, 2708, 2712, 2716, 2720, 2660};
// The files must hold every word read: up to offset 48 + 4 and 2720 + 4.
inline constexpr size_t kConfigMinSize = 52;
inline constexpr size_t kRecordMinSize = 2724;
inline constexpr size_t kGameFileMaxSize = 8192;

// Reads one of the game's files whole: it must open, be kMinSize to 8192
// bytes long and start with `magic`. Throws "Can not open <name>.",
// "<name> size error." or "<name> is Not a valid <kind> file.".
std::vector<uint8_t> ReadGameFile(const std::string& path, const std::string& name, const char magic[4],
                                  const std::string& kind, size_t minSize);

// Words 2 to 6 from the bytes of "config.dat", 7 to 13 from "record2.dat"
// (the caller has checked the sizes).
void TakeConfigWords(const std::vector<uint8_t>& config, NetPlaySettings& settings);
void TakeRecordWords(const std::vector<uint8_t>& record, NetPlaySettings& settings);

// The host's own words brought into the ranges the game's menus use: the rule
// words as the game itself replaces out-of-range values when it reads the
// file, the selections outside the screens' ranges by a new records file's.
void NormalizeHostWords(NetPlaySettings& settings);

// Whether the host's settings may be adopted: frame skip 0 to 4, frame rate 1
// to 60, the rule and selection words within the menus' ranges. The side word
// is not looked at (the guest sets its own).
bool IsAdoptable(const NetPlaySettings& settings);

}  // namespace netpilot
