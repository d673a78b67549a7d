#pragma once
// The base of every game mode: the same frame of life for all of them (a
// fade-in of `fadeLength` steps, a running phase, a fade-out whose end tells
// the application that the mode has finished) and the mode's own system
// effect manager for its screen fades.
#include "platform/core/win32_types.h"

namespace vq4 {

class CManageD3D;
class CManageSystem;
class CManageEffect;
struct ModeOutcome;

class CModeBase {
 public:
  // Phases the base step knows; derived modes may use other values.
  static constexpr int kPhaseFadeIn = 1;
  static constexpr int kPhaseRun = 2;
  static constexpr int kPhaseFadeOut = 8;
  static constexpr unsigned kDefaultFadeLength = 30;

  CModeBase();
  virtual ~CModeBase();
  CModeBase(const CModeBase&) = delete;
  CModeBase& operator=(const CModeBase&) = delete;

  virtual HRESULT Init(CManageD3D* environment, CManageSystem* manageSystem) { return S_OK; }
  // 0 to go on, 1 when the fade-out has run out, E_FAIL when the effects fail.
  virtual HRESULT FrameShift();
  virtual HRESULT Draw() { return S_OK; }
  // Not called by this edition's application.
  virtual HRESULT Restore() { return S_OK; }
  // Fills the mode's part of what the transition table reads once the mode
  // has finished; a mode that leaves nothing keeps the defaults.
  virtual void TellOutcome(ModeOutcome* outcome) const {}

  int GetPhase() const { return phase; }
  unsigned GetFrameCounter() const { return frameCounter; }
  unsigned GetFadeLength() const { return fadeLength; }
  CManageEffect* GetSystemEffects() const { return systemEffects; }

 protected:
  // Creates the mode's system effect manager with the game's effect flags.
  HRESULT CreateSystemEffects();
  // The start of every mode screen's draw: the target cleared to opaque black
  // and depth writing and testing off.
  void BeginScreen();
  // Adds system effect `number` (10 fades from the colour into the picture,
  // 11 from the picture into the colour) lasting `life` steps.
  HRESULT AddScreenFade(int number, int life, const float* colour);
  // Phase 8 for `length` steps, with the fade into the colour.
  HRESULT BeginFadeOut(unsigned length, int life, const float* colour);

  CManageD3D* env;
  CManageSystem* system;
  CManageEffect* systemEffects;
  int phase;
  unsigned frameCounter;
  unsigned fadeLength;
};

}  // namespace vq4
