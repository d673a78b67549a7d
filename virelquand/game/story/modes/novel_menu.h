#pragma once
// The story menu ("ノベルメニュー") over the story mode: eight items (hide the
// text window, auto mode, backlog, settings, save, load, return to the title,
// close), a settings page (skip-read, text speed, the two volumes, the battle
// variant) and the save and load pages of a hundred slots, ten a page. It
// works on a copy of the menu variables that the story mode takes back when
// the menu finishes, and reads and writes the slot files itself.
#include <functional>

#include "platform/d3d8/d3d8.h"
#include "virelquand/game/story/files/save_files.h"
#include "virelquand/game/story/modes/novel_inputs.h"
#include "virelquand/game/story/script/novel_script.h"
#include "virelquand/game/story/text/novel_text_texture.h"

class CD3DTextFont;

namespace vq3 {

class CD3DSquare;
class CManageD3D;

class CNovelMenu {
 public:
  enum State {
    kNotStarted = 0,
    kOpening = 1,
    kMain = 2,
    kSettingsOpening = 3,
    kSettings = 4,
    kSettingsClosing = 5,
    kSaveOpening = 6,
    kSave = 7,
    kSaveClosing = 8,
    kLoadOpening = 9,
    kLoad = 10,
    kLoadClosing = 11,
    kClosing = 12,
  };
  enum MainItem { kHide = 0, kAuto, kBacklog, kSettingsItem, kSaveItem, kLoadItem, kTitle, kClose };
  static constexpr int kFadeFrames = 15;
  static constexpr int kBackRow = 10;  // the slot pages' back item
  static constexpr int kSettingsBackRow = 5;

  // Levels of the two volumes, applied at once when the player changes them.
  using ApplyLevels = std::function<void(int seLevel, int musicLevel)>;

  CNovelMenu() = default;
  ~CNovelMenu();
  CNovelMenu(const CNovelMenu&) = delete;
  CNovelMenu& operator=(const CNovelMenu&) = delete;

  // The cursor is the story mode's (x, y), read every frame.
  HRESULT Init(CManageD3D* environment, NovelSounds* sounds, CD3DTextFont* font, const NovelMenuVariables* variables,
               const NovelSaveRecord* current, const int* cursor, ApplyLevels applyLevels = nullptr);
  // 0 running, 1 finished, E_FAIL.
  HRESULT FrameShift(NovelInputs& in);
  HRESULT Draw();
  HRESULT RefreshSlotPage();
  // E_FAIL for a slot of 100 or above, or when the file cannot be written.
  HRESULT SaveNovelData(int slot);
  // NovelFileLoad: a missing file leaves the slot, a damaged one empties it.
  int LoadNovelData(int slot);

  int GetState() const { return state; }
  int GetMainItem() const { return mainItem; }
  int GetSettingsRow() const { return settingsRow; }
  int GetSlotRow() const { return slotRow; }
  int GetSlotPage() const { return slotPage; }
  const NovelMenuVariables& Variables() const { return variables; }
  const NovelSaveRecord& Slot(int slot) const { return slots[slot]; }
  float OpenFraction() const { return openFraction; }
  float SettingsFraction() const { return settingsFraction; }
  float SlotFraction() const { return slotFraction; }
  bool MouseMoved() const { return mouseMoved; }
  // Pictures drawn by the last Draw, in order: sheet texels (x0, x1, y0, y1),
  // size, centre and colour (for tests and screenshots' checks).
  struct DrawnPicture {
    float x0, x1, y0, y1, w, h, cx, cy;
    float colour[4];
  };
  const std::vector<DrawnPicture>& LastDrawn() const { return drawn; }

 private:
  void Enter(int next) {
    state = next;
    counter = 0;
  }
  void Se(int n);
  bool CursorIn(int x0, int x1, int y0, int y1) const;
  HRESULT MainPage(NovelInputs& in, bool& finished);
  HRESULT SettingsPage(NovelInputs& in);
  HRESULT SlotPage(NovelInputs& in);
  void ChangeSetting(int row, int direction);
  void ApplyVolumes();

  HRESULT Sheet(float x0, float x1, float y0, float y1, float w, float h, float cx, float cy, bool lit, float fraction);
  HRESULT Digit(int d, float w, float h, float cx, float cy, bool lit, float fraction);
  HRESULT DrawSettings();
  HRESULT DrawSlots();
  HRESULT SlotText(int textRow, float cx, float cy, bool lit);

  CManageD3D* environment = nullptr;
  NovelSounds* sounds = nullptr;
  CD3DTextFont* font = nullptr;
  ApplyLevels applyLevels;
  NovelMenuVariables variables;
  int state = kNotStarted;
  int counter = 0;
  int mainItem = kClose;
  int settingsRow = kSettingsBackRow;
  int slotRow = kBackRow;
  int slotPage = 0;
  float openFraction = 0.0f;
  float settingsFraction = 0.0f;
  float slotFraction = 0.0f;
  NovelSaveRecord slots[kNovelSlotCount + 1];  // 100: the current position
  bool damagedShown[kNovelSlotCount] = {};
  CNovelTextTexture textTexture;
  CD3DSquare* darkScreen = nullptr;
  CD3DSquare* sheet = nullptr;
  CD3DSquare* textPlane = nullptr;
  const int* cursor = nullptr;
  int previousCursor[2] = {0, 0};
  bool mouseMoved = false;
  std::vector<DrawnPicture> drawn;
};

}  // namespace vq3
