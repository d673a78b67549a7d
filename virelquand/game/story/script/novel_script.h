#pragma once
// The story's script interpreter: reads a scenario's word stream, places its
// glyphs through the text engine and carries out its opcodes on the layers,
// the sounds and the scenario files, and ends the story or asks the
// application for a battle. It keeps the scenario, the labels, the read
// position and the furthest position read per scenario.
//
// The stream is outside input: an opcode's operands are checked before they
// index anything (layers, labels, scenarios), a stream that ends without
// opcode 999 (or inside an opcode) ends the scenario as 999 does, with a log
// line, and one run reads a bounded number of words, so that a script that
// jumps back without waiting cannot hold the game.
#include <cstdint>
#include <functional>

#include "platform/core/win32_types.h"
#include "virelquand/game/story/files/story_data.h"
#include "virelquand/game/story/script/novel_services.h"

namespace vq3 {

class CNovelText;

// The ten words the menu takes and gives back as one block.
struct NovelMenuVariables {
  std::int32_t autoMode = 0;
  std::int32_t backlogPage = 0;  // 0 closed; 1 the newest page
  std::int32_t windowHidden = 0;
  std::int32_t reserved = 0;
  float textSpeed = 7.0f;  // 1 to 10
  std::int32_t skipRead = 0;
  std::int32_t seVolume = 70;
  std::int32_t musicVolume = 70;
  std::int32_t battleVariant = 0;  // the story side's variant when the script leaves it open
  std::int32_t slotToLoad = -1;    // -1 none; 0 to 99
};

// What opcode 981 asks of the application, in its operands' order, and the
// scenario that asked.
struct NovelBattleRequest {
  std::int32_t ask = 0;
  std::int32_t stage = 0;
  std::int32_t music = 0;
  std::int32_t rounds = 0;  // 0: two rounds with the second win limit
  std::int32_t ownCharacter = 0;
  std::int32_t otherCharacter = 0;
  std::int32_t ownVariant = 0;
  std::int32_t otherVariant = 0;
  std::int32_t ownColour = 0;
  std::int32_t otherColour = 0;
  std::int32_t ownStrength = 0;
  std::int32_t otherStrength = 0;
  std::int32_t resumeLabel = 0;  // where the story goes on after a won battle
  std::int32_t scenario = 0;
};

enum NovelRunResult {
  kNovelRunStops = 0,  // for this frame
  kNovelRunEnds = 1,   // the mode ends (a battle request or the story's end)
};

class CNovelScript {
 public:
  // Words one run reads at most before it stops for the frame.
  static constexpr int kWordsPerRun = 100000;

  CNovelScript();

  void SetServices(NovelPictures* pictures, CNovelText* text, NovelSounds* sounds, NovelScenarioFiles* files) {
    this->pictures = pictures;
    this->text = text;
    this->sounds = sounds;
    this->files = files;
  }
  void SetMenuVariables(const NovelMenuVariables* menu) { this->menu = menu; }
  // Told of every battle request as it is made (besides the request kept).
  void SetBattleListener(std::function<void(const NovelBattleRequest&)> listener) {
    battleListener = std::move(listener);
  }

  // Loads scenario n (0 to 199): read position 0, label 0, no label text.
  HRESULT LoadEvents(int scenario);
  // Label 0 starts at the first word, another at its position with its text;
  // a label the scenario does not have starts at the first word (logged).
  void StartAtLabel(int label);
  // 0 stops for the frame, 1 ends the mode, E_FAIL when a layer call or a
  // scenario load failed.
  HRESULT RunScript();

  // Word reading: 999 at or past the end.
  WORD NextWord();
  WORD PeekWord() const { return PeekWordAt(1); }
  // The word k - 1 places after the read position.
  WORD PeekWordAt(int k) const;

  // The current scenario's furthest position raised to the read position
  // (unsigned: a completed scenario's -1 stays).
  void RaiseReadPosition();
  // Where a saved position resumes: scenario loaded, label and read position
  // (a label it does not have: the first word), the label text taken.
  HRESULT SeekSavedPosition(int scenario, int label, const char* labelText);

  // Restoring a saved position: music and sounds are remembered, not played.
  void SetRestoring(bool on) { restoring = on; }
  bool Restoring() const { return restoring; }

  int Scenario() const { return scenario; }
  int Label() const { return label; }
  std::uint32_t Position() const { return position; }
  void SetPosition(std::uint32_t at) { position = at; }
  std::size_t WordCount() const { return events.words.size(); }
  const char* Title() const { return events.title; }
  const char* LabelText() const { return labelText; }
  const NovelScenario& Events() const { return events; }
  bool Interaction() const { return interaction; }
  std::int32_t* ReadPositions() { return readPosition; }
  const std::int32_t* ReadPositions() const { return readPosition; }
  const NovelBattleRequest& Request() const { return request; }
  void ClearRequest() { request = NovelBattleRequest{}; }
  int MusicTrack() const { return musicTrack; }
  int MusicRepeats() const { return musicRepeats; }
  void ForgetMusic() { musicTrack = musicRepeats = 0; }

 private:
  // Operand w of the current opcode (0 first), as a signed 16-bit number.
  int Operand(int w) const;
  bool LabelPosition(int index, std::uint32_t& at) const;
  // The end of the stream reached where an opcode or a glyph was due.
  HRESULT EndOfStream();
  // Opcode 999's work: the scenario completed, the record saved, no battle.
  HRESULT EndScenario();
  HRESULT RunOpcode(int opcode, bool& stop, bool& ends);
  HRESULT LayerOpcode(int opcode, const int* o, bool& known);
  HRESULT Picture(int opcode, const int* o);

  NovelPictures* pictures = nullptr;
  CNovelText* text = nullptr;
  NovelSounds* sounds = nullptr;
  NovelScenarioFiles* files = nullptr;
  const NovelMenuVariables* menu = nullptr;
  std::function<void(const NovelBattleRequest&)> battleListener;

  int scenario = 0;
  int label = 0;
  char labelText[kNovelTextBytes] = {};
  NovelScenario events;
  std::uint32_t position = 0;
  std::int32_t readPosition[kNovelScenarioCount] = {};
  bool interaction = true;
  bool restoring = false;
  int musicTrack = 0;
  int musicRepeats = 0;
  NovelBattleRequest request;
};

}  // namespace vq3
