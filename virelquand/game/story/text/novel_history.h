#pragma once
// What the story has shown, for the backlog: glyph words and the marks of the
// waits (9999, 2 a line wait; 9999, 3 a page wait). It keeps at most 9900
// words: on reaching them it keeps the newest 5000. Pages are counted back
// from the newest page wait.
#include <cstddef>
#include <vector>

#include "platform/core/win32_types.h"
#include "virelquand/game/story/files/story_data.h"

namespace vq3 {

constexpr WORD kHistoryLineWait = 2;
constexpr WORD kHistoryPageWait = 3;

class NovelHistory {
 public:
  static constexpr std::size_t kLimit = 9900;
  static constexpr std::size_t kKept = 5000;

  NovelHistory() { Restart(); }
  // Empty but for the page wait that the first page follows.
  void Restart();
  void Append(WORD word);
  void AppendMark(WORD kind);

  // Backlog page n (1 the page before the one on the screen): the words from
  // `begin` up to `end` (exclusive), between two counted page waits. False
  // when the history holds no such page. A page wait that ends the history
  // (the one on the screen is waiting) is not counted.
  bool FindPage(int n, std::size_t& begin, std::size_t& end) const;

  std::size_t Size() const { return words.size(); }
  // Past the end, the end of a stream (999), as the script's reader gives it.
  WORD At(std::size_t i) const;
  const std::vector<WORD>& Words() const { return words; }

 private:
  std::vector<WORD> words;
};

}  // namespace vq3
