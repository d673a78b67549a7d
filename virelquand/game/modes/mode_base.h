#pragma once
// The base of every mode of this edition but the battle: a fade-in of a fixed
// number of steps, a running phase the mode drives itself, and a fade-out
// after which the mode's step reports that it has finished. It holds what
// every mode screen needs: the Direct3D environment, the device, the game
// system manager and the mode's own system effect manager (its fades).
#include "platform/d3d8/d3d8.h"

class CManageInput;

namespace vq3 {

class CManageD3D;
class CManageEffect;
class CManageGameSystem;
struct ModeOutcome;

class CModeBase {
 public:
  // Phases the base step knows; the modes use further values for their own
  // running sub-states, which the base treats like kPhaseRun.
  static constexpr int kPhaseFadeIn = 1;
  static constexpr int kPhaseRun = 2;
  static constexpr int kPhaseFadeOut = 8;
  static constexpr unsigned kDefaultLength = 30;

  CModeBase() = default;
  // Deletes the system effect manager; each mode's own destructor first
  // deletes what its initialisation made.
  virtual ~CModeBase();
  CModeBase(const CModeBase&) = delete;
  CModeBase& operator=(const CModeBase&) = delete;

  // Each mode's step does its work first and ends with the base step,
  // returning its result: 0 while the mode runs, 1 once the fade-out has
  // ended, negative on failure.
  virtual HRESULT FrameShift(CManageInput* input);
  virtual HRESULT Draw() { return S_OK; }
  // The battle's further calls, made by the application only while the
  // battle is the current mode (every mode is built and held alike): after
  // Draw, the frame-rate figure and then the pause menu; Restore after a
  // device reset. The base does nothing.
  virtual HRESULT DrawFps(unsigned framesPerSecond) { return S_OK; }
  virtual HRESULT DrawMenu() { return S_OK; }
  virtual HRESULT Restore() { return S_OK; }
  // Fills the mode's part of what the transition table reads once the mode
  // has finished (ModeOutcome); a mode that leaves nothing keeps the defaults.
  virtual void TellOutcome(ModeOutcome* outcome) const {}

  int GetPhase() const { return phase; }
  unsigned GetFrameCounter() const { return frameCounter; }
  unsigned GetLength() const { return length; }
  CManageEffect* GetSystemEffects() const { return systemEffects; }

 protected:
  // The common start of every mode's initialisation: E_POINTER for a null
  // environment or game system manager (the mode logs its own shown line);
  // stores them and the device and creates the system effect manager with
  // `effectFlags` (the settings' or BattleInfo's, 0xFFFF for the modes that
  // have neither).
  HRESULT InitBase(CManageD3D* environment, CManageGameSystem* gameSystem, DWORD effectFlags);
  // The fade-in (system effect 10, 30 frames, black 0 or white 0xFFFFFF).
  HRESULT StartFadeIn(int colour);
  // Phase 8 for `steps` steps, with the fade-out (effect 11, 30 frames, black).
  HRESULT StartFadeOut(unsigned steps);

  CManageD3D* environment = nullptr;
  CManageGameSystem* gameSystem = nullptr;
  CManageEffect* systemEffects = nullptr;
  IDirect3DDevice8* device = nullptr;
  int phase = kPhaseFadeIn;
  unsigned frameCounter = 0;
  unsigned length = kDefaultLength;
};

}  // namespace vq3
