#pragma once
// The battle's status display of this edition: icons and names, life bars
// with the combo's damage, gauges P and B, frames, round marks, variant
// labels, power-up timers, replay speed marks, combo counters and remarks,
// the round result and the stage number; the super-move backdrop and the
// frame-rate figure. The layout is status_layout.h; the drawing here replays
// it on planes a battle lends (StatusPlanes) or that CBattleStatus owns.
//
// Every drawn frame the battle calls DrawBackdrop after the field, DrawStatus
// last unless the battle has ended (state 7), and DrawFrameRate.
#include <memory>
#include <vector>

#include "platform/core/win32_types.h"
#include "virelquand/battle/status/status_layout.h"

namespace vq3 {

class CCharacter;
class CD3DSquare;
class CDrawNumber;
class CManageD3D;

// The planes the display draws with (not owned): the number drawer and its
// sheet, the gauge frame and gauge planes with theirs, the icons, the backdrop.
struct StatusPlanes {
  CManageD3D* environment = nullptr;
  CDrawNumber* numbers = nullptr;
  int numberTexture = 0;
  CD3DSquare* frame = nullptr;
  int frameTexture = 0;
  CD3DSquare* gauge = nullptr;
  int gaugeTexture = 0;
  CD3DSquare* icons[2] = {nullptr, nullptr};
  CD3DSquare* backdrop = nullptr;
};

// The whole display in its fixed order. The characters' own gauge and
// gauge-frame drawings run between; a negative result of theirs is E_FAIL.
// Nothing else that fails inside stops it. E_FAIL without an environment or
// a number drawer.
HRESULT DrawStatus(const StatusPlanes& planes, const status_layout::BattleView& view,
                   CCharacter* const characters[2]);
// The super-move backdrop, when a fighter darkens the screen. 0.
HRESULT DrawBackdrop(const StatusPlanes& planes, const status_layout::BattleView& view);
// The frame-rate figure (2 digits, style 2, at (400, 44)); nothing in state 7. 0.
HRESULT DrawFrameRate(const StatusPlanes& planes, int framesPerSecond, int state);

// Every piece and text of one DrawStatus in its order (without the
// characters' own drawings), for the display and its tests.
void LayOutStatus(const status_layout::BattleView& view, std::vector<status_layout::Piece>* beforeGauges,
                  std::vector<status_layout::Piece>* frames, std::vector<status_layout::Piece>* marks,
                  std::vector<status_layout::Text>* counters, std::vector<status_layout::Text>* results);

// The display with planes of its own.
class CBattleStatus {
 public:
  CBattleStatus();
  ~CBattleStatus();
  CBattleStatus(const CBattleStatus&) = delete;
  CBattleStatus& operator=(const CBattleStatus&) = delete;

  // The number drawer, the gauge frame plane ("obj/tex_sys45.bmt"), the gauge
  // plane ("obj/tex_sys46.bmt") and the backdrop ("obj/tex_sys23.bmt"), each
  // failure logged with the battle's text. 0 or E_FAIL.
  HRESULT Create(CManageD3D* environment);
  // Side 0's or 1's icon plane "obj/tex_ic%02d.bmt". 0 or E_FAIL (logged).
  HRESULT CreateIcon(int side, int characterNumber);

  HRESULT DrawBackdrop(const status_layout::BattleView& view) { return vq3::DrawBackdrop(Planes(), view); }
  HRESULT Draw(const status_layout::BattleView& view, CCharacter* const characters[2]) {
    return DrawStatus(Planes(), view, characters);
  }
  HRESULT DrawFps(int framesPerSecond, int state) { return DrawFrameRate(Planes(), framesPerSecond, state); }

  StatusPlanes Planes() const;
  CDrawNumber* GetNumbers() const { return numbers.get(); }
  CD3DSquare* GetIconPlane(int side) const { return icons[side & 1].get(); }

 private:
  CManageD3D* environment;
  std::unique_ptr<CDrawNumber> numbers;
  std::unique_ptr<CD3DSquare> frame;
  std::unique_ptr<CD3DSquare> gauge;
  std::unique_ptr<CD3DSquare> backdrop;
  std::unique_ptr<CD3DSquare> icons[2];
  int numberTexture;
};

}  // namespace vq3
