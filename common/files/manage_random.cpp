#include "common/files/manage_random.h"

#include "common/core/log.h"
#include "common/files/ext_file.h"
#include "platform/core/le_bytes.h"

CManageRandom* g_pManageRandom = nullptr;

HRESULT CManageRandom::Load() {
  ExtFileData file;
  if (!file.Load(kFileName)) {
    WriteLog(1, 1, "乱数管理ファイル「random.dat」がありません。\n");
    return E_FAIL;
  }
  // A table must hold at least one value (Seed divides by the count) and the
  // file must hold every value it counts.
  const BYTE* data = file.data;
  DWORD n = 0;
  bool ok = file.size >= 8 && file.HasMagic("rnd_");
  if (ok) {
    n = platform::ReadLe32(data + 4);
    ok = n > 0 && (file.size - 8) / 2 >= n;
  }
  if (!ok) {
    WriteLog(1, 1, "乱数管理ファイルが不正です。\n");
    return E_FAIL;
  }

  values.resize(n);
  for (DWORD i = 0; i < n; ++i)
    values[i] = platform::ReadLe16(data + 8 + 2 * i);
  count = n;
  position = 0;
  return S_OK;
}

WORD CManageRandom::Next() {
  if (count == 0) return 0;
  if (advanceHook) {
    // Whatever the hook answers, the value handed out lies in the table.
    position = advanceHook(position, count) % count;
    return values[position];
  }
  ++position;
  if (position >= count) position = 0;
  return values[position];
}

HRESULT CManageRandom::Seed(DWORD n) {
  const DWORD seeded = count ? n % count : 0;
  position = seedHook ? seedHook(position, seeded) : seeded;
  if (count && position >= count) position %= count;
  return S_OK;
}
