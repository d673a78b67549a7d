#pragma once
// The messages of the network battle (little-endian 32-bit fields) and what a
// client adopts from the server's settings message. Pure functions: no
// sockets, no files.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/win32_types.h"
#include "virelquand/game/system/config_file.h"
#include "virelquand/game/system/record_file.h"

namespace vq3 {

// The edition code the server sends first: this edition, "3.01a".
inline constexpr std::int32_t kNetEditionCode = 3011;
inline constexpr std::size_t kNetConfigSize = 52;
inline constexpr std::size_t kNetFrameSize = 12;
// The client's acknowledgement: this text, a zero byte, zeros to 1024 bytes.
inline constexpr std::size_t kNetAckSize = 1024;
inline constexpr const char* kNetAckText = "nvs_ready";

// Server to client, once: the server's rules and last selections.
struct NetConfigMessage {
  std::int32_t edition = kNetEditionCode;
  std::int32_t frameRate = 60;
  std::int32_t level = 0;      // settings word 10
  std::int32_t life = 0;       // settings word 11
  std::int32_t speed = 0;      // settings word 12
  std::int32_t rounds = 0;     // settings word 13
  std::int32_t character[2]{};  // record words 662, 663
  std::int32_t stage = 0;      // record word 664
  std::int32_t variant[2]{};   // record words 676, 677
  std::int32_t colour[2]{};    // record words 678, 679
};

// Both ways, once per displayed frame.
struct NetFrameMessage {
  DWORD count = 0;  // 1 for the first message of a side, then one more each
  DWORD input = 0;  // the sender's input word (low 16 bits)
  DWORD randomIndex = 0;  // the sender's random-table index before the frame
};

// The message from the server's blocks and the frame rate it draws at.
NetConfigMessage MakeNetConfig(std::int32_t frameRate, const std::int32_t* config, const std::int32_t* record);
std::array<BYTE, kNetConfigSize> EncodeNetConfig(const NetConfigMessage& m);
NetConfigMessage DecodeNetConfig(const BYTE* bytes);  // kNetConfigSize bytes
std::array<BYTE, kNetFrameSize> EncodeNetFrame(const NetFrameMessage& m);
NetFrameMessage DecodeNetFrame(const BYTE* bytes);  // kNetFrameSize bytes
std::array<BYTE, kNetAckSize> MakeNetAck();
// The received bytes up to their first zero are the acknowledgement text.
bool IsNetAck(const BYTE* bytes, std::size_t size);

// How many characters the menus offer and each one's highest colour index
// (the records say: 11 or 13 characters, colours 0 to 2 or 3). The
// defaults allow the whole cast with four colours.
inline constexpr int kNetCast = 13;
struct NetMenuLimits {
  int selectableCount = kNetCast;
  std::array<int, kNetCast> highestColour{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
};

// Frame rates the game draws at.
inline constexpr std::int32_t kNetMinFrameRate = 1;
inline constexpr std::int32_t kNetMaxFrameRate = 60;
std::int32_t ClampFrameRate(std::int32_t rate);

// The client takes the server's rules and selections, each brought into the
// range its menu offers: frame rate 1-60, level 0-3, life 0-2, speed 0-2,
// rounds 1-3, characters below the selectable count, stage 0-9, variants
// 0-1, colours up to the chosen character's highest index.
void AdoptNetConfig(const NetConfigMessage& m, const NetMenuLimits& limits, std::int32_t* config,
                    std::int32_t* record);

// The side a command line asks for: exactly "netvssv" 1 (server), exactly
// "netvscl" 2 (client), anything else (null included) 0.
int NetBattleSide(const char* commandLine);

}  // namespace vq3
