#pragma once
// The launcher's dialog: its caption, size and controls in dialog units, as
// the dialog template lays them out, and the pixels they take on screen.
#include <cstddef>

namespace netvstool {

inline constexpr const char* kCaption = "ネット対戦ツール（テスト）";
inline constexpr const char* kClassName = "Virelquand　ネット対戦ツール";
// Dialog units of the template's font (9 point): one unit is 1.5 pixels
// across and down.
inline constexpr float kPixelsPerUnit = 1.5f;
inline constexpr int kDialogUnitsWide = 223;
inline constexpr int kDialogUnitsHigh = 240;
inline constexpr int kDialogWidth = 335;   // pixels of the client area
inline constexpr int kDialogHeight = 360;
inline constexpr float kFontPixels = 12.0f;
// Where the two status lines are painted (pixels of the client area).
inline constexpr int kServerStatusX = 50, kServerStatusY = 167;
inline constexpr int kClientStatusX = 50, kClientStatusY = 309;

enum class ItemKind { kLabel, kEdit, kNumberEdit, kAddress, kButton, kDefaultButton, kRadio, kGroupBox };

struct DialogItem {
  int id;  // 0 for labels and group boxes
  ItemKind kind;
  const char* text;
  int x, y, width, height;  // dialog units
};

extern const DialogItem kDialogItems[];
extern const std::size_t kDialogItemCount;

// The item of a control id, or null.
const DialogItem* FindDialogItem(int id);

// Dialog units to pixels.
inline float ToPixels(int units) { return units * kPixelsPerUnit; }

}  // namespace netvstool
