#pragma once
// What the battle start prepares for a battle: the voice set of each
// character and the textures kept for the whole battle (those of every
// battle, then each character's effect pictures).
#include <vector>

namespace vq3 {

// The voice set of character c (voices 200 x set to 200 x set + 199), or -1
// for a number outside the cast.
int VoiceSetOf(int character);
constexpr int kVoicesPerSet = 200;

// The names kept for a battle of these two characters, in the order they are
// added: the battle's own pictures, then side 0's effect pictures, then side
// 1's (a picture listed for both characters appears twice).
std::vector<const char*> KeptTextures(int character0, int character1);

}  // namespace vq3
