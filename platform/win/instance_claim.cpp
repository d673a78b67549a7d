/*
 * Claims a window identity in the current folder by binding an abstract AF_UNIX socket whose name
 * hashes the folder, class and title. The bound descriptor in fd_ is the claim, and closing it
 * frees the name. Binding fails with EADDRINUSE while another descriptor holds the name.
 */
#include "platform/win/instance_claim.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// 64-bit FNV-1a over the bytes, starting from the given value.
std::uint64_t Fnv1a(const std::string& s, std::uint64_t h) {
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// The socket name: the folder, class and title hashed two ways (names
// compare without regard to case, as window lookups do).
bool MakeAddress(const std::string& className, const std::string& title, sockaddr_un& addr, socklen_t& len) {
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return false;
  std::string key = std::string(cwd) + '\n' + Lower(className) + '\n' + Lower(title);
  std::uint64_t a = Fnv1a(key, 0xcbf29ce484222325ull);
  // The second pass starts from a different value mixed with the key's length, so two keys share a
  // name only if both hashes collide.
  std::uint64_t b = Fnv1a(key, 0x84222325cbf29ce4ull ^ key.size());
  char name[80];
  int n = std::snprintf(name, sizeof name, "virelquand-window-%016llx%016llx", static_cast<unsigned long long>(a),
                        static_cast<unsigned long long>(b));
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  addr.sun_path[0] = '\0';  // abstract namespace: no file, gone with the process
  std::memcpy(addr.sun_path + 1, name, static_cast<std::size_t>(n));
  // The length covers the leading NUL and the name with no terminator, because abstract names are
  // compared over exactly this length.
  len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
  return true;
}

// Binds the name; the descriptor on success, -1 when it is taken or unusable.
int Bind(const std::string& className, const std::string& title, bool& taken) {
  taken = false;
  sockaddr_un addr;
  socklen_t len;
  if (!MakeAddress(className, title, addr, len)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
    // Only EADDRINUSE marks the claim as taken; any other failure returns -1 with taken false.
    taken = (errno == EADDRINUSE);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool InstanceClaim::Acquire(const std::string& className, const std::string& title) {
  // Any earlier claim is released first, so a failed Acquire leaves nothing held.
  Release();
  bool taken;
  fd_ = Bind(className, title, taken);
  return fd_ >= 0;
}

void InstanceClaim::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Probes by binding and closing at once, so a claim held by this same process also counts as
// taken.
bool InstanceClaim::HeldElsewhere(const std::string& className, const std::string& title) {
  bool taken;
  int fd = Bind(className, title, taken);
  if (fd >= 0) ::close(fd);
  return taken;
}

}  // namespace platform
