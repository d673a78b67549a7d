#pragma once
// The game program netpilot drives, checked before anything starts: a whole
// 64-bit x86-64 ELF program that carries this revision's marker and the six
// code points (common/pilot/code_points.h), found by name in its
// symbol table or, for a stripped program, its dynamic one.
//
// The marker, not the file's size, says "the build netpilot drives": sizes
// change with every compiler, build type and sanitizer, while the marker
// changes only with the edition or the points' interface. The size check
// keeps its other use: a copy cut short (its headers or tables reach past the
// end of the file) is refused.
#include <array>
#include <cstdint>
#include <string>

namespace netpilot {

enum CodePoint {
  kSettingsLoaded,
  kFrameRateStore,
  kRecordsLoaded,
  kInputGathered,
  kRandomAdvance,
  kRandomSeed,
  kCodePoints,
};

// The functions' names, in the order of CodePoint.
extern const std::array<const char*, kCodePoints> kCodePointNames;

struct GameProgram {
  std::string path;
  bool positionIndependent = false;  // loaded at a base chosen at start
  uint64_t firstSegment = 0;         // the link-time address of the segment that maps file offset 0
  std::array<uint64_t, kCodePoints> points{};  // link-time addresses
};

// Throws "Can not open <name>.", "<name> size error." or "<name> ver not match.".
GameProgram CheckGameExe(const std::string& path, const std::string& name);

}  // namespace netpilot
