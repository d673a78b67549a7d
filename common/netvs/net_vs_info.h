#pragma once
// "netvs.dat": the settings of one network battle, written by the launcher
// (netvstool) and read by the launcher at its next start and by the game
// before it connects. Little-endian, fields back to back:
//   "nvs_", name length N, N name bytes (code page 932, no terminator),
//   role, port, four address bytes (a.b.c.d in this order), frame rate.
// The file is N + 24 bytes long.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vq3 {

inline constexpr const char* kNetVsFileName = "netvs.dat";
inline constexpr std::size_t kNetVsHeaderSize = 24;
// The launcher keeps the name to this many bytes.
inline constexpr std::size_t kNetVsMaxName = 255;
inline constexpr std::int32_t kNetVsDefaultPort = 11000;

struct NetVsInfo {
  std::string name;  // code page 932 bytes
  std::int32_t role = 0;  // 1 server, 2 client, 0 none chosen
  // For role 1 the port the server listens on, otherwise the server's port
  // the client connects to.
  std::int32_t port = kNetVsDefaultPort;
  std::array<std::uint8_t, 4> address{127, 0, 0, 1};
  std::int32_t frameRate = 60;
};

// The file's bytes; a name longer than kNetVsMaxName keeps its first bytes.
std::vector<std::uint8_t> EncodeNetVsInfo(const NetVsInfo& info);

// Reads the file's bytes into `out`. False, leaving `out` as it was, when the
// magic is not "nvs_" (letter case aside), the name length is above
// kNetVsMaxName, or the file is shorter than its fields; bytes after the
// fields are not looked at.
bool DecodeNetVsInfo(const std::uint8_t* data, std::size_t size, NetVsInfo* out);

}  // namespace vq3
