#pragma once
// The input history of one character: the last 60 input words, newest first,
// and the command matching the character runs on them every step. Shared by
// both editions of the game.
#include <memory>

#include "platform/core/win32_types.h"

class CInputRing {
 public:
  static constexpr int kLength = 60;

  // Bits of a command element (the low byte holds its directions and buttons).
  static constexpr WORD kAnyDirection = 0x0100;   // any of its directions held is enough
  static constexpr WORD kAnyButton = 0x0200;      // any of its buttons held is enough
  static constexpr WORD kNoDirection = 0x0400;    // none of its directions may be held
  static constexpr WORD kNoButton = 0x0800;       // none of its buttons may be held
  static constexpr WORD kButtonsOnly = 0x1000;    // directions are ignored
  static constexpr WORD kDirectionsOnly = 0x2000; // buttons are ignored

  CInputRing();
  ~CInputRing() = default;
  CInputRing(const CInputRing&) = delete;
  CInputRing& operator=(const CInputRing&) = delete;

  // Makes the word the newest (only its low 8 bits are kept), overwriting the oldest; 0.
  int Push(WORD word);
  // Sets all 60 words to 0; 0.
  int Clear();
  // 0 when the command (elements newest first) is found: its last element in
  // the newest word and the whole command within the newest `window` words,
  // non-matching words in between skipped; else 1. A count of 0 gives 0.
  int FindCommand(const WORD* elements, int count, int window) const;
  // 1 when holdMask has been held in the newest 1 to maxLength words and not
  // in the word before them, with no stopMask bit in any of those words.
  int IsShortHold(WORD holdMask, WORD stopMask, int maxLength) const;
  // The fixed form: left freshly pressed within 7 words, button 4 not held.
  int IsShortHold() const { return IsShortHold(0x04, 0x80, 7); }

  // The word `age` steps old (0 = newest).
  WORD Word(int age) const;

 private:
  struct Node {
    WORD word;
    Node* next;  // one step older
    Node* prev;  // one step newer
  };

  static bool Matches(WORD element, WORD word);

  std::unique_ptr<Node[]> nodes_;
  Node* head_;  // the newest word
};
