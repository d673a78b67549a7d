/*
 * Derives the record viewer's figures from a RecordFile: versus cells and row totals from the
 * wins-against rows, the total of plays, and the clearing of those rows. The list helpers take a
 * ListPlace and the replay count and return a new place without touching anything else. LineUp and
 * LineDown also report through their flag whether the cursor left the list or turned a page.
 */
#include "virelquand/game/modes/rules/record_pages.h"

namespace vq3 {

// a is r's wins over c and b is c's wins over r. The tenths truncate, so a = 3, b = 1 gives 10 * 3
// / 4 = 7 with style 2. A pair that never met takes style 1 because a equals b.
VersusFigure VersusCell(const RecordFile& records, int r, int c) {
  const long long a = records.Row(r, kRowWinsAgainst + c);
  const long long b = records.Row(c, kRowWinsAgainst + r);
  const int style = a == b ? 1 : a > b ? 2 : 3;
  if (a + b == 0) return {5, style};
  return {static_cast<int>(10 * a / (a + b)), style};
}

// The diagonal is skipped. Won 2 and lost 1 give 200 / 3 = 66 with style 2, and only exactly 50 is
// drawn as even.
VersusFigure VersusRowTotal(const RecordFile& records, int r, int count) {
  long long won = 0, lost = 0;
  for (int c = 0; c < count; ++c) {
    if (c == r) continue;
    won += records.Row(r, kRowWinsAgainst + c);
    lost += records.Row(c, kRowWinsAgainst + r);
  }
  if (won + lost == 0) return {0, 1};
  const int p = static_cast<int>(won * 100 / (won + lost));
  return {p, p == 50 ? 1 : p > 50 ? 2 : 3};
}

float VersusColumnStep(int count) { return 105.0f - 5.0f * static_cast<float>(count); }
float VersusRowStep(int count) { return 85.0f - 4.0f * static_cast<float>(count); }

int TotalPlays(const RecordFile& records) {
  long long sum = 0;
  for (int c = 0; c < kCharacterCount; ++c) sum += records.Row(c, kRowPlayed);
  // The sum is taken in long long so that large rows cannot overflow, then capped at INT32_MAX. An
  // empty or negative sum gives 1, so a later division by it is defined.
  if (sum <= 0) return 1;
  return sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
}

void ClearVersusRecords(RecordFile& records) {
  for (int r = 0; r < kRecordCharacters; ++r)
    for (int c = 0; c < kRecordCharacters; ++c) records.Row(r, kRowWinsAgainst + c) = 0;
}

int ListPageCount(int count) { return count > 0 ? (count - 1) / kListLines + 1 : 0; }

int LinesOnPage(int count, int page) {
  const int rest = count - kListLines * page;
  return rest <= 0 ? 0 : rest < kListLines ? rest : kListLines;
}

ListPlace FitToList(ListPlace place, int count) {
  if (place.Index() >= count) {
    place.line -= 1;
    if (place.line < 0) {
      place.line = kListLines - 1;
      if (place.page > 0) place.page -= 1;
    }
  }
  if (count > 0 && place.Index() >= count) {
    place.page = ListPageCount(count) - 1 < place.page ? ListPageCount(count) - 1 : place.page;
    const int lines = LinesOnPage(count, place.page);
    if (place.line >= lines) place.line = lines - 1;
  }
  return place;
}

ListPlace TurnPage(ListPlace place, int step, int count) {
  const int pages = ListPageCount(count);
  if (pages == 0) return place;
  place.page = step < 0 ? (place.page <= 0 ? pages - 1 : place.page - 1)
                        : (place.page + 1 >= pages ? 0 : place.page + 1);
  const int lines = LinesOnPage(count, place.page);
  if (place.line >= lines) place.line = lines - 1;
  return place;
}

ListPlace LineUp(ListPlace place, int count, bool* leave) {
  *leave = false;
  if (place.line > 0) {
    --place.line;
  } else if (place.page == 0) {
    *leave = true;
  } else {
    --place.page;
    place.line = kListLines - 1;
  }
  (void)count;
  return place;
}

ListPlace LineDown(ListPlace place, int count, bool* turned) {
  *turned = false;
  if (place.line + 1 < LinesOnPage(count, place.page)) {
    ++place.line;
    return place;
  }
  place.line = 0;
  if (count > kListLines) {
    const int pages = ListPageCount(count);
    place.page = place.page + 1 >= pages ? 0 : place.page + 1;
    *turned = true;
  }
  return place;
}

}  // namespace vq3
