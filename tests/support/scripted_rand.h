#pragma once
// Scripts the runtime generator for one test: while the object lives, the
// calling thread's Rand returns the given values in turn (cycling), so a test
// says what each random choice of the code under test is.
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/core/crt_rand.h"

namespace vq::test {

class ScriptedRand {
 public:
  ScriptedRand(std::initializer_list<int> values) : values_(values) { Install(); }
  explicit ScriptedRand(std::vector<int> values) : values_(std::move(values)) { Install(); }
  ~ScriptedRand() { vq::SetRandScript(nullptr, 0); }
  ScriptedRand(const ScriptedRand&) = delete;
  ScriptedRand& operator=(const ScriptedRand&) = delete;

  // Values drawn since the script was set.
  std::size_t draws() const { return vq::RandScriptDraws(); }

 private:
  void Install() { vq::SetRandScript(values_.data(), values_.size()); }
  std::vector<int> values_;
};

}  // namespace vq::test
