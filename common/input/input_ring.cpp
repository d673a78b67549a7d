/*
 * Keeps 60 words in a circular doubly linked ring whose head is the newest word. Push moves the
 * head to its newer neighbour, which is the oldest node, and overwrites that node, so no node is
 * ever moved or freed. Readers walk the next pointers from the head toward older words.
 */
#include "common/input/input_ring.h"

CInputRing::CInputRing() : nodes_(new Node[kLength]), head_(&nodes_[0]) {
  for (int i = 0; i < kLength; ++i) {
    nodes_[i].word = 0;
    nodes_[i].next = &nodes_[(i + 1) % kLength];
    nodes_[i].prev = &nodes_[(i + kLength - 1) % kLength];
  }
}

int CInputRing::Push(WORD word) {
  head_ = head_->prev;
  head_->word = static_cast<WORD>(word & 0xFF);
  return 0;
}

int CInputRing::Clear() {
  for (int i = 0; i < kLength; ++i) nodes_[i].word = 0;
  return 0;
}

WORD CInputRing::Word(int age) const {
  const Node* n = head_;
  // age is taken modulo 60, so an age of 60 reads the newest word again.
  for (int i = 0; i < age % kLength; ++i) n = n->next;
  return n->word;
}

bool CInputRing::Matches(WORD element, WORD word) {
  const WORD directions = element & 0x0F;
  const WORD buttons = element & 0xF0;
  bool directionOk;
  if (element & kNoDirection)
    directionOk = (word & directions) == 0;
  else if (element & kAnyDirection)
    directionOk = (word & directions) != 0;
  else
    directionOk = (word & 0x0F) == directions;
  bool buttonOk;
  if (element & kNoButton)
    buttonOk = (word & buttons) == 0;
  else if (element & kAnyButton)
    buttonOk = (word & buttons) != 0;
  else
    buttonOk = (word & 0xF0) == buttons;

  const bool buttonsOnly = (element & kButtonsOnly) != 0;
  const bool directionsOnly = (element & kDirectionsOnly) != 0;
  if (buttonsOnly && !directionsOnly) return buttonOk;
  if (directionsOnly && !buttonsOnly) return directionOk;
  return directionOk && buttonOk;
}

int CInputRing::FindCommand(const WORD* elements, int count, int window) const {
  const Node* node = head_;
  int consumed = 0;
  for (int i = 0; i < count;) {
    const bool match = Matches(elements[i], node->word);
    // The last input of a command must be the newest word.
    if (!match && node == head_) return 1;
    node = node->next;
    ++consumed;
    // The window is checked before a match counts: with window 3, the final element may match the
    // third word but not the fourth. Coming back to the head after 60 words also fails.
    if (node == head_ || consumed > window) return 1;
    if (match) ++i;
  }
  return 0;
}

int CInputRing::IsShortHold(WORD holdMask, WORD stopMask, int maxLength) const {
  const Node* node = head_;
  int run = 0;
  for (int i = 0; i < kLength; ++i, node = node->next) {
    if (node->word & stopMask) return 0;
    // With the fixed form, left held in the newest three words and not in the fourth gives 1; left
    // held in all eight newest words gives 0.
    if (!(node->word & holdMask)) return run >= 1 ? 1 : 0;
    if (++run > maxLength) return 0;
  }
  return 0;
}
