/*
 * Runs the network lobby screen. It lists the peers the net manager knows, kLines to a page, and
 * lets the player open or close the lobby, cycle the input delay, and send, withdraw, accept or
 * refuse a challenge. Init builds every plane and text texture, rereads the net settings, and
 * either starts the peer query or drops to offline mode. FrameShift runs the current state's step
 * only in the run phase, then rebuilds the list when the manager flags a change. State changes
 * that show text go through MakeMessageText, and list changes go through MakePlayerList, which
 * also clamps the page and cursor.
 */
#include "virelquand4/game/modes/mode_net_battle.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "platform/gdi/mbstring.h"
#include "virelquand4/battle/status/draw_number.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "common/core/log.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "common/font/d3d_text_font.h"
#include "virelquand4/engine/draw/manage_d3d.h"
#include "virelquand4/game/modes/mode_helpers.h"
#include "virelquand4/game/modes/mode_sheets.h"
#include "virelquand4/game/net/manage_net.h"
#include "virelquand4/game/system/manage_system.h"

namespace vq4 {

namespace {

// Logs with a first argument of 0, whereas the null-argument errors in Init use 1.
void Silent(const char* text) { WriteLog(0, 1, text); }

constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kOrange[4] = {1.0f, 0.75f, 0.0f, 1.0f};
constexpr int kFadeInLife = 30;
constexpr int kLeaveLife = 60;
constexpr int kStartLife = 30;
constexpr int kFontSize = 24;
constexpr UINT kTextWidth = 1024;
constexpr UINT kTextHeight = 32;
constexpr float kLineStep = 30.0f;
constexpr float kNumberScale = 0.7f;

constexpr const char* kListTextFailure = "ネット対戦：プレイヤーリスト生成：テキストの追加に失敗しました。\n";

// The items' sizes and where they stand (centres), and their regions.
struct ItemPlace {
  float width, height, x, y;
  sheets::Rect region;
};
// Positions are centres. The title is 256 wide with its left edge at 20, so its centre is 20 +
// 128. The cursor bar is moved in Init and every browsing step, and the stamp plane is moved
// before each draw.
constexpr ItemPlace kItemPlaces[CModeNetBattle::kItems] = {
    {256.0f, 40.0f, 20.0f + 128.0f, 20.0f + 20.0f, sheets::kLobbyTitle},
    {110.0f, 30.0f, 20.0f + 55.0f, 140.0f + 15.0f, sheets::kLobbyPageLabel},
    {140.0f, 30.0f, 20.0f + 70.0f, 70.0f + 15.0f, sheets::LobbyIndicator(0)},
    {230.0f, 44.0f, 550.0f + 115.0f, 20.0f + 22.0f, sheets::kLobbyGuide},
    {800.0f, 36.0f, 400.0f, 190.0f, sheets::kLobbyCursorBar},
    {100.0f, 30.0f, 0.0f, 0.0f, sheets::kLobbyPortBox},
};

// A region sampled from the texel centres.
void ShowRegion(CD3DSquare* plane, float x0, float y0, float x1, float y1) {
  // Half a texel is added to every corner so sampling lands on texel centres. Both sheet
  // dimensions use kLobbySheet.
  SetSheetRegion(plane, x0 + 0.5f, y0 + 0.5f, x1 + 0.5f, y1 + 0.5f, sheets::kLobbySheet, sheets::kLobbySheet);
}
void ShowRegion(CD3DSquare* plane, const sheets::Rect& r) { ShowRegion(plane, r.x0, r.y0, r.x1, r.y1); }

// "a / b" of two texts as they came (code page 932 from net.txt or a peer).
std::string Pair(const char* a, const char* b) { return std::string(a) + " / " + b; }

}  // namespace

// inputDelay starts at 1, the lowest value Init accepts. textSize holds the text texture's size in
// texels and is used to map text planes onto it.
CModeNetBattle::CModeNetBattle()
    : net(nullptr),
      numbers(nullptr),
      font(nullptr),
      background(nullptr),
      items{},
      textSize{static_cast<float>(kTextWidth), static_cast<float>(kTextHeight)},
      namePlane(nullptr),
      nameTexture(nullptr),
      linePlanes{},
      lineTextures{},
      messagePlane(nullptr),
      messageTexture(nullptr),
      peerCount(0),
      linesOnPage(0),
      page(0),
      cursorLine(0),
      lobbyOpen(0),
      inputDelay(1),
      listTop(190.0f),
      state(kBrowsing),
      waitingCount(0),
      offline(0),
      lineStates{} {}

CModeNetBattle::~CModeNetBattle() {
  // The lobby itself stays open or closed for the next visit.
  if (net) net->StopQuery();
  for (CD3DSquare*& item : items) {
    delete item;
    item = nullptr;
  }
  delete numbers;
  delete background;
  delete namePlane;
  // Textures are COM objects, so they are released rather than deleted.
  if (nameTexture) nameTexture->Release();
  for (int i = 0; i < kLines; ++i) {
    delete linePlanes[i];
    if (lineTextures[i]) lineTextures[i]->Release();
  }
  delete messagePlane;
  if (messageTexture) messageTexture->Release();
  delete font;
}

HRESULT CModeNetBattle::Init(CManageD3D* environment, CManageSystem* manageSystem) {
  if (!environment) {
    WriteLog(1, 1, "ネット対戦：クラス生成：Direct3D 環境管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  if (!manageSystem) {
    WriteLog(1, 1, "ネット対戦：クラス生成：システム管理クラスに NULL を指定しました。\n");
    return E_POINTER;
  }
  env = environment;
  system = manageSystem;
  // The lobby needs the system's net manager; without it, Init fails before any plane is made.
  net = system->net;
  if (!net) {
    Silent("ネット対戦：クラス生成：対戦者リストの生成に失敗しました。\n");
    return E_FAIL;
  }

  if (FAILED(CreateSystemEffects())) {
    Silent("ネット対戦：クラス生成：システム用エフェクト管理クラスの初期化に失敗\n");
    return E_FAIL;
  }
  numbers = new (std::nothrow) CDrawNumber;
  if (!numbers || FAILED(numbers->Create(env))) {
    Silent("ネット対戦：クラス生成：数字描画クラスの初期化に失敗\n");
    return E_FAIL;
  }
  // A full 800 by 600 screen plane, centred at 400, 300.
  background = CreateScreenPlane(env, 800.0f, 600.0f, 400.0f, 300.0f, BLEND_ALPHA, "obj/tex_sys19.bmt");
  if (!background) {
    Silent("ネット対戦：クラス生成：フィールド画像の読み込みに失敗しました。\n");
    return E_FAIL;
  }
  for (int i = 0; i < kItems; ++i) {
    const ItemPlace& p = kItemPlaces[i];
    items[i] = CreateScreenPlane(env, p.width, p.height, p.x, p.y, BLEND_ALPHA, "obj/tex_sys79.bmt");
    if (!items[i]) {
      Silent("ネット対戦：クラス生成：アイテム画像の読み込みに失敗しました。\n");
      return E_FAIL;
    }
    ShowRegion(items[i], p.region);
  }
  font = new (std::nothrow) CD3DTextFont;
  if (!font || FAILED(font->Create(kFontSize))) {
    Silent("ネット対戦：クラス生成：フォントクラスの生成に失敗しました。\n");
    return E_FAIL;
  }
  // The text planes show their own textures; each shows as many texels as it
  // is wide, so the text keeps its size.
  auto makeText = [this](float width, float x, float y, CD3DSquare** plane, IDirect3DTexture9** texture) {
    *plane = CreateScreenPlane(env, width, textSize[1], x, y, BLEND_ALPHA, nullptr);
    if (!*plane) {
      Silent("ネット対戦：クラス生成：プレイヤーリスト表示用画像の作成に失敗しました。\n");
      return E_FAIL;
    }
    (*plane)->ReleaseTextures();
    // The UVs span width texels of the kTextWidth-wide texture, e.g. 800 / 1024 = 0.78 across, and
    // the full height.
    SetSheetRegion(*plane, 0.0f, 0.0f, width, textSize[1], textSize[0], textSize[1]);
    *texture = CreateTextTexture(env, kTextWidth, kTextHeight);
    if (!*texture) {
      Silent("ネット対戦：クラス生成：テキスト用テクスチャの生成に失敗しました。\n");
      return E_FAIL;
    }
    return S_OK;
  };
  // The name line comes first, then kLines list lines spaced kLineStep apart from listTop, then
  // the message line, which stays hidden until a message or the offline notice sets it visible.
  if (FAILED(makeText(800.0f, 420.0f, 115.0f, &namePlane, &nameTexture))) return E_FAIL;
  for (int k = 0; k < kLines; ++k)
    if (FAILED(makeText(800.0f, 540.0f, listTop + kLineStep * k, &linePlanes[k], &lineTextures[k]))) return E_FAIL;
  if (FAILED(makeText(1024.0f, 552.0f, 570.0f, &messagePlane, &messageTexture))) return E_FAIL;
  messagePlane->SetVisible(0);

  // An edited "net.txt" takes effect. When it cannot be used, a lobby that
  // already works goes on with what it had (the manager said why).
  if (FAILED(net->ReadNetInfo()) && !net->HasSocket() && net->UnboundPort() == 0) {
    Silent("ネット対戦：クラス生成：対戦者リストの生成に失敗しました。\n");
    return E_FAIL;
  }
  // The own port is held elsewhere: the list is shown with networking off,
  // and the message line says why. The next visit tries the port again.
  offline = net->HasSocket() ? 0 : 1;

  MovePlane(items[kItemCursor], 400.0f, listTop);
  items[kItemCursor]->SetVisible(0);
  lobbyOpen = net->lobbyOpen;
  ShowIndicator();
  net->own.state = CManageNet::kPeerWaiting;
  // A stored delay outside 1..kMaxDelay becomes 1 and is written back. Words 1 to 3 then mirror
  // the current speed, wins needed and round time.
  inputDelay = net->ownSettings.word[0];
  if (inputDelay < 1 || inputDelay > kMaxDelay) inputDelay = 1;
  net->ownSettings.word[0] = inputDelay;
  net->ownSettings.word[1] = system->rules.gameSpeed;
  net->ownSettings.word[2] = system->winsNeeded;
  net->ownSettings.word[3] = system->roundTime;
  page = 0;
  cursorLine = 0;
  state = kBrowsing;

  // The name line and the list are built before any query starts. When offline, no query starts
  // and the message line explains the port instead.
  if (FAILED(MakeNameText()) || FAILED(MakePlayerList())) return E_FAIL;
  if (offline) {
    if (FAILED(MakeMessageText())) return E_FAIL;
  } else if (FAILED(net->StartQuery())) {
    return E_FAIL;
  }

  // Steps run in FrameShift only while phase is kPhaseRun, so input waits until the fade-in phase
  // is left.
  if (FAILED(AddScreenFade(kEffectFadeFrom, kFadeInLife, kBlack))) return E_FAIL;
  phase = kPhaseFadeIn;
  frameCounter = 0;
  fadeLength = kDefaultFadeLength;
  return S_OK;
}

// ---- texts ----

HRESULT CModeNetBattle::WriteLine(IDirect3DTexture9* texture, const std::string& text, float x,
                                  const float* colour) {
  const float at[2] = {x, 0.0f};
  // An empty text leaves the texture as it was cleared and counts as success.
  if (text.empty()) return S_OK;
  return font->AddText(text.c_str(), texture, at, colour);
}

HRESULT CModeNetBattle::MakeNameText() {
  nameText = Pair(net->own.name, net->own.comment);
  if (!ClearTextTexture(nameTexture) || FAILED(WriteLine(nameTexture, nameText, 40.0f, kWhite))) {
    Silent(kListTextFailure);
    return E_FAIL;
  }
  return S_OK;
}

// This is ceiling division: kLines + 1 peers give 2 pages, and 0 peers give 0 pages.
int CModeNetBattle::PageCount() const { return peerCount > 0 ? (peerCount - 1) / kLines + 1 : 0; }

// The peers left after earlier pages, clamped to 0..kLines. With kLines + 3 peers, page 0 has
// kLines lines and page 1 has 3.
int CModeNetBattle::LinesOn(int p) const {
  const int lines = peerCount - kLines * p;
  return lines < 0 ? 0 : lines > kLines ? kLines : lines;
}

HRESULT CModeNetBattle::MakePlayerList() {
  peerCount = static_cast<int>(net->peerCount);
  // Peers can vanish between rebuilds, so the page is clamped first and then the cursor against
  // that page's line count. With no peers, both become 0.
  if (page >= PageCount()) page = PageCount() > 0 ? PageCount() - 1 : 0;
  linesOnPage = LinesOn(page);
  if (cursorLine >= linesOnPage) cursorLine = linesOnPage > 0 ? linesOnPage - 1 : 0;
  waitingCount = 0;
  NetPeerView view;
  // The waiting count covers every peer, not only those on the shown page.
  for (int i = 0; i < peerCount; ++i)
    if (net->GetPeerView(static_cast<UINT>(i), &view) && view.state == CManageNet::kPeerWaiting) ++waitingCount;
  for (int k = 0; k < kLines; ++k) {
    lineTexts[k].clear();
    lineStates[k] = CManageNet::kPeerUnknown;
    if (!ClearTextTexture(lineTextures[k])) {
      Silent(kListTextFailure);
      return E_FAIL;
    }
    // A line past the page's count, or whose peer view cannot be read, stays blank with the
    // unknown state, so Button 1 cannot challenge it.
    if (k >= linesOnPage || !net->GetPeerView(static_cast<UINT>(kLines * page + k), &view)) continue;
    char address[64];
    std::snprintf(address, sizeof address, "%d.%d.%d.%d:%d", view.address[0], view.address[1], view.address[2],
                  view.address[3], view.port);
    const int s = view.state;
    // Only states below kLobbyPeerStates are kept, so Draw's icon lookup sees either such a state
    // or the unknown one.
    lineStates[k] = s >= 0 && s < sheets::kLobbyPeerStates ? s : CManageNet::kPeerUnknown;
    // A peer in the unknown state shows its label in place of its name and comment.
    const std::string detail = s == CManageNet::kPeerUnknown ? std::string(view.label) : Pair(view.name, view.comment);
    lineTexts[k] = std::string(address) + "\t" + detail;
    // The address is written at texel 0 and the detail at texel 260, so the two form columns.
    if (FAILED(WriteLine(lineTextures[k], address, 0.0f, kWhite)) ||
        FAILED(WriteLine(lineTextures[k], detail, 260.0f, kWhite))) {
      Silent(kListTextFailure);
      return E_FAIL;
    }
  }
  return S_OK;
}

HRESULT CModeNetBattle::MakeMessageText() {
  messageText.clear();
  // The text follows the current state. Browsing shows nothing unless offline, when it names the
  // port and the reason.
  switch (state) {
    case kChallengeSent:
      messageText = platform::Utf8ToCp932("対戦を申し込んでいます。");
      break;
    case kChallenged: {
      NetPeerView challenger;
      net->GetOpponentView(&challenger);
      messageText = platform::Utf8ToCp932("対戦を申し込まれました。（") + Pair(challenger.name, challenger.comment) +
                    platform::Utf8ToCp932("）");
      break;
    }
    case kRefused:
      messageText = platform::Utf8ToCp932("対戦の申し込みは、相手により拒否されました。");
      break;
    case kBusy:
      messageText = platform::Utf8ToCp932("対戦の申し込みは、相手がビジーのためキャンセルされました。");
      break;
    case kFailed:
      messageText = platform::Utf8ToCp932("対戦の申し込みは、通信の不通によりキャンセルされました。");
      break;
    default:
      if (offline) {
        char text[160];
        std::snprintf(text, sizeof text,
                      net->PortInUse() ? "ポート %d は使用中のため、ネット対戦はできません。"
                                       : "ポート %d を開けないため、ネット対戦はできません。",
                      net->UnboundPort());
        messageText = platform::Utf8ToCp932(text);
      }
      break;
  }
  // The line shows in every state except plain browsing, and always when offline.
  messagePlane->SetVisible(state != kBrowsing || offline ? 1 : 0);
  if (!ClearTextTexture(messageTexture) || FAILED(WriteLine(messageTexture, messageText, 0.0f, kOrange))) {
    Silent(kListTextFailure);
    return E_FAIL;
  }
  return S_OK;
}

void CModeNetBattle::ShowIndicator() { ShowRegion(items[kItemIndicator], sheets::LobbyIndicator(lobbyOpen)); }

bool CModeNetBattle::IsMessageShown() const { return messagePlane && messagePlane->GetVisible(); }
bool CModeNetBattle::IsCursorShown() const { return items[kItemCursor] && items[kItemCursor]->GetVisible(); }

// ---- the step ----

bool CModeNetBattle::Pressed(int input) const { return MenuTriggeredByAny(system, input); }

// Consumes the input for both players before playing the sound, so one press acts only once.
HRESULT CModeNetBattle::Take(int input, int sound) {
  ConsumeMenuInput(system, input);
  return PlayMenuSe(system, sound);
}

// Marks the own entry as waiting again, then refreshes the message line, which hides itself unless
// offline.
HRESULT CModeNetBattle::BackToBrowsing() {
  state = kBrowsing;
  net->own.state = CManageNet::kPeerWaiting;
  return MakeMessageText();
}

// The own entry turns busy and the fade starts before sync. If the fade fails, sync never starts.
HRESULT CModeNetBattle::StartBattle() {
  net->own.state = CManageNet::kPeerBusy;
  if (FAILED(BeginFadeOut(kStartLength, kStartLife, kBlack))) return E_FAIL;
  return net->StartSync();
}

HRESULT CModeNetBattle::StepBrowsing(bool* rebuild) {
  // An incoming challenge takes over this step, and no other input is read.
  if (net->challengeReceived) {
    state = kChallenged;
    net->own.state = CManageNet::kPeerBusy;
    return MakeMessageText();
  }
  bool leaving = false;
  if (Pressed(kInputButton2)) {
    if (FAILED(Take(kInputButton2, kSeCancel))) return E_FAIL;
    net->own.state = CManageNet::kPeerBusy;
    if (FAILED(BeginFadeOut(kLeaveLength, kLeaveLife, kBlack))) return E_FAIL;
    leaving = true;
  }
  const int pages = PageCount();
  // Paging needs more than one page. Left wins when both directions are pressed, and both
  // directions wrap between the first and last page.
  if (peerCount > kLines && (Pressed(kInputLeft) || Pressed(kInputRight))) {
    const bool left = Pressed(kInputLeft);
    if (FAILED(Take(left ? kInputLeft : kInputRight, kSeCursor))) return E_FAIL;
    page = left ? (page == 0 ? pages - 1 : page - 1) : (page + 1 >= pages ? 0 : page + 1);
    if (FAILED(MakePlayerList())) return E_FAIL;
  }
  if (Pressed(kInputUp)) {
    if (FAILED(Take(kInputUp, kSeCursor))) return E_FAIL;
    if (cursorLine > 0) {
      --cursorLine;
    } else {
      // Up on the top line moves to the previous page, wrapping. The list is rebuilt first so that
      // linesOnPage belongs to that page before the cursor goes to its last line.
      page = pages == 0 ? 0 : page == 0 ? pages - 1 : page - 1;
      if (FAILED(MakePlayerList())) return E_FAIL;
      cursorLine = linesOnPage > 0 ? linesOnPage - 1 : 0;
    }
  }
  if (Pressed(kInputDown)) {
    if (FAILED(Take(kInputDown, kSeCursor))) return E_FAIL;
    // Down past the last line returns the cursor to 0. With several pages, the next page is set
    // here but rebuilt at the end of FrameShift through rebuild.
    if (cursorLine + 1 < linesOnPage) {
      ++cursorLine;
    } else {
      cursorLine = 0;
      if (peerCount > kLines) {
        page = page + 1 >= pages ? 0 : page + 1;
        *rebuild = true;
      }
    }
  }
  // Without a socket nobody could reach an open lobby.
  if (!offline && Pressed(kInputButton3)) {
    if (!lobbyOpen) {
      if (FAILED(Take(kInputButton3, kSeDecide))) return E_FAIL;
      // The same order as the words of ownSettings: delay, speed, wins needed, round time.
      const int settings[4] = {inputDelay, system->rules.gameSpeed, system->winsNeeded, system->roundTime};
      net->OpenLobby(settings);
      lobbyOpen = 1;
    } else {
      if (FAILED(Take(kInputButton3, kSeCancel))) return E_FAIL;
      net->CloseLobby();
      lobbyOpen = 0;
    }
    ShowIndicator();
    if (FAILED(MakeNameText())) return E_FAIL;
  }
  // A challenge sent while the screen fades out would leave the peer waiting
  // for a player who has gone.
  if (!leaving && Pressed(kInputButton1) && cursorLine < linesOnPage &&
      lineStates[cursorLine] == CManageNet::kPeerWaiting) {
    // Sending takes effect only on a line whose peer is waiting, and the challenged peer is chosen
    // by its absolute index, page * kLines + cursorLine.
    if (FAILED(Take(kInputButton1, kSeDecide))) return E_FAIL;
    if (FAILED(net->SendChallenge(static_cast<UINT>(kLines * page + cursorLine)))) return E_FAIL;
    state = kChallengeSent;
    net->own.state = CManageNet::kPeerBusy;
    if (FAILED(MakeMessageText())) return E_FAIL;
  }
  CD3DSquare* bar = items[kItemCursor];
  MovePlane(bar, 400.0f, listTop + kLineStep * cursorLine);
  // sin + 2 runs from 1 to 3, so the bar's alpha pulses between 0.125 and 0.375, with a period of
  // about 63 frames.
  ColourPlane(bar, 1.0f, 1.0f, 1.0f, (std::sin(0.1f * static_cast<float>(frameCounter)) + 2.0f) / 8.0f);
  bar->SetVisible(state == kBrowsing ? 1 : 0);
  return S_OK;
}

HRESULT CModeNetBattle::StepChallengeSent() {
  items[kItemCursor]->SetVisible(0);
  // A reply type of 0 means no answer has arrived yet.
  const int reply = net->replyType;
  if (reply != 0) {
    net->own.state = CManageNet::kPeerBusy;
    // An accepted challenge starts the battle at once, with no cancel sound.
    if (reply == kLobbyAccept) return StartBattle();
    if (FAILED(PlayMenuSe(system, kSeCancel))) return E_FAIL;
    switch (reply) {
      case kLobbyRefuse:
        state = kRefused;
        break;
      case kLobbyBusy:
        state = kBusy;
        break;
      case kLobbyFailure:
        state = kFailed;
        break;
      default:
        // A reply that settles nothing (a result): the exchange is over
        // without a battle, and a reply type left standing would be acted on
        // again every step.
        net->WithdrawChallenge();
        if (FAILED(BackToBrowsing())) return E_FAIL;
        return MakePlayerList();
    }
    // Refused, busy and failed each show their message, and StepMessage then waits for Button 2.
    if (FAILED(MakeMessageText())) return E_FAIL;
    return MakePlayerList();
  }
  if (Pressed(kInputButton2)) {
    if (FAILED(Take(kInputButton2, kSeCancel))) return E_FAIL;
    // Nothing goes to the peer; an answer that still comes is not taken.
    net->WithdrawChallenge();
    // Withdrawing returns the own entry to waiting so other players may challenge it.
    return BackToBrowsing();
  }
  return S_OK;
}

HRESULT CModeNetBattle::StepChallenged() {
  items[kItemCursor]->SetVisible(0);
  if (Pressed(kInputButton1)) {
    if (FAILED(Take(kInputButton1, kSeDecide))) return E_FAIL;
    // Only an exact S_OK counts as accepted. Any other result, including another success code,
    // shows the failure message.
    if (net->AnswerChallenge(1) == S_OK) return StartBattle();
    state = kFailed;
    if (FAILED(MakeMessageText())) return E_FAIL;
    return PlayMenuSe(system, kSeCancel);
  }
  if (Pressed(kInputButton2)) {
    if (FAILED(Take(kInputButton2, kSeCancel))) return E_FAIL;
    // A refusal that cannot be sent ends the step with a failure.
    if (FAILED(net->AnswerChallenge(0))) return E_FAIL;
    return BackToBrowsing();
  }
  return S_OK;
}

// Serves the refused, busy and failed states, which show their message until Button 2 is pressed.
HRESULT CModeNetBattle::StepMessage() {
  items[kItemCursor]->SetVisible(0);
  if (Pressed(kInputButton2)) {
    if (FAILED(Take(kInputButton2, kSeCancel))) return E_FAIL;
    return BackToBrowsing();
  }
  return S_OK;
}

HRESULT CModeNetBattle::FrameShift() {
  if (!system || !net || !systemEffects) return E_FAIL;
  // Steps run only in the run phase, but the base FrameShift runs every frame, so fades advance in
  // all phases.
  if (phase == kPhaseRun) {
    ++frameCounter;
    bool rebuild = false;
    HRESULT result = S_OK;
    switch (state) {
      case kBrowsing:
        result = StepBrowsing(&rebuild);
        break;
      case kChallengeSent:
        result = StepChallengeSent();
        break;
      case kChallenged:
        result = StepChallenged();
        break;
      default:
        result = StepMessage();
        break;
    }
    if (FAILED(result)) return E_FAIL;
    // Button 4 works in any state and cycles the delay from 1 up to kMaxDelay, then back to 1.
    // Each change is stored in the settings and redrawn on the name line.
    if (Pressed(kInputButton4)) {
      if (FAILED(Take(kInputButton4, kSeCursor))) return E_FAIL;
      inputDelay = inputDelay >= kMaxDelay ? 1 : inputDelay + 1;
      net->ownSettings.word[0] = inputDelay;
      if (FAILED(MakeNameText())) return E_FAIL;
    }
    // The exchange reads and clears the manager's flag in one atomic step, so a change flagged in
    // between is not lost.
    if (net->listChanged.exchange(0) || rebuild) {
      if (FAILED(MakePlayerList())) return E_FAIL;
    }
  }
  return CModeBase::FrameShift();
}

// ---- drawing ----

HRESULT CModeNetBattle::DrawItem(int item) { return DrawPlane(items[item]); }

// One plane serves every stamp: each draw moves it and changes its region.
HRESULT CModeNetBattle::DrawStamp(float x, float y, float x0, float y0, float x1, float y1) {
  CD3DSquare* stamp = items[kItemStamp];
  MovePlane(stamp, x, y);
  ShowRegion(stamp, x0, y0, x1, y1);
  return DrawPlane(stamp);
}

HRESULT CModeNetBattle::DrawNumber(int value, int digits, float x, float y) {
  const float at[2] = {x, y};
  return numbers->DrawNumber(value, digits, 1, at, 1.0f, kNumberScale, 0);
}

// Draws a black shadow offset by 2 pixels with the colour's alpha, then the text in the colour.
// The plane's own textures were released in Init, so the texture bound here is what both passes
// sample.
HRESULT CModeNetBattle::DrawTextLine(CD3DSquare* plane, IDirect3DTexture9* texture, float x, float y,
                                     const float* colour) {
  IDirect3DDevice9* device = env->GetDevice();
  device->SetTexture(0, texture);
  ColourPlane(plane, 0.0f, 0.0f, 0.0f, colour[3]);
  MovePlane(plane, x + 2.0f, y + 2.0f);
  if (FAILED(DrawPlane(plane))) return E_FAIL;
  ColourPlane(plane, colour[0], colour[1], colour[2], colour[3]);
  MovePlane(plane, x, y);
  return DrawPlane(plane);
}

HRESULT CModeNetBattle::Draw() {
  if (!env || !background) return E_FAIL;
  BeginScreen();
  if (FAILED(DrawPlane(background))) {
    Silent("ネット対戦：描画：背景の描画に失敗しました。\n");
    return E_FAIL;
  }
  // Draws the items in enum order from title to guide.
  for (int i = kItemTitle; i <= kItemGuide; ++i)
    if (FAILED(DrawItem(i))) return E_FAIL;
  if (items[kItemCursor]->GetVisible() && FAILED(DrawItem(kItemCursor))) return E_FAIL;

  // The port and delay boxes, each line's state icon, and the legend of the
  // waiting count.
  const sheets::Rect& port = sheets::kLobbyPortBox;
  const sheets::Rect& delay = sheets::kLobbyDelayBox;
  if (FAILED(DrawStamp(235.0f, 85.0f, port.x0, port.y0, port.x1, port.y1)) ||
      FAILED(DrawStamp(405.0f, 85.0f, delay.x0, delay.y0, delay.x1, delay.y1)))
    return E_FAIL;
  for (int k = 0; k < linesOnPage; ++k) {
    const sheets::Rect icon = sheets::LobbyStateIcon(lineStates[k]);
    if (FAILED(DrawStamp(90.0f, listTop + kLineStep * k, icon.x0, icon.y0, icon.x1, icon.y1))) return E_FAIL;
  }
  const sheets::Rect legend = sheets::LobbyStateIcon(CManageNet::kPeerWaiting);
  if (FAILED(DrawStamp(690.0f, 155.0f, legend.x0, legend.y0, legend.x1, legend.y1))) return E_FAIL;

  // The page is shown counting from 1, and as 0 when there are no pages.
  const int pages = PageCount();
  if (FAILED(DrawNumber(net->own.port, 5, 250.0f, 75.0f)) || FAILED(DrawNumber(inputDelay, 1, 440.0f, 75.0f)) ||
      FAILED(DrawNumber(pages > 0 ? page + 1 : 0, 0, 100.0f, 145.0f)) ||
      FAILED(DrawNumber(pages, 0, 140.0f, 145.0f)) || FAILED(DrawNumber(waitingCount, 3, 720.0f, 145.0f)))
    return E_FAIL;

  if (FAILED(DrawTextLine(namePlane, nameTexture, 420.0f, 115.0f, kWhite))) return E_FAIL;
  for (int k = 0; k < linesOnPage; ++k) {
    // The cursor line is drawn opaque and the rest at half alpha. While a challenge is out, the
    // cursor line turns orange.
    const float alpha = k == cursorLine ? 1.0f : 0.5f;
    const bool chosen = k == cursorLine && state == kChallengeSent;
    const float colour[4] = {1.0f, chosen ? 0.75f : 1.0f, chosen ? 0.0f : 1.0f, alpha};
    if (FAILED(DrawTextLine(linePlanes[k], lineTextures[k], 540.0f, listTop + kLineStep * k, colour))) return E_FAIL;
  }
  // A white diffuse keeps the orange the message was written in.
  if (messagePlane->GetVisible() && FAILED(DrawTextLine(messagePlane, messageTexture, 552.0f, 570.0f, kWhite)))
    return E_FAIL;

  // System effects are drawn last, so fades cover the whole screen.
  if (FAILED(systemEffects->Draw())) {
    Silent("ネット対戦：描画：システムエフェクトの描画に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace vq4
