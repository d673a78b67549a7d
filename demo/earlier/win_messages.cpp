// The win messages "dat/msg_chr%02d.dat" of every demo fighter: for each
// grade (how much life the winner kept) a few pairs of lines for any
// opponent, and one line for the fighter's rival, in full-width Shift-JIS.
#include <string>

#include "demo/earlier/earlier_set.h"
#include "demo/earlier/screen_art.h"
#include "demo/writers/message_writer.h"

namespace demo::earlier {

namespace {

// Latin capitals, digits and spaces as full-width Shift-JIS characters.
std::string Wide(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch >= 'A' && ch <= 'Z') {
      out += '\x82';
      out += static_cast<char>(0x60 + (ch - 'A'));
    } else if (ch >= '0' && ch <= '9') {
      out += '\x82';
      out += static_cast<char>(0x4F + (ch - '0'));
    } else if (ch == '!') {
      out += "\x81\x49";
    } else if (ch == '.') {
      out += "\x81\x42";
    } else {
      out += "\x81\x40";
    }
  }
  return out;
}

void AddWinMessages(DemoSet& set) {
  const char* lines[4][2][2] = {
      {{"A FLAWLESS WIN!", "COME BACK STRONGER."}, {"TOO EASY.", "WHO IS NEXT?"}},
      {{"A GOOD FIGHT.", "BUT I AM STILL AHEAD."}, {"NOT BAD AT ALL.", "TRAIN SOME MORE."}},
      {{"THAT WAS CLOSE.", "YOU MADE ME SWEAT."}, {"I HAD TO TRY HARD.", "WELL FOUGHT."}},
      {{"BARELY STANDING...", "BUT I WON."}, {"ONE MORE HIT", "AND I WOULD BE DOWN."}},
  };
  for (int c = 0; c < kScreenFighters; ++c) {
    std::vector<writers::MessageEntry> entries;
    const int rival = (c + 1) % kScreenFighters;
    // The rival's line comes first: the first matching entry is used.
    entries.push_back({rival, 0, {{Wide(std::string("NOT EVEN CLOSE, ") + ScreenFighterOf(rival).name + "."),
                                   Wide("AS ALWAYS.")}}, std::nullopt});
    for (int grade = 0; grade < 4; ++grade) {
      writers::MessageEntry entry{99, grade, {}, std::nullopt};
      for (const auto& pair : lines[grade]) entry.pairs.push_back({Wide(pair[0]), Wide(pair[1])});
      entries.push_back(entry);
    }
    set.AddToArchive(kDat, NumberedName("dat/msg_chr%02d.dat", c), writers::BuildMessageFile(entries));
  }
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("win_messages", AddWinMessages);

}  // namespace demo::earlier
