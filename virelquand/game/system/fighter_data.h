#pragma once
// Whether the archives hold a fighter's data file. A character without one
// cannot be fought (the battle's set-up fails and the program would close),
// so the select screen refuses it and the computer's picks (arcade
// opponents, the demonstration, a story's opponent) pass over it. With the
// whole data set every character has its file and nothing changes.
namespace vq3 {

// True when "dat/skl_chr%02d.dat" of the character is in the archives (and
// for every character of the cast while no archive reader exists: there is
// nothing to check against); false for numbers outside the cast.
bool HasFighterData(int character);

// The character itself when it has data, else the next number of the cast
// (wrapping past the last) that has; the character itself when none has.
int FighterWithData(int character);

}  // namespace vq3
