/*
 * Draws the launcher's dialog each frame with Dear ImGui from the layout table and feeds the
 * window's keys and characters into the view's own ImGui context. HandleMessage only queues key
 * changes and characters. Frame applies them inside that context, then runs NewFrame, DrawDialog
 * and Render within one Direct3D 9 scene. DrawDialog reads enabled and checked state from the
 * launcher and passes each button or radio click to Launcher::Command. Edit fields write straight
 * into the launcher's control strings.
 */
#include "tools/netvstool/dialog_ui.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <set>
#include <string>

#include "tools/netvstool/dialog_layout.h"
#include "tools/netvstool/name_text.h"

namespace netvstool {
namespace {

constexpr ImU32 kText = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kFrame = IM_COL32(160, 160, 160, 255);

// What an edit field takes: its characters and its length in bytes.
struct FieldRule {
  enum Chars { kAny, kDigits, kAddress } chars;
  int limit;
};

// Returning 1 from the character filter drops the character; every field drops control characters
// below 0x20. After an edit, a text longer than limit bytes is cut to what CutUtf8 keeps, and the
// rest is deleted from ImGui's buffer.
int FieldCallback(ImGuiInputTextCallbackData* data) {
  const FieldRule* rule = static_cast<const FieldRule*>(data->UserData);
  if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) {
    const ImWchar c = data->EventChar;
    if (rule->chars == FieldRule::kDigits) return (c >= '0' && c <= '9') ? 0 : 1;
    if (rule->chars == FieldRule::kAddress) return ((c >= '0' && c <= '9') || c == '.') ? 0 : 1;
    return c < 0x20 ? 1 : 0;
  }
  if (data->EventFlag == ImGuiInputTextFlags_CallbackEdit && data->BufTextLen > rule->limit) {
    const std::string kept = CutUtf8(std::string(data->Buf, static_cast<std::size_t>(data->BufTextLen)),
                                     static_cast<std::size_t>(rule->limit));
    data->DeleteChars(static_cast<int>(kept.size()), data->BufTextLen - static_cast<int>(kept.size()));
  }
  return 0;
}

// Role 1 checks the server radio and role 2 the client radio. A rate radio is checked when its
// rate equals the controls' frameRate.
bool Checked(const Launcher& launcher, int id) {
  const Controls& c = launcher.controls();
  if (id == kIdServerRole) return c.role == 1;
  if (id == kIdClientRole) return c.role == 2;
  for (const RateButton& b : kRateButtons)
    if (b.id == id) return c.frameRate == b.rate;
  return false;
}

// Maps an edit field's id to the launcher string it edits; any other id gives null.
std::string* FieldText(Launcher& launcher, int id) {
  switch (id) {
    case kIdName:
      return &launcher.controls().name;
    case kIdServerPort:
      return &launcher.controls().serverPort;
    case kIdClientPort:
      return &launcher.controls().clientPort;
    case kIdAddress:
      return &launcher.controls().address;
    default:
      return nullptr;
  }
}

}  // namespace

void DrawDialog(Launcher& launcher) {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(3, 2));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(240, 240, 240, 255));
  ImGui::Begin("##netvstool", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 origin = ImGui::GetWindowPos();
  static const FieldRule kNameRule{FieldRule::kAny, static_cast<int>(kNameLimit)};
  static const FieldRule kPortRule{FieldRule::kDigits, 10};
  static const FieldRule kAddressRule{FieldRule::kAddress, 15};

  for (std::size_t i = 0; i < kDialogItemCount; ++i) {
    const DialogItem& item = kDialogItems[i];
    const float x = ToPixels(item.x), y = ToPixels(item.y), w = ToPixels(item.width), h = ToPixels(item.height);
    // The part after ## makes each ImGui id unique without showing it. Items with id 0 use 100000
    // plus their table index instead.
    const std::string label = std::string(item.text) + "##" + std::to_string(item.id ? item.id : 100000 + i);
    // Id 0 items are always enabled; the launcher treats any id it has no entry for as enabled.
    const bool enabled = item.id == 0 || launcher.Enabled(item.id);
    ImGui::BeginDisabled(!enabled);
    switch (item.kind) {
      case ItemKind::kGroupBox:
        draw->AddRect(ImVec2(origin.x + x, origin.y + y), ImVec2(origin.x + x + w, origin.y + y + h), kFrame);
        break;
      case ItemKind::kLabel:
        ImGui::SetCursorPos(ImVec2(x, y));
        ImGui::TextUnformatted(item.text);
        break;
      case ItemKind::kButton:
      case ItemKind::kDefaultButton:
        ImGui::SetCursorPos(ImVec2(x, y));
        if (ImGui::Button(label.c_str(), ImVec2(w, h))) launcher.Command(item.id);
        // The default button gets an extra dark frame over the rectangle ImGui just drew for it.
        if (item.kind == ItemKind::kDefaultButton)
          draw->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), kText);
        break;
      case ItemKind::kRadio:
        // Radios and fields are centred vertically in their template height, because ImGui's frame
        // height differs from it.
        ImGui::SetCursorPos(ImVec2(x, y + (h - ImGui::GetFrameHeight()) / 2));
        if (ImGui::RadioButton(label.c_str(), Checked(launcher, item.id))) launcher.Command(item.id);
        break;
      case ItemKind::kEdit:
      case ItemKind::kNumberEdit:
      case ItemKind::kAddress: {
        const FieldRule* rule = item.kind == ItemKind::kEdit         ? &kNameRule
                                : item.kind == ItemKind::kNumberEdit ? &kPortRule
                                                                     : &kAddressRule;
        ImGui::SetCursorPos(ImVec2(x, y + (h - ImGui::GetFrameHeight()) / 2));
        ImGui::PushItemWidth(w);
        // The string comes from FieldText, which maps each edit-kind id in the table.
        ImGui::InputText(label.c_str(), FieldText(launcher, item.id),
                         ImGuiInputTextFlags_CallbackCharFilter | ImGuiInputTextFlags_CallbackEdit, FieldCallback,
                         const_cast<FieldRule*>(rule));
        ImGui::PopItemWidth();
        break;
      }
    }
    ImGui::EndDisabled();
  }
  // The status lines are placed in fixed client-area pixels, not dialog units.
  draw->AddText(ImVec2(origin.x + kServerStatusX, origin.y + kServerStatusY), kText, launcher.ServerStatus().c_str());
  draw->AddText(ImVec2(origin.x + kClientStatusX, origin.y + kClientStatusY), kText, launcher.ClientStatus().c_str());
  ImGui::End();
  ImGui::PopStyleColor();
  // Pops the three style variables and the one colour pushed at the top, in matching counts.
  ImGui::PopStyleVar(3);
}

