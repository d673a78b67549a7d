// CExtFile::LoadFile of this edition; the earlier edition reports its
// failures with texts of its own and brings its own definition.
#include <new>
#include <string>

#include "platform/core/files.h"
#include "virelquand4/engine/ext_file.h"
#include "virelquand4/engine/log.h"

HRESULT CExtFile::LoadFile(BYTE** out, const char* name, DWORD* size) {
  if (size) *size = 0;
  if (!out) return E_POINTER;
  *out = nullptr;

  if (archiveLoaded) {
    const ExtFileEntry* entry = FindEntry(name);
    if (!entry) {
      std::string text = "拡張ファイルクラス：ファイルのオープン：対象のファイルが存在しません。\n  FileName = ";
      text += name ? name : "(null)";
      text += "\n";
      WriteLog(1, 1, text.c_str());
      return E_FAIL;
    }
    switch (ReadEntry(*entry, out, size)) {
      case ReadResult::kOk:
        return S_OK;
      case ReadResult::kOpenFailed:
        WriteLog(1, 1, "拡張ファイルクラス：ファイルのオープン：ファイルのオープン（拡張）に失敗しました。\n");
        return E_FAIL;
      case ReadResult::kReadFailed:
        WriteLog(1, 1, "拡張ファイルクラス：ファイルのオープン：データの読み込み（拡張）に失敗しました。\n");
        return E_FAIL;
    }
    return E_FAIL;
  }

  platform::File file;
  if (!name || !file.Open(name, platform::File::kRead)) {
    WriteLog(1, 1, "拡張ファイルクラス：ファイルのオープン：ファイルのオープン（通常）に失敗しました。\n");
    return E_FAIL;
  }
  const long long fileSize = file.Size();
  BYTE* buffer = fileSize < 0 || fileSize > 0xFFFFFFFFLL
                     ? nullptr
                     : static_cast<BYTE*>(::operator new(fileSize ? static_cast<std::size_t>(fileSize) : 1, std::nothrow));
  if (!buffer || !file.Read(buffer, static_cast<std::size_t>(fileSize))) {
    // A file that opens but cannot be read is a failure, not an empty success.
    ::operator delete(buffer);
    WriteLog(1, 1, "拡張ファイルクラス：ファイルのオープン：データの読み込み（通常）に失敗しました。\n");
    return E_FAIL;
  }
  *out = buffer;
  if (size) *size = static_cast<DWORD>(fileSize);
  return S_OK;
}
