#pragma once
// The lobby's UDP messages: one message per datagram, byte 0 the type, all
// integers little-endian. Encoders write into a packet buffer and return the
// length; decoders check a received datagram and never read past it.
#include <cstddef>
#include <cstdint>

#include "platform/core/win32_types.h"
#include "virelquand4/game/net/net_info.h"

namespace vq4 {

constexpr int kNetEditionCode = 3904;
constexpr int kNetPacketSize = 1024;
constexpr int kNetInputWords = 5;

enum LobbyMessageType : BYTE {
  kLobbyStatusQuery = 1,
  kLobbyStatus = 2,
  kLobbyChallenge = 11,
  kLobbyResult = 12,
  kLobbyAccept = 13,
  kLobbyRefuse = 14,
  kLobbyBusy = 15,
  kLobbyFailure = 16,
  kLobbyAck = 17,
  kLobbyInput = 21,
};

constexpr int kLobbyStatusHeader = 18;
constexpr int kLobbyChallengeHeader = 14;
constexpr int kLobbySettingsSize = 17;
constexpr int kLobbyInputSize = 25;

// The four words a challenge agrees on: input delay, game speed, round wins
// needed and round time.
struct LobbySettings {
  std::int32_t word[4];
};

struct LobbyStatus {
  int state;
  int editionCode;
  int port;
  char name[kNetNameSize];
  char comment[kNetCommentSize];
};

struct LobbyChallenge {
  int state;
  int editionCode;
  char name[kNetNameSize];
  char comment[kNetCommentSize];
};

struct LobbyInput {
  DWORD frame;
  std::int32_t words[kNetInputWords];  // the frame's word, then the four before it
};

// Encoders. Names and comments are cut to 19 and 49 characters.
int EncodeLobbyType(BYTE* out, BYTE type);  // status query, result, busy, failure, ack
int EncodeLobbyStatus(BYTE* out, int state, int editionCode, int port, const char* name, const char* comment);
int EncodeLobbyChallenge(BYTE* out, int state, int editionCode, const char* name, const char* comment);
int EncodeLobbySettings(BYTE* out, BYTE type, const LobbySettings& settings);  // accept or refuse
int EncodeLobbyInput(BYTE* out, const LobbyInput& input);

// Decoders: false for a datagram that fails its length test (status and
// challenge need exactly header + N + M bytes with N, M >= 0). Texts longer
// than their field are cut to it.
bool DecodeLobbyStatus(const BYTE* data, int length, LobbyStatus& out);
bool DecodeLobbyChallenge(const BYTE* data, int length, LobbyChallenge& out);
bool DecodeLobbySettings(const BYTE* data, int length, LobbySettings& out);
bool DecodeLobbyInput(const BYTE* data, int length, LobbyInput& out);

// Agreed settings a battle can run with: delay 1-5, speed 0-2, wins 1-3, round time 0-3.
bool ValidLobbySettings(const LobbySettings& settings);
// Each word pulled into its range; both machines clamp the same words, so a
// peer with a hand-edited "config.dat" still plays the same battle.
LobbySettings ClampLobbySettings(const LobbySettings& settings);

}  // namespace vq4
