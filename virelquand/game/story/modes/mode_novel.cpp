/*
 * Runs the story mode. Init builds the font, five text vertex buffers, two text canvases and four
 * helper planes, reads the mark definitions and the scenario, applies the stored record and starts
 * the script at a label. Each frame, FrameShift reads the inputs. Step then either replays the
 * script toward a restored save position, pages the backlog, or steps fades and layers and hands
 * the frame to the hidden window, the menu, the script or its wait. Draw paints the layers, then
 * the window or shade, then the text as four black copies and one white, then the menu and cursor.
 * The menu variables hold text speed, volumes and flags, and are copied back from the menu when it
 * closes. A Step or FrameShift result of 1 ends the mode.
 */
#include "virelquand/game/story/modes/mode_novel.h"

#include <cmath>
#include <cstring>
#include <new>

#include "virelquand/battle/system/manage_game_system.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/draw/manage_texture.h"
#include "virelquand/game/modes/mode_outcome.h"
#include "virelquand/game/story/modes/novel_menu.h"
#include "common/core/log.h"
#include "common/core/vertex_types.h"
#include "common/files/ext_file.h"
#include "common/font/d3d_text_font.h"

namespace vq3 {

namespace {

// Sound effect numbers for confirm, cursor move and back.
constexpr int kSeConfirm = 1, kSeMove = 2, kSeBack = 3;
// Pixel offsets of the five text quads: quad 0 carries the text itself, and quads 1 to 4 are drawn
// underneath it as outline or shadow copies.
constexpr float kQuadShift[CModeNovel::kTextQuads][2] = {{0, 0}, {2, 1}, {1, 2}, {-1, 0}, {0, -1}};
// Per vertex: position x, y, z and one texture coordinate pair.
constexpr UINT kQuadStride = 5 * sizeof(float);
constexpr const char* kIconSheet = "obj/tex_nsys002.bmt";
// Restoring a saved position runs the script this many steps at most.
constexpr long kRestoreSteps = 10000000;

constexpr const char* kLoadFailed = "イベントデータの読み込みに失敗しました。\n";

}  // namespace

void NovelTextQuad(float dx, float dy, float (&v)[6][5]) {
  // Corners top left, top right, bottom right, bottom left in screen pixels,
  // as two triangles.
  const float corner[4][2] = {{0, 0}, {800, 0}, {800, 600}, {0, 600}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    const float x = corner[order[i]][0], y = corner[order[i]][1];
    v[i][0] = (x + dx) * 0.0025f - 1.0f;
    v[i][1] = 1.0f - (y + dy) * 0.0033333334f;
    v[i][2] = 0.0f;
    v[i][3] = (x + 0.5f) / 1024.0f;
    v[i][4] = (y + 0.5f) / 1024.0f;
  }
}

// Wires the script to the layers, the text, the mode's own sounds and this mode, and the text to
// its two canvases.
CModeNovel::CModeNovel() {
  script.SetServices(&layers, &text, &sounds, this);
  script.SetMenuVariables(&variables);
  text.SetCanvases(&textTexture, &backlogTexture);
}

// A null sound sink falls back to the mode's own. The script is rewired either way, so it plays
// through the same sink as the mode.
void CModeNovel::SetSounds(NovelSounds* out) {
  soundOut = out ? out : &sounds;
  script.SetServices(&layers, &text, soundOut, this);
}

CModeNovel::~CModeNovel() {
  // The menu, which was given the font, is deleted before the font; the vertex buffers are COM
  // objects and are released, not deleted.
  delete menu;
  for (IDirect3DVertexBuffer8*& vb : textQuads) {
    if (vb) vb->Release();
    vb = nullptr;
  }
  delete windowPlane;
  delete shadePlane;
  delete iconPlane;
  delete cursorPlane;
  layers.ClearAll();
  delete font;
}

HRESULT CModeNovel::Init(CManageD3D* env, CManageGameSystem* system, int scenario, int label) {
  if (!env) {
    WriteLog(1, 1, "ノベル：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!system) {
    WriteLog(1, 1, "ノベル：クラス生成：システム管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  // Scenario 0 is taken as 1 here.
  if (scenario == 0) scenario = 1;
  clientWidth = 800;
  clientHeight = 600;
  // Fixed 800 × 600 client size, the size the text quads are built for.
  env->SetScreenSize(800.0f, 600.0f);
  if (FAILED(env->ClearKeepTextures())) return E_FAIL;
  if (FAILED(InitBase(env, system, 0xFFFF))) return E_FAIL;
  sounds.SetGameSystem(system);

  // Variables start at their defaults; LoadNovelRecord may replace them once the files are read.
  variables = NovelMenuVariables{};
  font = new (std::nothrow) CD3DTextFont;
  if (!font || FAILED(font->Create(28))) {
    WriteLog(0, 1, "ノベル：クラス生成：フォントクラスの生成に失敗しました。\n");
    return E_FAIL;
  }
  // Any failure from here on returns with whatever was built, and the destructor frees it.
  if (FAILED(CreateTextQuads())) return E_FAIL;
  if (FAILED(textTexture.Create(env, font)) || FAILED(backlogTexture.Create(env, font))) {
    WriteLog(0, 1, "ノベル：クラス生成：テキスト用テクスチャの生成に失敗しました。\n");
    return E_FAIL;
  }
  phase = kPhaseRun;
  frameCounter = 0;
  length = kRunLength;
  layers.SetEnvironment(env);
  if (FAILED(CreatePlanes())) return E_FAIL;
  text.Reset();
  text.SetTextSpeed(variables.textSpeed);

  // The definitions load before the scenario, straight into the text's mark lists.
  if (FAILED(LoadDefinitions())) return E_FAIL;
  if (FAILED(LoadEvents(scenario))) return E_FAIL;
  // Volumes from the defaults are applied first, so they hold when no record is read.
  ApplyVolumes(NovelVolumeLevel(variables.seVolume), NovelVolumeLevel(variables.musicVolume));
  // Its result is not checked; a missing record does not fail Init.
  LoadNovelRecord();
  script.StartAtLabel(label);
  return S_OK;
}

HRESULT CModeNovel::CreateTextQuads() {
  IDirect3DDevice8* dev = environment->GetDevice();
  for (int q = 0; q < kTextQuads; ++q) {
    // Managed pool: Direct3D keeps a copy across device loss. Each buffer holds six vertices of
    // five floats.
    if (FAILED(dev->CreateVertexBuffer(6 * kQuadStride, 0, FVF_VERTEX_TLV_T, D3DPOOL_MANAGED, &textQuads[q]))) {
      textQuads[q] = nullptr;
      WriteLog(1, 1, "ノベル：クラス生成：頂点バッファ（VERTEXTYPE_TLV_T）の生成に失敗しました。\n");
      return E_FAIL;
    }
    BYTE* data = nullptr;
    if (FAILED(textQuads[q]->Lock(0, 0, &data, 0)) || !data) {
      WriteLog(1, 1, "ノベル：テキスト追加：頂点バッファ（VERTEXTYPE_TLV_T）のロックに失敗しました。\n");
      return E_FAIL;
    }
    float vertices[6][5];
    NovelTextQuad(kQuadShift[q][0], kQuadShift[q][1], vertices);
    std::memcpy(data, vertices, sizeof vertices);
    textQuads[q]->Unlock();
  }
  return S_OK;
}

HRESULT CModeNovel::CreatePlanes() {
  // All four planes start at the screen centre; Step moves the cursor each frame and Draw places
  // the icon.
  const float middle[3] = {400.0f, 300.0f, 0.0f};
  const float cursorSize[2] = {24.0f, 24.0f}, iconSize[2] = {32.0f, 32.0f};
  const float windowSize[2] = {740.0f, 500.0f}, screen[2] = {800.0f, 600.0f};
  // The window is black and starts transparent, and UpdateWindowPlane sets its alpha each frame;
  // the shade is 75 % black, used behind the backlog.
  const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f}, shade[4] = {0.0f, 0.0f, 0.0f, 0.75f};
  const float cursorRect[4] = {0.001953125f, 0.251953125f, 0.095703125f, 0.345703125f};
  cursorPlane = new (std::nothrow) CD3DSquare;
  iconPlane = new (std::nothrow) CD3DSquare;
  windowPlane = new (std::nothrow) CD3DSquare;
  shadePlane = new (std::nothrow) CD3DSquare;
  // Planes allocated before a failure stay in their members for the destructor.
  if (!cursorPlane || !iconPlane || !windowPlane || !shadePlane) return E_FAIL;
  if (FAILED(cursorPlane->Create(environment, VERTEXTYPE_TLV_T, cursorSize, middle, nullptr, nullptr, BLEND_ALPHA,
                                 kIconSheet, 0)))
    return E_FAIL;
  cursorPlane->SetUV(cursorRect, 0);
  if (FAILED(iconPlane->Create(environment, VERTEXTYPE_TLV_T, iconSize, middle, nullptr, nullptr, BLEND_ALPHA,
                               kIconSheet, 0)) ||
      FAILED(windowPlane->Create(environment, VERTEXTYPE_TLV, windowSize, middle, nullptr, clear, BLEND_ALPHA, nullptr,
                                 0)) ||
      FAILED(shadePlane->Create(environment, VERTEXTYPE_TLV, screen, middle, nullptr, shade, BLEND_ALPHA, nullptr, 0)))
    return E_FAIL;
  return S_OK;
}

HRESULT CModeNovel::LoadDefinitions() {
  ExtFileData file;
  if (!file.Load(kNovelDefinitionsFile)) {
    WriteLog(1, 1, kLoadFailed);
    return E_FAIL;
  }
  // Any result other than kRead, bad magic or damage alike, refuses the whole file.
  if (ReadNovelDefinitions(file.data, file.size, text.Marks()) != NovelFileCheck::kRead) {
    WriteLog(1, 1, "定義データが不正です。\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeNovel::LoadScenario(int scenario, NovelScenario& out) {
  char name[32];
  NovelScenarioFileName(scenario, name);
  ExtFileData file;
  if (!file.Load(name)) {
    WriteLog(1, 1, kLoadFailed);
    return E_FAIL;
  }
  if (ReadNovelScenario(file.data, file.size, out) != NovelFileCheck::kRead) {
    WriteLog(1, 1, "イベントデータが不正です。\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CModeNovel::SaveNovelRecord() {
  // The current position is raised into the read positions before they are copied, so what has
  // been shown counts as read.
  script.RaiseReadPosition();
  NovelStoryRecord record;
  std::memcpy(record.readPosition, script.ReadPositions(), sizeof record.readPosition);
  record.textSpeed = variables.textSpeed;
  record.skipRead = variables.skipRead;
  record.seVolume = variables.seVolume;
  record.musicVolume = variables.musicVolume;
  record.battleVariant = variables.battleVariant;
  return SaveNovelStoryRecordFile(record);
}

int CModeNovel::LoadNovelRecord() {
  NovelStoryRecord record;
  record.textSpeed = variables.textSpeed;
  record.skipRead = variables.skipRead;
  record.seVolume = variables.seVolume;
  record.musicVolume = variables.musicVolume;
  record.battleVariant = variables.battleVariant;
  const NovelFileLoad loaded = LoadNovelStoryRecordFile(record);
  // A missing or damaged record starts every scenario from its beginning.
  std::memcpy(script.ReadPositions(), record.readPosition, sizeof record.readPosition);
  // The settings are taken, and applied to text speed and volumes, only from a record that was
  // read.
  if (loaded != kNovelFileRead) return loaded;
  variables.textSpeed = record.textSpeed;
  variables.skipRead = record.skipRead;
  variables.seVolume = record.seVolume;
  variables.musicVolume = record.musicVolume;
  variables.battleVariant = record.battleVariant;
  text.SetTextSpeed(variables.textSpeed);
  ApplyVolumes(NovelVolumeLevel(variables.seVolume), NovelVolumeLevel(variables.musicVolume));
  return loaded;
}

HRESULT CModeNovel::RestoreSavedPosition(const NovelSaveRecord* record) {
  if (!record) return E_FAIL;
  // The slot is checked against its scenario first: a scenario that cannot be
  // read, or a position outside its words, leaves the story where it stands
  // (a position past the end would run the scenario to its end and mark it
  // completed).
  NovelScenario probe;
  if (record->scenario < 0 || record->scenario >= kNovelScenarioCount || FAILED(LoadScenario(record->scenario, probe)))
    return S_FALSE;
  if (record->position < 0 || static_cast<std::size_t>(record->position) > probe.words.size()) {
    WriteLog(1, 1, "データファイルの読み込み：データ情報が不正です。\n");
    return S_FALSE;
  }
  // The seek can still fail after the checks; the story then stays as it was, with S_FALSE.
  if (FAILED(script.SeekSavedPosition(record->scenario, record->label, record->labelText))) return S_FALSE;
  // From here the story is torn down: music stops, layers and text are cleared, and the next Step
  // replays the script from the label to the saved word.
  soundOut->StopBgm();
  script.ForgetMusic();
  if (FAILED(layers.ClearAll())) return E_FAIL;
  if (FAILED(text.ResetForRestore())) return E_FAIL;
  // The position was checked above to be 0 or more.
  restoreTarget = static_cast<std::uint32_t>(record->position);
  restoring = true;
  return S_OK;
}

// Replays in a single frame. Each iteration steps fades and layers, spends a wait frame, ends any
// wait at once, or else runs the script, until the position reaches the target. Wait frames count
// as steps, so the cap bounds them too.
HRESULT CModeNovel::RunRestore() {
  script.SetRestoring(true);
  long steps = 0;
  HRESULT result = S_OK;
  while (script.Position() < restoreTarget) {
    if (++steps > kRestoreSteps) {
      WriteLog(0, 1, "ノベル：セーブ位置の復元：位置に届かないため打ち切りました。\n");
      break;
    }
    text.UpdateFades();
    if (FAILED(layers.UpdateAll())) {
      result = E_FAIL;
      break;
    }
    if (text.ConsumeWaitFrame()) continue;
    if (text.EndWait()) continue;
    const HRESULT r = script.RunScript();
    if (FAILED(r)) {
      result = E_FAIL;
      break;
    }
    // The scenario may end during the replay; the record is then saved and 1 ends the mode as at a
    // normal end.
    if (r == kNovelRunEnds) {
      script.SetRestoring(false);
      restoring = false;
      SaveNovelRecord();
      return 1;
    }
  }
  script.SetRestoring(false);
  restoring = false;
  if (FAILED(result)) return E_FAIL;
  // The history restarts once the replay is done, and the track the script holds afterward, if
  // any, starts playing.
  text.History().Restart();
  if (script.MusicTrack() > 0) soundOut->PlayBgm(script.MusicTrack(), script.MusicRepeats());
  return S_OK;
}

void CModeNovel::FillCurrentRecord() {
  current = NovelSaveRecord{};
  // Kind 2 with the scenario, label, word position and both texts: the snapshot handed to the
  // menu.
  current.kind = 2;
  current.scenario = script.Scenario();
  current.label = script.Label();
  current.position = static_cast<std::int32_t>(script.Position());
  std::memcpy(current.title, script.Title(), sizeof current.title);
  std::memcpy(current.labelText, script.LabelText(), sizeof current.labelText);
}

HRESULT CModeNovel::OpenMenu() {
  // Auto mode stops whenever the menu opens.
  variables.autoMode = 0;
  FillCurrentRecord();
  soundOut->PlaySe(kSeConfirm);
  menu = new (std::nothrow) CNovelMenu;
  if (!menu) return E_FAIL;
  // The menu gets the shared variables, the snapshot and the cursor array; its volume changes come
  // back through the lambda to ApplyVolumes.
  return menu->Init(environment, soundOut, font, &variables, &current, cursor,
                    [this](int se, int music) { ApplyVolumes(se, music); });
}

void CModeNovel::UpdateWindowPlane() {
  float alpha = text.WindowAlpha().current;
  // The window fades as the menu opens: window alpha 0.8 with the menu half open gives 0.4.
  if (menu) alpha *= 1.0f - menu->OpenFraction();
  windowPlane->SetAlpha(alpha);
}

HRESULT CModeNovel::RunAndMaybeEnd() {
  const HRESULT r = script.RunScript();
  if (FAILED(r)) return E_FAIL;
  // kNovelRunEnds becomes 1, the end of the mode, after the record is saved.
  if (r == kNovelRunEnds) {
    SaveNovelRecord();
    return 1;
  }
  return S_OK;
}

HRESULT CModeNovel::StepMenu(NovelInputs& in, bool& frameEnds) {
  // Set true on every path, so a frame with the menu open never reaches the wait handling in Step.
  frameEnds = true;
  const HRESULT r = menu->FrameShift(in);
  if (FAILED(r)) return E_FAIL;
  // 0 means the menu is still running.
  if (r == 0) return S_OK;
  const int item = menu->GetMainItem();
  // The closed menu's variables replace the mode's. The slot is copied out before the menu is
  // deleted, and slotToLoad is cleared so the slot loads only once.
  variables = menu->Variables();
  NovelSaveRecord chosen;
  const bool load = variables.slotToLoad >= 0 && variables.slotToLoad < kNovelSlotCount;
  if (load) chosen = menu->Slot(variables.slotToLoad);
  variables.slotToLoad = -1;
  delete menu;
  menu = nullptr;
  text.SetTextSpeed(variables.textSpeed);
  // A slot the restore refuses with S_FALSE does not count as a failure.
  if (load && FAILED(RestoreSavedPosition(&chosen))) return E_FAIL;
  // Going to the title saves the record and clears the battle request before ending with 1.
  if (item == CNovelMenu::kTitle) {
    SaveNovelRecord();
    script.ClearRequest();
    return 1;
  }
  // The menu can leave the backlog open by setting a page.
  if (variables.backlogPage >= 1 && FAILED(text.OpenBacklog())) return E_FAIL;
  UpdateWindowPlane();
  return S_OK;
}

HRESULT CModeNovel::FrameShift(CManageInput* input) {
  NovelInputs in = ReadNovelInputs(input, clientWidth, clientHeight);
  const HRESULT r = Step(in);
  // Inputs are handed back after Step, whatever Step returned.
  HoldBackNovelInputs(input, in);
  return r;
}

HRESULT CModeNovel::Step(NovelInputs& in) {
  // The base mode's frame step runs with no input.
  if (FAILED(CModeBase::FrameShift(nullptr))) return E_FAIL;
  cursor[0] = in.cursorX;
  cursor[1] = in.cursorY;
  // Offset by 12, half the 24-pixel cursor, so the cursor's top left corner sits at the mouse.
  const float cursorAt[3] = {static_cast<float>(in.cursorX + 12), static_cast<float>(in.cursorY + 12), 0.0f};
  cursorPlane->SetPosition(cursorAt);

  // A pending restore takes the whole frame.
  if (restoring) return RunRestore();
  if (phase != kPhaseRun) return S_OK;

  NovelMenuVariables& v = variables;
  // While the backlog shows, only its keys count and layers and script do not advance. Up or wheel
  // up goes one page further, kept only when ShowBacklogPage returns S_OK; down stops at page 1.
  if (v.backlogPage >= 1) {
    if (in.Take(kNovelButton2) || in.rightPress) {
      v.backlogPage = 0;
      soundOut->PlaySe(kSeBack);
    } else if (in.Take(kNovelUp) || in.wheel > 0) {
      if (ShowBacklogPage(v.backlogPage + 1) == S_OK) {
        ++v.backlogPage;
        soundOut->PlaySe(kSeMove);
      }
    } else if (v.backlogPage > 1 && (in.Take(kNovelDown) || in.wheel < 0)) {
      if (ShowBacklogPage(v.backlogPage - 1) == S_OK) {
        --v.backlogPage;
        soundOut->PlaySe(kSeMove);
      }
    }
    return S_OK;
  }

  // Counts run frames for the wait icon's animation.
  ++runFrames;
  text.UpdateFades();
  if (FAILED(layers.UpdateAll())) return E_FAIL;
  UpdateWindowPlane();
  // Any button or click stops auto mode.
  if (v.autoMode && (in.Take(kNovelButton1) || in.Take(kNovelButton2) || in.leftPress || in.rightPress)) {
    v.autoMode = 0;
    soundOut->PlaySe(kSeBack);
  }
  // A frame the text spends waiting skips input and script.
  if (text.ConsumeWaitFrame()) return S_OK;

  if (v.windowHidden) {
    // A hidden window only listens for a button to show it again, then goes on to the wait below.
    if (in.Take(kNovelButton1) || in.Take(kNovelButton2) || in.leftPress || in.rightPress) {
      v.windowHidden = 0;
      soundOut->PlaySe(kSeBack);
    }
  } else if (menu) {
    bool frameEnds = false;
    const HRESULT r = StepMenu(in, frameEnds);
    if (FAILED(r) || r == 1 || frameEnds) return r;
  } else if (!script.Interaction()) {
    return RunAndMaybeEnd();
  } else {
    // Menu, backlog and hide are each checked, in this order: one frame's
    // inputs may ask for more than one of them.
    if (in.Take(kNovelMenuButton) || in.rightPress) {
      if (FAILED(OpenMenu())) return E_FAIL;
    }
    if (in.Take(kNovelUp) || in.wheel > 0) {
      v.autoMode = 0;
      if (FAILED(text.OpenBacklog())) return E_FAIL;
      v.backlogPage = 1;
      soundOut->PlaySe(kSeConfirm);
    }
    if (in.Take(kNovelButton2) || in.wheel < 0) {
      v.autoMode = 0;
      v.windowHidden = 1;
      soundOut->PlaySe(kSeConfirm);
    }
  }

  if (script.Interaction() && text.WaitKind() != kNovelNoWait) {
    // A wait ends on button 1, a held space (so holding it ends each wait in turn), a left click,
    // or auto mode.
    const bool ends = in.Take(kNovelButton1) || in.spaceHeld || in.leftPress || v.autoMode;
    if (ends) text.EndWait();
    text.AnimateWaitIcon(runFrames);
    return S_OK;
  }
  // Interaction without a wait: the script runs on.
  return RunAndMaybeEnd();
}

HRESULT CModeNovel::DrawPlane(CD3DSquare* plane) {
  // Binds the plane's own texture to stage 0 before rendering.
  if (FAILED(environment->GetTextureManager()->SetTexture(plane->GetTextureIndex(), 0))) return E_FAIL;
  return plane->Render();
}

HRESULT CModeNovel::DrawTextQuad(int quad, IDirect3DTexture8* texture, const float* colour) {
  IDirect3DDevice8* dev = environment->GetDevice();
  environment->SetVertexShader(VERTEXTYPE_TLV_T);
  // The colour goes in vertex shader constant 0.
  dev->SetVertexShaderConstant(0, colour, 1);
  dev->SetTexture(0, texture);
  dev->SetStreamSource(0, textQuads[quad], kQuadStride);
  return FAILED(dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2)) ? E_FAIL : S_OK;
}

HRESULT CModeNovel::Draw() {
  IDirect3DDevice8* dev = environment->GetDevice();
  // Only depth is cleared, and depth testing and writing are then off, so everything draws in
  // painter's order.
  dev->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  environment->ChangeRenderState(D3DRS_ZWRITEENABLE, FALSE);
  environment->ChangeRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  if (FAILED(layers.DrawAll())) return E_FAIL;

  // Layers leave their own stage states; these restore picture times diffuse with stage 1 off for
  // the planes and text.
  environment->ChangeTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  environment->ChangeTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  environment->ChangeTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  environment->ChangeTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  environment->ChangeTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  environment->ChangeTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  environment->ChangeTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  environment->ChangeTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  environment->ChangeBlendMode(BLEND_ALPHA);

  const bool hidden = variables.windowHidden != 0;
  const bool backlog = variables.backlogPage >= 1;
  HRESULT r = S_OK;
  // Priority: the backlog shade, else the window under an open menu, else the window when visible
  // and not hidden, with the wait icon while a wait runs.
  if (backlog) {
    r = DrawPlane(shadePlane);
  } else if (menu) {
    r = DrawPlane(windowPlane);
  } else if (text.WindowAlpha().current > 0.0f && !hidden) {
    r = DrawPlane(windowPlane);
    if (SUCCEEDED(r) && text.WaitKind() != kNovelNoWait) {
      const float at[3] = {text.IconX(), text.IconY(), 0.0f};
      iconPlane->SetPosition(at);
      iconPlane->SetUV(text.IconRect(), 0);
      iconPlane->SetAlpha(text.IconAlpha());
      r = DrawPlane(iconPlane);
    }
  }
  if (FAILED(r)) return E_FAIL;

  if (!hidden) {
    const float m = menu ? menu->OpenFraction() : 0.0f;
    if (backlog) {
      // Backlog text: a black copy shifted by (2, 1), then the text tinted pale yellow on top.
      const float black[4] = {0, 0, 0, 1}, tint[4] = {1, 1, 0.5f, 1};
      if (FAILED(DrawTextQuad(1, backlogTexture.GetTexture(), black)) ||
          FAILED(DrawTextQuad(0, backlogTexture.GetTexture(), tint)))
        return E_FAIL;
    } else if (text.TextAlpha().current > 0.0f && text.WindowAlpha().current > 0.0f && m < 1.0f) {
      // The text fades as the menu opens and is skipped once the menu is fully open.
      const float a = (1.0f - m) * text.TextAlpha().current;
      // The outline's alpha is cubed so it fades sooner: text alpha 0.5 gives 0.125.
      const float outline[4] = {0, 0, 0, a * a * a}, white[4] = {1, 1, 1, a};
      for (int q = 1; q < kTextQuads; ++q)
        if (FAILED(DrawTextQuad(q, textTexture.GetTexture(), outline))) return E_FAIL;
      if (FAILED(DrawTextQuad(0, textTexture.GetTexture(), white))) return E_FAIL;
    }
  }
  // The menu draws once it has left kNotStarted.
  if (menu && menu->GetState() != CNovelMenu::kNotStarted && FAILED(menu->Draw())) return E_FAIL;
  // Hiding the window hides the cursor too.
  if (!hidden && FAILED(DrawPlane(cursorPlane))) return E_FAIL;
  return S_OK;
}

void CModeNovel::TellOutcome(ModeOutcome* outcome) const {
  if (!outcome) return;
  // Own values go to index 0 and the other side's to index 1; the label is where the story
  // resumes.
  const NovelBattleRequest& r = script.Request();
  StoryBattleRequest& s = outcome->story;
  s.ask = r.ask;
  s.character[0] = r.ownCharacter;
  s.character[1] = r.otherCharacter;
  s.variant[0] = r.ownVariant;
  s.variant[1] = r.otherVariant;
  s.colour[0] = r.ownColour;
  s.colour[1] = r.otherColour;
  s.strength[0] = r.ownStrength;
  s.strength[1] = r.otherStrength;
  s.rounds = r.rounds;
  s.stage = r.stage;
  s.music = r.music;
  s.scenario = r.scenario;
  s.label = r.resumeLabel;
}

}  // namespace vq3
