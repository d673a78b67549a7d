#pragma once
// The output folder chooser of the maker and the converter: a folder browser
// drawn in the tool's own window until the user chooses or cancels.
#include <functional>
#include <string>

#include "platform/win/shellapi.h"

// The title the chooser shows.
inline constexpr const char* kChooseFolderTitle = "选择文件输出路径";
namespace bmt {
// Told when the chooser cannot be drawn (the drop is then skipped).
inline constexpr const char* kNoChooser = "The folder chooser cannot be shown.";
}  // namespace bmt

// Runs the chooser in the owner's window: folders only; Enter or OK chooses
// the marked folder (or the one shown), Escape, Cancel or closing the window
// cancels (a close, Alt+F4 included, then goes on to the window). FALSE when cancelled, else
// the folder's path is in `folder`. Files dropped meanwhile are ignored.
BOOL ChooseOutputFolder(HWND owner, std::string& folder);

namespace bmt {

// The maker's and the converter's drop: asks the output folder once and,
// unless the choice is cancelled, hands the dropped files in order to `each`
// until it returns false (the rest of the drop is not looked at); then
// finishes the drop.
void ConvertEachDroppedFile(HDROP drop, HWND owner,
                            const std::function<bool(const std::string& file, const std::string& folder)>& each);

// Where the chooser opens: the folder chosen last, at first the working folder.
void SetChooserStart(const std::string& folder);
const std::string& ChooserStart();

}  // namespace bmt