// Release first, so a second Create starts from nothing. device_ is set only once the ImGui window
// exists, so Frame fails until then. The key map is written into the view's context, and the
// caller's current context is restored afterwards.
HRESULT DialogView::Create(HWND window, IDirect3DDevice9* device) {
  Release();
  const HRESULT hr = ui_.Create(window, device, kFontPixels);
  if (FAILED(hr)) return hr;
  device_ = device;
  // Every static label's text is passed to NeedText before the first frame.
  for (std::size_t i = 0; i < kDialogItemCount; ++i) ui_.NeedText(kDialogItems[i].text);
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(ui_.context());
  ImGuiIO& io = ImGui::GetIO();
  io.KeyMap[ImGuiKey_Tab] = VK_TAB;
  io.KeyMap[ImGuiKey_LeftArrow] = VK_LEFT;
  io.KeyMap[ImGuiKey_RightArrow] = VK_RIGHT;
  io.KeyMap[ImGuiKey_UpArrow] = VK_UP;
  io.KeyMap[ImGuiKey_DownArrow] = VK_DOWN;
  io.KeyMap[ImGuiKey_Home] = VK_HOME;
  io.KeyMap[ImGuiKey_End] = VK_END;
  io.KeyMap[ImGuiKey_Delete] = VK_DELETE;
  io.KeyMap[ImGuiKey_Backspace] = VK_BACK;
  io.KeyMap[ImGuiKey_Enter] = VK_RETURN;
  io.KeyMap[ImGuiKey_Escape] = VK_ESCAPE;
  ImGui::SetCurrentContext(previous);
  return D3D_OK;
}

void DialogView::Release() {
  ui_.Release();
  device_ = nullptr;
  keys_.clear();
  characters_.clear();
}

// Messages the ImGui window takes come first. Keys are then queued for ApplyKeys rather than
// written into io at once, and every key-down, key-up and character message counts as taken.
bool DialogView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!ui_.created()) return false;
  if (ui_.HandleMessage(message, wParam, lParam)) return true;
  const int vk = static_cast<int>(wParam);
  switch (message) {
    case WM_KEYDOWN:
      // Only key codes 1 to 511 are queued, since they index io.KeysDown.
      if (vk > 0 && vk < 512) keys_.push_back({vk, true});
      // Characters the window layer does not make of these keys.
      if (vk == VK_OEM_PERIOD || vk == VK_DECIMAL) characters_.push_back('.');
      if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) characters_.push_back('0' + (vk - VK_NUMPAD0));
      // GetAsyncKeyState is negative, its high bit set, while Shift is held, which turns the minus
      // key into an underscore.
      if (vk == VK_OEM_MINUS) characters_.push_back(GetAsyncKeyState(VK_SHIFT) < 0 ? '_' : '-');
      return true;
    case WM_KEYUP:
      if (vk > 0 && vk < 512) keys_.push_back({vk, false});
      return true;
    case WM_CHAR:
      // Control characters and DEL are dropped, as the field filter would drop them.
      if (wParam >= 0x20 && wParam != 0x7F) characters_.push_back(static_cast<unsigned>(wParam));
      return true;
    default:
      return false;
  }
}

void DialogView::ApplyKeys() {
  ImGuiIO& io = ImGui::GetIO();
  // Changes up to the release of a key pressed in this frame: a quick press
  // and release between two frames still reaches the field.
  std::set<int> pressed;
  while (!keys_.empty()) {
    const KeyChange k = keys_.front();
    // A queued release of a key already pressed in this frame is left for the next frame. So down
    // A then up A between two frames gives A down now and A up in the next frame.
    if (!k.down && pressed.count(k.vk)) break;
    keys_.pop_front();
    io.KeysDown[k.vk] = k.down;
    if (k.down) pressed.insert(k.vk);
  }
  // Characters all go in at once; unlike key releases, none are held back.
  for (unsigned c : characters_) io.AddInputCharacter(c);
  characters_.clear();
}

// The scene is ended even when NewFrame or Render fails, and that failure is returned.
HRESULT DialogView::Frame(Launcher& launcher) {
  if (!device_ || !ui_.created()) return E_FAIL;
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kFaceColour, 1.0f, 0);
  if (FAILED(device_->BeginScene())) return E_FAIL;
  // The name and both status lines change while the dialog is open, so their text is passed to
  // NeedText every frame.
  ui_.NeedText(launcher.controls().name + launcher.ServerStatus() + launcher.ClientStatus());
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(ui_.context());
  ApplyKeys();
  ImGui::SetCurrentContext(previous);
  HRESULT hr = ui_.NewFrame();
  if (SUCCEEDED(hr)) {
    DrawDialog(launcher);
    hr = ui_.Render();
  }
  device_->EndScene();
  return hr;
}

}  // namespace netvstool
