/*
 * Keeps one folder and its sorted list of visible subfolders, and draws them as a full-screen Dear
 * ImGui window. The constructor and every move (Enter, Up) end in List. List rereads the folder,
 * clears the mark and bumps the listing counter that callers of Texts watch. Frame draws the
 * current listing and records where each control landed in layout_. Only after ImGui::End does it
 * apply at most one action, so a listing never changes under the frame that draws it. Choose and
 * Cancel only set the answer and the state; the caller's loop ends on that state.
 */
#include "tools/bmt/folder_browser.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <imgui.h>

#include <algorithm>
#include <filesystem>

namespace bmt {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUp = "Up";
constexpr const char* kOk = "OK";
constexpr const char* kCancel = "Cancel";
constexpr const char* kNone = "(no folders)";
constexpr const char* kUnreadable = "(this folder cannot be read)";

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Avoids a doubled separator at the root: Join("/", "x") gives "/x", and Join("/a", "x") gives
// "/a/x".
std::string Join(const std::string& folder, const std::string& name) {
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Uses ImGui screen coordinates, which match back-buffer pixels because Frame puts its window at
// (0, 0) over the whole display; the halves are truncated to whole pixels.
POINT CentreOfLastItem() {
  ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  return POINT{static_cast<LONG>((a.x + b.x) / 2), static_cast<LONG>((a.y + b.y) / 2)};
}

}  // namespace

FolderBrowser::FolderBrowser(const std::string& start) {
  std::error_code ec;
  fs::path path = start.empty() ? fs::current_path(ec) : fs::path(start);
  path = fs::absolute(path, ec).lexically_normal();
  std::string text = path.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  // Climbs one separator at a time until stat reports a folder, stopping at the root: "/d/x/gone"
  // becomes "/d/x" when only that exists.
  while (!IsFolder(text) && text != "/") {
    std::size_t slash = text.find_last_of('/');
    text = slash == 0 || slash == std::string::npos ? "/" : text.substr(0, slash);
  }
  folder_ = text;
  List();
}

void FolderBrowser::List() {
  subfolders_.clear();
  selected_ = -1;
  // Even a reread of the same folder bumps the counter, so the caller hands over the texts again.
  ++listing_;
  DIR* dir = ::opendir(folder_.c_str());
  // An unreadable folder keeps an empty list, and Frame shows kUnreadable instead of kNone.
  unreadable_ = dir == nullptr;
  if (!dir) return;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name.empty() || name[0] == '.') continue;  // ".", ".." and hidden folders
    // stat follows links, so a link to a folder is listed as a folder.
    if (IsFolder(Join(folder_, name))) subfolders_.push_back(name);
  }
  ::closedir(dir);
  std::sort(subfolders_.begin(), subfolders_.end());
}

bool FolderBrowser::Enter(const std::string& name) {
  // Only a name in the current listing is accepted, so no name can climb out of the folder.
  if (std::find(subfolders_.begin(), subfolders_.end(), name) == subfolders_.end()) return false;
  folder_ = Join(folder_, name);
  List();
  return true;
}

void FolderBrowser::Up() {
  std::size_t slash = folder_.find_last_of('/');
  if (folder_ == "/" || slash == std::string::npos) return;
  // "/a/b" becomes "/a", and "/a" becomes "/" because its only separator is at position 0.
  folder_ = slash == 0 ? "/" : folder_.substr(0, slash);
  List();
}

void FolderBrowser::Select(int index) {
  // Any index outside the listing clears the mark instead of being kept.
  selected_ = index >= 0 && index < static_cast<int>(subfolders_.size()) ? index : -1;
}

void FolderBrowser::Choose() {
  chosen_ = selected_ >= 0 ? Join(folder_, subfolders_[selected_]) : folder_;
  state_ = State::kChosen;
}

void FolderBrowser::Cancel() { state_ = State::kCancelled; }

// Every string Frame can show, run together into one text for the caller to hand on.
std::string FolderBrowser::Texts() const {
  std::string all = folder_;
  for (const std::string& name : subfolders_) all += name;
  return all + kUp + kOk + kCancel + kNone + kUnreadable;
}

void FolderBrowser::Frame(const char* title) {
  const ImGuiIO& io = ImGui::GetIO();
  // Cleared each frame, so it holds only what this frame drew.
  layout_ = Layout{};
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::Begin(title, nullptr,
               ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings);
  ImGui::TextWrapped("%s", folder_.c_str());

  // The index of a double-clicked row. It is applied after End and comes before Up, then OK, then
  // Cancel.
  int enter = -1;
  // A negative height leaves room below the list for one row of buttons.
  ImGui::BeginChild("folders", ImVec2(0, -ImGui::GetFrameHeightWithSpacing()), true);
  if (unreadable_ || subfolders_.empty()) ImGui::TextDisabled("%s", unreadable_ ? kUnreadable : kNone);
  // The clipper submits only the rows that fit the list's scrolled view, so a long folder costs
  // only its visible rows.
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(subfolders_.size()));
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      ImGui::PushID(i);
      if (ImGui::Selectable(subfolders_[i].c_str(), i == selected_, ImGuiSelectableFlags_AllowDoubleClick)) {
        selected_ = i;
        // A double click both marks the row and, once the frame has been drawn, enters it.
        if (ImGui::IsMouseDoubleClicked(0)) enter = i;
      }
      // Only rows that ImGui reports visible get a centre, so tests can click only what is on
      // screen.
      if (ImGui::IsItemVisible()) layout_.rows.emplace_back(i, CentreOfLastItem());
      ImGui::PopID();
    }
  }
  ImGui::EndChild();

  bool up = ImGui::Button(kUp);
  layout_.up = CentreOfLastItem();
  ImGui::SameLine();
  bool ok = ImGui::Button(kOk);
  layout_.ok = CentreOfLastItem();
  ImGui::SameLine();
  bool cancel = ImGui::Button(kCancel);
  layout_.cancel = CentreOfLastItem();
  ImGui::End();

  // The listing changes only after the frame that showed it.
  if (enter >= 0)
    Enter(subfolders_[enter]);
  else if (up)
    Up();
  else if (ok)
    Choose();
  else if (cancel)
    Cancel();
}

}  // namespace bmt
