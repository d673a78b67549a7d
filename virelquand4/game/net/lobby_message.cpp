/*
 * Packs and unpacks lobby datagrams at fixed byte offsets. Status is type, state, edition (2),
 * port (6), name length N (10) and comment length M (14), then the texts from byte 18; a challenge
 * drops the port, so its lengths sit at 6 and 10 and its texts start at 14. Settings are a type
 * byte and four words (17 bytes), and input is a type byte, the frame and five words (25 bytes).
 * Encoders cut texts one short of their fields; text decoders demand the exact length. Validation
 * and clamping keep agreed settings within the menus' ranges.
 */
#include "virelquand4/game/net/lobby_message.h"

#include <cstring>

#include "platform/core/le_bytes.h"

namespace vq4 {

namespace {

// A null text counts as empty, so the encoders send no bytes for it.
int TextLength(const char* text, int max) {
  if (!text) return 0;
  int n = 0;
  while (n < max && text[n] != '\0') ++n;
  return n;
}

// Copies at most size - 1 of the n bytes and terminates.
void CopyCut(char* field, int size, const BYTE* text, std::int64_t n) {
  int keep = n < size - 1 ? static_cast<int>(n) : size - 1;
  std::memset(field, 0, static_cast<std::size_t>(size));
  std::memcpy(field, text, static_cast<std::size_t>(keep));
}

// Checks header + N + M == length with N and M read at offsets `at` and `at + 4`.
bool TextsFit(const BYTE* data, int length, int header, int at, std::int64_t& n, std::int64_t& m) {
  if (!data || length < header) return false;
  n = platform::ReadLeI32(data + at);
  m = platform::ReadLeI32(data + at + 4);
  return n >= 0 && m >= 0 && header + n + m == length;
}

}  // namespace

// Used for the messages that carry nothing but their type.
int EncodeLobbyType(BYTE* out, BYTE type) {
  out[0] = type;
  return 1;
}

int EncodeLobbyStatus(BYTE* out, int state, int editionCode, int port, const char* name, const char* comment) {
  int n = TextLength(name, kNetNameSize - 1);
  int m = TextLength(comment, kNetCommentSize - 1);
  out[0] = kLobbyStatus;
  out[1] = static_cast<BYTE>(state);
  platform::WriteLeI32(out + 2, editionCode);
  platform::WriteLeI32(out + 6, port);
  platform::WriteLeI32(out + 10, n);
  platform::WriteLeI32(out + 14, m);
  // Skipping empty copies also avoids touching a null name or comment.
  if (n > 0) std::memcpy(out + kLobbyStatusHeader, name, static_cast<std::size_t>(n));
  if (m > 0) std::memcpy(out + kLobbyStatusHeader + n, comment, static_cast<std::size_t>(m));
  return kLobbyStatusHeader + n + m;
}

int EncodeLobbyChallenge(BYTE* out, int state, int editionCode, const char* name, const char* comment) {
  int n = TextLength(name, kNetNameSize - 1);
  int m = TextLength(comment, kNetCommentSize - 1);
  out[0] = kLobbyChallenge;
  out[1] = static_cast<BYTE>(state);
  platform::WriteLeI32(out + 2, editionCode);
  platform::WriteLeI32(out + 6, n);
  platform::WriteLeI32(out + 10, m);
  if (n > 0) std::memcpy(out + kLobbyChallengeHeader, name, static_cast<std::size_t>(n));
  if (m > 0) std::memcpy(out + kLobbyChallengeHeader + n, comment, static_cast<std::size_t>(m));
  return kLobbyChallengeHeader + n + m;
}

// Byte 0 is the caller's type; the words go to offsets 1, 5, 9 and 13.
int EncodeLobbySettings(BYTE* out, BYTE type, const LobbySettings& settings) {
  out[0] = type;
  for (int i = 0; i < 4; ++i) platform::WriteLeI32(out + 1 + 4 * i, settings.word[i]);
  return kLobbySettingsSize;
}

int EncodeLobbyInput(BYTE* out, const LobbyInput& input) {
  out[0] = kLobbyInput;
  // The frame goes out as its 32-bit pattern, and DecodeLobbyInput turns it back into a DWORD.
  platform::WriteLeI32(out + 1, static_cast<std::int32_t>(input.frame));
  for (int i = 0; i < kNetInputWords; ++i) platform::WriteLeI32(out + 5 + 4 * i, input.words[i]);
  return kLobbyInputSize;
}

bool DecodeLobbyStatus(const BYTE* data, int length, LobbyStatus& out) {
  std::int64_t n, m;
  if (!TextsFit(data, length, kLobbyStatusHeader, 10, n, m) || data[0] != kLobbyStatus) return false;
  out.state = data[1];
  out.editionCode = platform::ReadLeI32(data + 2);
  out.port = platform::ReadLeI32(data + 6);
  CopyCut(out.name, kNetNameSize, data + kLobbyStatusHeader, n);
  CopyCut(out.comment, kNetCommentSize, data + kLobbyStatusHeader + n, m);
  return true;
}

bool DecodeLobbyChallenge(const BYTE* data, int length, LobbyChallenge& out) {
  std::int64_t n, m;
  if (!TextsFit(data, length, kLobbyChallengeHeader, 6, n, m) || data[0] != kLobbyChallenge) return false;
  out.state = data[1];
  out.editionCode = platform::ReadLeI32(data + 2);
  CopyCut(out.name, kNetNameSize, data + kLobbyChallengeHeader, n);
  CopyCut(out.comment, kNetCommentSize, data + kLobbyChallengeHeader + n, m);
  return true;
}

bool DecodeLobbySettings(const BYTE* data, int length, LobbySettings& out) {
  if (!data || length < kLobbySettingsSize) return false;
  for (int i = 0; i < 4; ++i) out.word[i] = platform::ReadLeI32(data + 1 + 4 * i);
  return true;
}

bool DecodeLobbyInput(const BYTE* data, int length, LobbyInput& out) {
  // Longer datagrams are accepted; only the first 25 bytes are read.
  if (!data || length < kLobbyInputSize || data[0] != kLobbyInput) return false;
  out.frame = static_cast<DWORD>(platform::ReadLeI32(data + 1));
  for (int i = 0; i < kNetInputWords; ++i) out.words[i] = platform::ReadLeI32(data + 5 + 4 * i);
  return true;
}

namespace {

// The menus' range of each agreed word: delay, speed, wins, round time.
constexpr std::int32_t kSettingLow[4] = {1, 0, 1, 0};
constexpr std::int32_t kSettingHigh[4] = {5, 2, 3, 3};

}  // namespace

// Every one of the four words must lie inside its range.
bool ValidLobbySettings(const LobbySettings& s) {
  for (int i = 0; i < 4; ++i)
    if (s.word[i] < kSettingLow[i] || s.word[i] > kSettingHigh[i]) return false;
  return true;
}

// Example: {0, 5, 3, 9} comes out as {1, 2, 3, 3}.
LobbySettings ClampLobbySettings(const LobbySettings& s) {
  LobbySettings out;
  for (int i = 0; i < 4; ++i)
    out.word[i] = s.word[i] < kSettingLow[i] ? kSettingLow[i] : s.word[i] > kSettingHigh[i] ? kSettingHigh[i] : s.word[i];
  return out;
}

}  // namespace vq4
