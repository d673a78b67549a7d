/*
 * Lays out the launcher's dialog as a single table of controls in dialog units, walked in order
 * when drawing, with a lookup of a row by its control id.
 */
#include "tools/netvstool/dialog_layout.h"

#include "tools/netvstool/launcher.h"

namespace netvstool {

// Positions and sizes are dialog units that ToPixels scales by 1.5: Game Start at 160,55 and 45 by
// 14 lands at 240,82.5 pixels and is 67.5 by 21. Rows with id 0 are labels and group boxes, which
// FindDialogItem never returns.
const DialogItem kDialogItems[] = {
    {kIdName, ItemKind::kEdit, "", 10, 20, 80, 15},
    {0, ItemKind::kLabel, "Player Name", 10, 10, 40, 10},
    {kIdClose, ItemKind::kButton, "Close", 160, 20, 45, 14},
    {kIdGameStart, ItemKind::kDefaultButton, "Game Start", 160, 55, 45, 14},
    {0, ItemKind::kGroupBox, "", 10, 45, 205, 90},
    {kIdServerRole, ItemKind::kRadio, "Server (Player1)", 15, 55, 65, 15},
    {0, ItemKind::kLabel, "Target FPS", 25, 75, 40, 10},
    {kIdRate60, ItemKind::kRadio, "60", 30, 85, 20, 10},
    {kIdRate50, ItemKind::kRadio, "50", 55, 85, 20, 10},
    {kIdRate40, ItemKind::kRadio, "40", 80, 85, 20, 10},
    {kIdRate30, ItemKind::kRadio, "30", 30, 95, 20, 10},
    {kIdRate20, ItemKind::kRadio, "20", 55, 95, 20, 10},
    {kIdRate10, ItemKind::kRadio, "10", 80, 95, 20, 10},
    {0, ItemKind::kLabel, "Server Port", 115, 75, 40, 10},
    {kIdServerPort, ItemKind::kNumberEdit, "", 115, 85, 22, 15},
    {kIdWait, ItemKind::kButton, "Wait", 160, 70, 45, 15},
    {kIdServerCancel, ItemKind::kButton, "Cancel", 160, 85, 45, 15},
    {0, ItemKind::kGroupBox, "", 25, 105, 180, 20},
    {0, ItemKind::kGroupBox, "", 10, 140, 205, 90},
    {kIdClientRole, ItemKind::kRadio, "Client  (Player2)", 15, 150, 65, 15},
    {0, ItemKind::kLabel, "Server IP Address", 26, 170, 65, 10},
    {kIdAddress, ItemKind::kAddress, "", 26, 180, 65, 15},
    {0, ItemKind::kLabel, "Server Port", 115, 170, 40, 10},
    {kIdClientPort, ItemKind::kNumberEdit, "", 115, 180, 22, 15},
    {kIdConnect, ItemKind::kButton, "Connect", 160, 165, 45, 15},
    {kIdClientCancel, ItemKind::kButton, "Cancel", 160, 180, 45, 15},
    {0, ItemKind::kGroupBox, "", 25, 200, 180, 20},
};
// The count comes from the array itself, so adding or removing a row needs no other change.
const std::size_t kDialogItemCount = sizeof kDialogItems / sizeof kDialogItems[0];

const DialogItem* FindDialogItem(int id) {
  // The id != 0 test keeps labels and group boxes from matching, so a lookup of 0 gives null.
  for (const DialogItem& item : kDialogItems)
    if (item.id == id && id != 0) return &item;
  return nullptr;
}

}  // namespace netvstool
