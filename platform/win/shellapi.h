#pragma once
// Files dragged from the desktop onto a window. A window that accepts files
// (DragAcceptFiles, or the extended style WS_EX_ACCEPTFILES) receives one
// WM_DROPFILES per drop, wParam the drop handle; the window procedure reads
// the names with DragQueryFileA and gives the handle back with DragFinish.
#include <string>
#include <vector>

#include "platform/win/winuser.h"

struct HDROP__;
using HDROP = HDROP__*;

void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF: the number of files. A null `file` (or `size` 0): the
// length of that name without its terminating zero. Otherwise copies at most
// size - 1 bytes and a zero and returns the bytes copied. 0 for an unknown
// handle or index.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size);
void DragFinish(HDROP drop);

namespace platform {

// Test surface: puts a drop of these paths on the window into SDL's event
// queue, as the desktop does (begin, one event per file, complete); the next
// pump turns it into WM_DROPFILES when the window accepts files.
bool SimulateFileDrop(HWND hwnd, const std::vector<std::string>& paths);
// Drops made and not yet finished (leak checks in tests).
int LiveDrops();

}  // namespace platform
