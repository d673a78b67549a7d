/*
 * Keeps the words the story has shown, for the backlog. Restart seeds the marker and page-wait
 * pair that the first page follows, Append trims the oldest words, and FindPage counts page-wait
 * pairs back from the end to find one page's range.
 */
#include "virelquand/game/story/text/novel_history.h"

namespace vq3 {

void NovelHistory::Restart() {
  words.clear();
  words.reserve(kLimit);
  words.push_back(kNovelMarker);
  words.push_back(kHistoryPageWait);
}

void NovelHistory::Append(WORD word) {
  words.push_back(word);
  // When the vector reaches 9900 words, only the newest 5000 stay, so every index FindPage gave
  // before the trim points at other words afterwards.
  if (words.size() >= kLimit) words.erase(words.begin(), words.end() - static_cast<std::ptrdiff_t>(kKept));
}

void NovelHistory::AppendMark(WORD kind) {
  Append(kNovelMarker);
  Append(kind);
}

WORD NovelHistory::At(std::size_t i) const { return i < words.size() ? words[i] : kNovelEndOpcode; }

bool NovelHistory::FindPage(int n, std::size_t& begin, std::size_t& end) const {
  if (n < 1 || words.size() < 2) return false;
  int counted = 0;
  std::size_t newer = 0;  // the counted pair that ends the page
  // The loop starts at size minus 2, so words[i + 1] is always in range.
  for (std::size_t i = words.size() - 1; i-- > 0;) {
    if (words[i] != kNovelMarker || words[i + 1] != kHistoryPageWait) continue;
    if (i + 2 == words.size()) continue;  // the page on the screen is waiting
    ++counted;
    if (counted == n) newer = i;
    if (counted == n + 1) {
      begin = i + 2;
      end = newer;
      return true;
    }
  }
  return false;
}

}  // namespace vq3
