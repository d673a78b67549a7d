// CExtFile::LoadFile of this edition: a name that no archive holds is reported
// with a fixed text, without the name.
#include "common/files/ext_file.h"

namespace {

const ExtFileTexts kTexts = {
    "拡張ファイルクラス：ファイルのオープン：対象のファイルが存在しません。\n",
    false,
    "拡張ファイルクラス：ファイルのオープン：ファイルのオープン（拡張）に失敗しました。\n",
    "拡張ファイルクラス：ファイルのオープン：データの読み込み（拡張）に失敗しました。\n",
    "拡張ファイルクラス：ファイルのオープン：ファイルのオープン（通常）に失敗しました。\n",
    // A plain file that opens but cannot be read fails as in the later edition.
    "拡張ファイルクラス：ファイルのオープン：データの読み込み（通常）に失敗しました。\n",
};

}  // namespace

HRESULT CExtFile::LoadFile(BYTE** out, const char* name, DWORD* size) { return ReadFile(out, name, size, kTexts); }
