#pragma once
// The staff roll (mode 10), after a cleared arcade course: first the
// course's total battle time, then the credits, groups of pictures cut from
// one picture that come in, stay for a number of pauses and leave, paced by
// the pause markers of the roll's section of "dat/system.dat". Button 1
// hurries it.
#include <memory>

#include "virelquand/game/modes/mode_base.h"
#include "virelquand/game/modes/rules/staff_roll.h"

namespace vq3 {

class CD3DSquare;
class CDrawNumber;

class CModeStaffRoll : public CModeBase {
 public:
  static constexpr int kPhaseRoll = 2;
  static constexpr int kPhaseCourseTime = 3;
  static constexpr unsigned kFadeInLength = 50;
  static constexpr unsigned kCourseTimeLength = 180;
  static constexpr unsigned kFadeOutLength = 58;
  static constexpr int kRollTrack = 13;

  CModeStaffRoll() = default;
  ~CModeStaffRoll() override;

  HRESULT Init(CManageD3D* environment, CManageGameSystem* gameSystem);
  HRESULT FrameShift(CManageInput* input) override;
  HRESULT Draw() override;
  // Ends the current pause.
  HRESULT Advance();

  // The course's battle steps, given after the initialisation.
  void SetCourseTime(unsigned steps) { courseTime = steps; }
  unsigned GetCourseTime() const { return courseTime; }
  int IsFast() const { return fast; }
  const StaffRollPlan* GetPlan() const { return plan.get(); }
  // The course time's alpha at the current counter.
  float CourseTimeAlpha() const;

 private:
  HRESULT DrawCourseTime();
  HRESULT DrawRoll();

  CDrawNumber* numbers = nullptr;
  CD3DSquare* roll = nullptr;
  CD3DSquare* background = nullptr;
  std::unique_ptr<StaffRollPlan> plan;
  unsigned courseTime = 0;
  int fast = 0;
};

}  // namespace vq3
