#pragma once
// The record viewer's rules apart from its pictures: the versus table's
// cells and row totals, the plays of all characters, and how the replay
// list's page and cursor line move over a list of ten lines to a page.
#include "virelquand/game/system/record_file.h"

namespace vq3 {

constexpr int kListLines = 10;

// A figure of the versus table and its style for the number drawer (1 even,
// 2 ahead, 3 behind).
struct VersusFigure {
  int value;
  int style;
};

// Row character r against column character c (r != c): tenths of the wins,
// 5 for a pair that never met.
VersusFigure VersusCell(const RecordFile& records, int r, int c);
// Row r's share of wins in percent over the first `count` characters, 0
// without any battle.
VersusFigure VersusRowTotal(const RecordFile& records, int r, int count);
// The table's steps for `count` characters (50 and 41 for 11, 40 and 33 for 13).
float VersusColumnStep(int count);
float VersusRowStep(int count);
// The plays of characters 0 to 12, 1 when none (a share divides by it).
int TotalPlays(const RecordFile& records);
// Every character's versus-human wins against each opponent become 0.
void ClearVersusRecords(RecordFile& records);

// A place in the replay list.
struct ListPlace {
  int page = 0;
  int line = 0;
  int Index() const { return kListLines * page + line; }
};

// The pages of `count` replays, 0 without any.
int ListPageCount(int count);
// The lines on a page (0 when the page lies beyond the list).
int LinesOnPage(int count, int page);
// The place after the list was read again: when the entry under the cursor
// is gone the cursor steps back one line (from line 0 to line 9 of the
// previous page); when files vanished from outside and the place still lies
// beyond the list, it moves to the list's last page and that page's last
// line, so a page never shows lines that are not there.
ListPlace FitToList(ListPlace place, int count);
// Left (-1) or right (+1) over the pages, wrapping; a line beyond the new
// page's lines becomes its last line. Only for more than ten replays.
ListPlace TurnPage(ListPlace place, int step, int count);
// Up: the line before; from line 0 the previous page's last line, and from
// line 0 of the first page *leave is set (the record page).
ListPlace LineUp(ListPlace place, int count, bool* leave);
// Down: the next line; past the page's last line line 0, and with more than
// ten replays the next page (wrapping). *turned says whether the page changed.
ListPlace LineDown(ListPlace place, int count, bool* turned);

}  // namespace vq3
