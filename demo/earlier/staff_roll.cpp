// The staff roll: its picture "obj/tex_sys28.bmt" (512 x 512, one strip of
// text per credit line) and its section of "dat/system.dat": groups of
// lines placed in the 640 x 480 layout, each shown for one pause and then
// leaving, paced by pause markers.
#include <string>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/screen_art.h"
#include "demo/earlier/sounds.h"
#include "demo/writers/staff_roll_writer.h"
#include "virelquand/game/modes/rules/mode_sheets.h"

namespace demo::earlier {

namespace {

struct Credit {
  const char* text;
  bool heading;
};

// One strip of 32 rows per line, in this order.
const Credit kCredits[] = {
    {"STAFF ROLL", true},    {"VIRELQUAND 3.01A", false}, {"GAME DESIGN", true}, {"THE DEMO TEAM", false},
    {"PROGRAM", true},       {"ONE BUILD TREE", false},   {"GRAPHICS", true},    {"BLOCK PAINTERS", false},
    {"SOUND", true},         {"SINE WAVES", false},       {"SPECIAL THANKS", true}, {"EVERY PLAYER", false},
    {"THANK YOU", true},     {"FOR PLAYING", false},
};
constexpr int kCreditCount = static_cast<int>(sizeof kCredits / sizeof kCredits[0]);
constexpr int kStrip = 32;

// The strip of line i as an entry at (x, y) of the 640 x 480 layout.
writers::StaffRollEntry Line(int i, int x, int y) { return {x, y, 1, 0, kStrip * i, 320, kStrip}; }

void AddStaffRollPicture(DemoSet& set) {
  Sheet sheet(512, 512, 0x00000000);
  for (int i = 0; i < kCreditCount; ++i)
    CentredText(sheet, 0, kStrip * i, 320, kStrip, kCredits[i].text, kCredits[i].heading ? 5 : 4,
                kCredits[i].heading ? 0xFFFFD070u : 0xFFFFFFFFu);
  set.AddToArchive(kObj2, vq3::sheets::kStaffRollPicture, sheet.Bmt());
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("staff_roll", AddStaffRollPicture);

std::vector<std::uint8_t> StaffRollSection() {
  std::vector<writers::StaffRollEntry> entries;
  entries.push_back(Line(0, 0, 0));  // entry 0 is never shown
  // Two lines a group, a heading and a name, then a pause of two seconds.
  for (int group = 0; group < kCreditCount / 2; ++group) {
    const int y = 120 + 60 * (group % 3);
    entries.push_back(Line(2 * group, 150, y));
    entries.push_back(Line(2 * group + 1, 170, y + 40));
    entries.push_back(writers::StaffRollPause(group + 1 == kCreditCount / 2 ? 240 : 120));
  }
  return writers::BuildStaffRollSection(entries);
}

}  // namespace demo::earlier
