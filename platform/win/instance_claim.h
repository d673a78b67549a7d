#pragma once
// One running copy per working folder: a window identity (class and title)
// claimed by the process that shows it, in the folder it runs in. The claim is
// an abstract local socket, so it needs no file and ends with the process.
#include <string>

namespace platform {

class InstanceClaim {
 public:
  InstanceClaim() = default;
  ~InstanceClaim() { Release(); }
  InstanceClaim(const InstanceClaim&) = delete;
  InstanceClaim& operator=(const InstanceClaim&) = delete;

  // False when another process already holds the claim (or claims are not
  // available on this system).
  bool Acquire(const std::string& className, const std::string& title);
  void Release();
  bool Held() const { return fd_ >= 0; }

  // True when some process holds the claim for this identity in the current
  // working folder.
  static bool HeldElsewhere(const std::string& className, const std::string& title);

 private:
  int fd_ = -1;
};

}  // namespace platform
