#pragma once
// The story mode (CModeNovel, mode 12): a scripted novel. Each frame the
// script runs up to its next wait; the player ends line and page waits, opens
// the menu (F1 or the right mouse button), pages back through the backlog
// (up or the wheel), hides the text window (button 2), and can switch on the
// automatic mode. It ends when the script ends the story or asks for a
// battle, or when the menu returns to the title.
#include "platform/d3d8/d3d8.h"
#include "virelquand/game/modes/mode_base.h"
#include "virelquand/game/story/files/save_files.h"
#include "virelquand/game/story/modes/novel_inputs.h"
#include "virelquand/game/story/modes/novel_sounds.h"
#include "virelquand/game/story/script/novel_layer_set.h"
#include "virelquand/game/story/script/novel_script.h"
#include "virelquand/game/story/text/novel_text.h"
#include "virelquand/game/story/text/novel_text_texture.h"

class CD3DTextFont;

namespace vq3 {

class CD3DSquare;
class CNovelMenu;

// The six vertices (x, y, z, u, v in clip space) of the text quad covering
// the 800 x 600 screen, shifted by (dx, dy) pixels.
void NovelTextQuad(float dx, float dy, float (&vertices)[6][5]);

class CModeNovel : public CModeBase, private NovelScenarioFiles {
 public:
  static constexpr unsigned kRunLength = 50;
  static constexpr int kTextQuads = 5;  // the text, then its four outline shifts

  CModeNovel();
  ~CModeNovel() override;

  // Scenario 0 is taken as 1; label 0 is the scenario's first word.
  HRESULT Init(CManageD3D* environment, CManageGameSystem* gameSystem, int scenario, int label);
  void SetClientSize(int width, int height) {
    clientWidth = width;
    clientHeight = height;
  }
  HRESULT FrameShift(CManageInput* input) override;
  HRESULT Draw() override;
  void TellOutcome(ModeOutcome* outcome) const override;

  // One frame on inputs already gathered (FrameShift gathers them and holds
  // back what this took). 0 running, 1 finished, E_FAIL.
  HRESULT Step(NovelInputs& in);

  HRESULT LoadDefinitions();
  HRESULT LoadEvents(int scenario) { return script.LoadEvents(scenario); }
  // Failures are shown by the writer; the story goes on.
  HRESULT SaveNovelRecord();
  // NovelFileLoad; the volumes and the text speed are applied.
  int LoadNovelRecord();
  // 0 shown, 1 no such page.
  HRESULT ShowBacklogPage(int page) { return text.ShowBacklogPage(page); }
  // 0 restoring from the next frame; S_FALSE when the record's scenario
  // cannot be read or its position lies outside the scenario's words (the
  // story goes on where it stands, the failure shown); E_FAIL for no record.
  HRESULT RestoreSavedPosition(const NovelSaveRecord* record);
  void ApplyVolumes(int seLevel, int musicLevel) { sounds.ApplyLevels(seLevel, musicLevel); }
  // The sounds the script and the menu play (the game system manager's by default).
  void SetSounds(NovelSounds* out);

  CNovelScript& Script() { return script; }
  CNovelText& Text() { return text; }
  CNovelLayerSet& Layers() { return layers; }
  CNovelMenu* Menu() const { return menu; }
  NovelMenuVariables& MenuVariables() { return variables; }
  const NovelSaveRecord& CurrentRecord() const { return current; }
  const NovelBattleRequest& Request() const { return script.Request(); }
  const int* Cursor() const { return cursor; }
  unsigned RunFrames() const { return runFrames; }
  bool Restoring() const { return restoring; }
  const CD3DSquare* WindowPlane() const { return windowPlane; }
  const CD3DSquare* IconPlane() const { return iconPlane; }
  const CD3DSquare* CursorPlane() const { return cursorPlane; }
  const CNovelTextTexture& TextTexture() const { return textTexture; }
  const CNovelTextTexture& BacklogTexture() const { return backlogTexture; }
  CD3DTextFont* Font() const { return font; }

 private:
  // NovelScenarioFiles: scenarios through the archive reader, the story record in "savedata".
  HRESULT LoadScenario(int scenario, NovelScenario& out) override;
  HRESULT SaveStoryRecord() override { return SaveNovelRecord(); }

  HRESULT CreateTextQuads();
  HRESULT CreatePlanes();
  HRESULT RunRestore();
  HRESULT RunAndMaybeEnd();
  HRESULT StepMenu(NovelInputs& in, bool& frameEnds);
  HRESULT OpenMenu();
  void UpdateWindowPlane();
  void FillCurrentRecord();
  HRESULT DrawTextQuad(int quad, IDirect3DTexture8* texture, const float* colour);
  HRESULT DrawPlane(CD3DSquare* plane);

  int clientWidth = 800;
  int clientHeight = 600;
  CD3DTextFont* font = nullptr;
  CNovelTextTexture textTexture;
  CNovelTextTexture backlogTexture;
  IDirect3DVertexBuffer8* textQuads[kTextQuads] = {};
  CD3DSquare* windowPlane = nullptr;
  CD3DSquare* shadePlane = nullptr;
  CD3DSquare* iconPlane = nullptr;
  CD3DSquare* cursorPlane = nullptr;

  CNovelLayerSet layers;
  CNovelText text;
  CNovelScript script;
  CNovelSounds sounds;
  NovelSounds* soundOut = &sounds;
  NovelMenuVariables variables;
  NovelSaveRecord current;
  CNovelMenu* menu = nullptr;

  int cursor[2] = {400, 300};
  unsigned runFrames = 0;
  bool restoring = false;
  std::uint32_t restoreTarget = 0;
};

}  // namespace vq3
