#pragma once
// What both editions' battles take from an attack's hit level (0 to 5). The
// tables run to the later edition's highest level word, 10; levels 6 and up
// take 0.
namespace vq {

inline constexpr int kHitLevelTableSize = 11;
// Per-hit proration of the combo damage.
inline constexpr float kHitProration[kHitLevelTableSize] = {0.0f, 0.1f, 0.03f, 0.06f, 0.09f, 0.12f};
// Guard value that a guarded hit wears off.
inline constexpr float kGuardWear[kHitLevelTableSize] = {0.0f, 100.0f, 500.0f, 1000.0f, 1700.0f, 4000.0f};
// Gauge that the attacker gains.
inline constexpr float kGaugeGain[kHitLevelTableSize] = {0.0f, 150.0f, 75.0f, 300.0f, 450.0f, 600.0f};
// The victim's combo gauge scale drops by this times itself.
inline constexpr float kComboGaugeDrop[kHitLevelTableSize] = {0.0f, -0.05f, -0.1f, -0.1f, -0.3f, -0.3f};
// Power gauge that the victim of a hit gains.
inline constexpr float kHitPowerGain[kHitLevelTableSize] = {0.0f, 40.0f, 45.0f, 100.0f, 133.0f, 167.0f};

// A juggle's (or counter's) level, 0 to 4: the frames for which the victim's
// recovery is blocked.
inline constexpr int kJuggleLevelCount = 5;
inline constexpr int kJuggleRecovery[kJuggleLevelCount] = {25, 25, 50, 120, 120};

}  // namespace vq
