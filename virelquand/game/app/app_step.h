#pragma once
// The arithmetic of the application's logic step, apart from the window: the
// input manager's elapsed time per drawn frame, the play clock, and the F4
// key's press.
namespace vq3 {

// The milliseconds the input manager is told per drawn frame: 16 x 60 /
// drawing rate (16 at 60, 32 at 30). The rate is at least 1.
int InputElapsedMs(unsigned drawRate);

// The play clock: 16 ms per logic step in single precision, so the counted
// play time runs at 0.96 of real time at 60 steps a second (the first second
// is counted at the 63rd step).
class PlayClock {
 public:
  // One logic step; true when a second of play time has passed.
  bool Step();
  float Value() const { return value_; }

 private:
  float value_ = 0.0f;
};

// A key that acts once per press: true on the first step it is seen down.
class KeyPress {
 public:
  bool Pressed(bool down) {
    const bool pressed = down && !wasDown_;
    wasDown_ = down;
    return pressed;
  }

 private:
  bool wasDown_ = false;
};

}  // namespace vq3
