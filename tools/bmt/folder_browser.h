#pragma once
// The folder browser of the output folder chooser: the current folder, its
// subfolders (folders only: no files, no hidden folders), and the user's
// answer. Drawn with Dear ImGui over the whole back buffer.
#include <string>
#include <vector>

#include "platform/core/win32_types.h"

namespace platform {
class ImGuiWindow;
}

namespace bmt {

class FolderBrowser {
 public:
  enum class State { kOpen, kChosen, kCancelled };

  // Opens at `start`, or at the nearest folder above it that exists.
  explicit FolderBrowser(const std::string& start);

  const std::string& folder() const { return folder_; }
  const std::vector<std::string>& subfolders() const { return subfolders_; }
  // The subfolder marked by a click (-1: none).
  int selected() const { return selected_; }
  State state() const { return state_; }
  // The chosen folder once the state is kChosen.
  const std::string& chosen() const { return chosen_; }

  // Goes into a subfolder of the current folder; false when there is none of that name.
  bool Enter(const std::string& name);
  // Goes to the folder above (the root stays the root).
  void Up();
  void Select(int index);
  // The marked subfolder, or the current folder when none is marked.
  void Choose();
  void Cancel();

  // The names the browser shows; `listing` changes whenever they do.
  std::string Texts() const;
  int listing() const { return listing_; }
  // One ImGui frame's window of the browser; the caller began the frame.
  void Frame(const char* title);

  // Where the last frame put the controls, in back-buffer pixels (tests
  // click them): the buttons' centres and each visible row's centre.
  struct Layout {
    POINT ok{}, cancel{}, up{};
    std::vector<std::pair<int, POINT>> rows;  // subfolder index, centre
  };
  const Layout& layout() const { return layout_; }

 private:
  void List();

  std::string folder_;
  std::vector<std::string> subfolders_;
  bool unreadable_ = false;
  int listing_ = 0;
  int selected_ = -1;
  State state_ = State::kOpen;
  std::string chosen_;
  Layout layout_;
};

}  // namespace bmt
