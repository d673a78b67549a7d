#pragma once
// Network lobby (mode 14): the peers of "net.txt" with their names and
// states, twelve to a page; the own lobby opened and closed; the input delay;
// a challenge to a waiting peer and the answer to one received. It drives the
// network manager and ends either by going back or with a completed challenge
// exchange, after which the battle synchronisation runs and the game goes on
// with character select.
#include <string>

#include "platform/d3d9/d3d9.h"
#include "virelquand4/game/modes/mode_base.h"

class CD3DTextFont;

namespace vq4 {

class CD3DSquare;
class CDrawNumber;
class CManageNet;

class CModeNetBattle : public CModeBase {
 public:
  enum State {
    kBrowsing = 0,
    kChallengeSent = 1,
    kChallenged = 3,
    kRefused = 11,
    kBusy = 12,
    kFailed = 13,
  };
  enum Item { kItemTitle = 0, kItemPageLabel, kItemIndicator, kItemGuide, kItemCursor, kItemStamp, kItems };
  static constexpr int kLines = 12;
  static constexpr int kMaxDelay = 5;
  static constexpr unsigned kLeaveLength = 58;
  static constexpr unsigned kStartLength = 28;

  CModeNetBattle();
  ~CModeNetBattle() override;

  HRESULT Init(CManageD3D* environment, CManageSystem* manageSystem) override;
  HRESULT FrameShift() override;
  HRESULT Draw() override;

  HRESULT MakeNameText();
  HRESULT MakePlayerList();
  HRESULT MakeMessageText();

  int GetState() const { return state; }
  int GetPage() const { return page; }
  int GetCursor() const { return cursorLine; }
  int GetLinesOnPage() const { return linesOnPage; }
  int GetPeerCount() const { return peerCount; }
  int GetWaitingCount() const { return waitingCount; }
  int GetInputDelay() const { return inputDelay; }
  int IsLobbyOpen() const { return lobbyOpen; }
  // 1 when the own port could not be bound: the lobby shows the list with
  // networking off.
  int IsOffline() const { return offline; }
  bool IsMessageShown() const;
  bool IsCursorShown() const;
  // The texts last written into the line textures (code page 932).
  const std::string& GetNameText() const { return nameText; }
  const std::string& GetLineText(int line) const { return lineTexts[line]; }
  const std::string& GetMessageText() const { return messageText; }

 private:
  bool Pressed(int input) const;
  // The press is acted on: its repeat timer runs for both players.
  HRESULT Take(int input, int sound);
  HRESULT StepBrowsing(bool* rebuild);
  HRESULT StepChallengeSent();
  HRESULT StepChallenged();
  HRESULT StepMessage();
  HRESULT BackToBrowsing();
  HRESULT StartBattle();
  int PageCount() const;
  int LinesOn(int p) const;
  void ShowIndicator();
  HRESULT WriteLine(IDirect3DTexture9* texture, const std::string& text, float x, const float* colour);

  HRESULT DrawItem(int item);
  HRESULT DrawStamp(float x, float y, float x0, float y0, float x1, float y1);
  HRESULT DrawNumber(int value, int digits, float x, float y);
  HRESULT DrawTextLine(CD3DSquare* plane, IDirect3DTexture9* texture, float x, float y, const float* colour);

  CManageNet* net;
  CDrawNumber* numbers;
  CD3DTextFont* font;
  CD3DSquare* background;
  CD3DSquare* items[kItems];
  float textSize[2];
  CD3DSquare* namePlane;
  IDirect3DTexture9* nameTexture;
  CD3DSquare* linePlanes[kLines];
  IDirect3DTexture9* lineTextures[kLines];
  CD3DSquare* messagePlane;
  IDirect3DTexture9* messageTexture;
  int peerCount;
  int linesOnPage;
  int page;
  int cursorLine;
  int lobbyOpen;
  int inputDelay;
  float listTop;
  int state;
  int waitingCount;
  int offline;
  // The peer state of each line as the list was built.
  int lineStates[kLines];
  std::string nameText;
  std::string lineTexts[kLines];
  std::string messageText;
};

}  // namespace vq4
