/*
 * Packs NetVsInfo into the netvs.dat byte layout and back. The name comes first, so every later
 * field sits 8 + N bytes in.
 */
#include "common/netvs/net_vs_info.h"

#include <algorithm>
#include <cctype>

#include "platform/core/le_bytes.h"

namespace vq3 {

std::vector<std::uint8_t> EncodeNetVsInfo(const NetVsInfo& info) {
  const std::size_t n = std::min(info.name.size(), kNetVsMaxName);
  // For example, a 5-byte name gives 29 bytes, with role at 13, port at 17, the address at 21 and
  // the frame rate at 25.
  std::vector<std::uint8_t> out(kNetVsHeaderSize + n);
  std::uint8_t* p = out.data();
  std::copy_n("nvs_", 4, p);
  platform::WriteLe32(p + 4, static_cast<std::uint32_t>(n));
  std::copy_n(info.name.data(), n, p + 8);
  p += 8 + n;
  platform::WriteLeI32(p, info.role);
  platform::WriteLeI32(p + 4, info.port);
  std::copy(info.address.begin(), info.address.end(), p + 8);
  platform::WriteLeI32(p + 12, info.frameRate);
  return out;
}

bool DecodeNetVsInfo(const std::uint8_t* data, std::size_t size, NetVsInfo* out) {
  if (!data || !out || size < kNetVsHeaderSize) return false;
  static const char kMagic[4] = {'n', 'v', 's', '_'};
  for (int i = 0; i < 4; ++i)
    if (std::tolower(data[i]) != kMagic[i]) return false;
  const std::uint32_t n = platform::ReadLe32(data + 4);
  // n is capped at 255 before it is added to the header size, so the length check cannot wrap. out
  // is written only after both checks pass.
  if (n > kNetVsMaxName || size < kNetVsHeaderSize + n) return false;
  const std::uint8_t* p = data + 8 + n;
  out->name.assign(reinterpret_cast<const char*>(data + 8), n);
  out->role = platform::ReadLeI32(p);
  out->port = platform::ReadLeI32(p + 4);
  std::copy_n(p + 8, 4, out->address.begin());
  out->frameRate = platform::ReadLeI32(p + 12);
  return true;
}

}  // namespace vq3
