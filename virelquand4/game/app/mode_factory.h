#pragma once
// The modes the application can build, one row per mode number: how to make
// the object and the line logged when its Init fails. Tests replace rows with
// modes of their own; a row without a maker (a test's) makes the change go
// back to the title menu.
#include <vector>

namespace vq4 {

class CModeBase;

struct ModeFactoryRow {
  int number;
  // A new mode object (not initialised), or null when memory ran out.
  CModeBase* (*create)();
  // Called after a successful Init with the frame loop's measured frames per
  // second (the battle shows it); null for the modes that do not need it.
  void (*afterInit)(CModeBase* mode, const unsigned* framesPerSecond);
  const char* initFailureText;
};

class CModeFactory {
 public:
  // The game's rows.
  CModeFactory();

  // The row of a mode number, or null for a number without a mode.
  const ModeFactoryRow* Find(int number) const;
  // Replaces the row of the same number (or adds it).
  void SetRow(const ModeFactoryRow& row);

 private:
  std::vector<ModeFactoryRow> rows_;
};

}  // namespace vq4
