/*
 * Turns start-up error codes into message texts and names or classifies display formats for the
 * device list and its logs.
 */
#include "common/core/device_list.h"

namespace vq {

// The game's own codes are matched as unsigned values first, the two memory codes are checked
// next, and any other code gets a general text.
const char* StartupErrorText(HRESULT code) {
  switch (static_cast<DWORD>(code)) {
    case 0x82000001u:
      return "Direct3D の初期化に失敗しました。\n（DirectX8 以降がインストールされているかチェックして下さい）\n";
    case 0x82000002u:
      return "ウィンドウを作成できませんでした。\n";
    case 0x82000003u:
      return "Direct3D と和合性のあるデバイスが存在しません。\n";
    case 0x82000004u:
      return "このディスプレイの設定では、実行できません。\n（デスクトップをコンフィグで設定したカラーモードに変更して下"
             "さい）\n";
    case 0x82000005u:
      return "ハードウェアアクセラレータ Direct3D デバイス（HAL）が存在しません。\n";
    case 0x82000006u:
      return "十分な機能を持つハードウェアアクセラレータ Direct3D デバイス（HAL）が存在しません。\n";
    case 0x82000007u:
      return "ウィンドウにレンダリング可能な　HAL デバイスが存在しません。\n";
    case 0x82000008u:
      return "現在のデスクトップの設定に対応した、ウィンドウにレンダリング可能な HAL デバイスは存在しません。\n";
    case 0x82000009u:
      return "現在のデスクトップの設定に対応した、ウィンドウにレンダリング可能で十分な機能を持つ HAL "
             "デバイスは存在しません。\n";
    case 0x8200000Au:
      return "D3D オブジェクトは適切なクリーンアップが出来ませんでした。\n";
    case 0x8200000Bu:
      return "要求されたメディアを読み込めませんでした。\n";
    case 0x8200000Cu:
      return "Direct3D デバイスをリセット出来ませんでした。\n";
    default:
      break;
  }
  if (code == E_OUTOFMEMORY) return "メモリが足りません。\n";
  if (code == D3DERR_OUTOFVIDEOMEMORY) return "ビデオメモリが足りません。\n";
  return "（アプリケーションの一般的なエラー、詳細情報を出力できません）\n";
}

const char* DisplayFormatName(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8: return "A8R8G8B8";
    case D3DFMT_X8R8G8B8: return "X8R8G8B8";
    case D3DFMT_R5G6B5: return "R5G6B5";
    case D3DFMT_X1R5G5B5: return "X1R5G5B5";
    case D3DFMT_A1R5G5B5: return "A1R5G5B5";
    case D3DFMT_A4R4G4B4: return "A4R4G4B4";
    default: return "UNKNOWN";
  }
}

// Any depth other than 16 counts as 24, which only X8R8G8B8 and A8R8G8B8 fit; X4R4G4B4 fits 16
// here though DisplayFormatName calls it UNKNOWN.
bool FitsColourDepth(D3DFORMAT format, int depth) {
  if (depth == 16)
    return format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5 ||
           format == D3DFMT_A4R4G4B4 || format == D3DFMT_X4R4G4B4;
  return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
}

}  // namespace vq
