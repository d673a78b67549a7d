#pragma once
// One of our programs started as a program, headless, in a folder of the
// test's: it runs until it has written the screenshot of a given frame, is
// asked to quit as a desktop session's end does (SIGTERM), and what it left
// is read back: its exit, its standard error and the frame's pixels.
#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace fixtures {

struct ProgramRun {
  bool drew = false;    // the screenshot was written and read
  bool exited = false;  // it ended by exit (not by a signal, nor killed after the wait)
  int status = -1;      // its exit status when it exited
  std::string log;      // what it wrote to standard error
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // the frame, 4 bytes a pixel, top row first

  // The mean of the pixel's red, green and blue.
  int Brightness(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return (p[0] + p[1] + p[2]) / 3;
  }
};

// Starts `program` with `arguments` in `dir` with the environment of the test,
// made headless, with the sanitizer options of the tests and the `environment`
// entries ("NAME=value") added; waits (a minute at most) until it has
// presented frame `frame`, then asks it to quit and waits half a minute for
// its end before killing it. A program that cannot be started gives a run with
// nothing drawn and no exit.
ProgramRun RunUntilFrame(const std::string& program, const TempDir& dir, int frame,
                         const std::vector<std::string>& arguments = {},
                         const std::vector<std::string>& environment = {});

}  // namespace fixtures
