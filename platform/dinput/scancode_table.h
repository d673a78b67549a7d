#pragma once
// The keyboard's translation between SDL scancodes (key positions) and
// DirectInput key codes, and the codes' names for scripts and messages.
#include <vector>

namespace platform {

// The DirectInput code of an SDL scancode; 0 for a key DirectInput has no code for.
int DikFromScancode(int scancode);
// The SDL scancode of a code (the main key when several keys give it); 0 for none.
int ScancodeFromDik(int dik);
// The name of a code as written after "DIK_" ("G", "LEFT", "F1"), or null.
const char* DikName(int dik);
// The code of such a name, letter case ignored ("DIK_" in front allowed); 0 for none.
int DikFromName(const char* name);
// Every code some key gives, ascending.
const std::vector<int>& KnownDikCodes();

}  // namespace platform
