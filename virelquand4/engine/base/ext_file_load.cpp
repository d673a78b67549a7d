// CExtFile::LoadFile of this edition: a name that no archive holds is reported
// with the name. The earlier edition's base library has its own texts.
#include "common/files/ext_file.h"

namespace {

const ExtFileTexts kTexts = {
    "拡張ファイルクラス：ファイルのオープン：対象のファイルが存在しません。\n",
    true,
    "拡張ファイルクラス：ファイルのオープン：ファイルのオープン（拡張）に失敗しました。\n",
    "拡張ファイルクラス：ファイルのオープン：データの読み込み（拡張）に失敗しました。\n",
    "拡張ファイルクラス：ファイルのオープン：ファイルのオープン（通常）に失敗しました。\n",
    "拡張ファイルクラス：ファイルのオープン：データの読み込み（通常）に失敗しました。\n",
};

}  // namespace

HRESULT CExtFile::LoadFile(BYTE** out, const char* name, DWORD* size) { return ReadFile(out, name, size, kTexts); }
