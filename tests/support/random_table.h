#pragma once
// A random table of known values, installed as the process-wide one while it
// lives: gameplay draws (CManageRandom::Next) then hand out these values in
// order, starting with the second (the table's position starts at 0 and
// Next advances before it reads).
#include <utility>
#include <vector>

#include "common/files/manage_random.h"
#include "platform/core/win32_types.h"

namespace vq::test {

class RandomTable {
 public:
  explicit RandomTable(std::vector<WORD> values) {
    table_.values = std::move(values);
    table_.count = static_cast<DWORD>(table_.values.size());
    table_.position = 0;
    previous_ = g_pManageRandom;
    g_pManageRandom = &table_;
  }
  ~RandomTable() { g_pManageRandom = previous_; }
  RandomTable(const RandomTable&) = delete;
  RandomTable& operator=(const RandomTable&) = delete;
  // The values drawn so far (until the table wraps).
  DWORD Position() const { return table_.position; }
  CManageRandom& table() { return table_; }

 private:
  CManageRandom table_;
  CManageRandom* previous_ = nullptr;
};

}  // namespace vq::test
