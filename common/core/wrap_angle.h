#pragma once
// Angle wrapping, shared by both editions of the game.

// Brings an angle in degrees into [-180, 180] by steps of 360 (180 and -180
// stay as they are); returns the wrapped angle.
float WrapAngle(float* angle);
