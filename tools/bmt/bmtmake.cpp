/*
 * Turns dropped TGA pictures into BMT or BMA files. Each dropped name is checked by its ending and
 * its header, and then the user picks a format. WritePicture loads the picture into the shared
 * g_pTexture, locks it, hands its pixels to a builder from bmt_writer and writes the bytes.
 */
#include "tools/bmt/bmtmake.h"

#include <vector>

#include "platform/core/files.h"
#include "platform/core/messagebox.h"
#include "platform/d3dx/d3dx_texture.h"
#include "tools/bmt/bmt_writer.h"
#include "tools/bmt/folder_chooser.h"
#include "tools/bmt/texture_files.h"
#include "tools/bmt/tool_shell.h"

namespace bmtmake {
namespace {

using Builder = std::vector<BYTE> (*)(const BYTE* pixels, DWORD width, DWORD height, int pitch);

// Reads the picture as 32-bit pixels with alpha at its own size into the
// current texture, builds the file from them and writes it.
bool WritePicture(const std::string& picture, const std::string& folder, const char* extension, Builder build) {
  // A texture left by an earlier picture is dropped first, so g_pTexture holds only this one.
  if (g_pTexture) g_pTexture->Release();
  g_pTexture = nullptr;
  // Non-power-of-two default sizes, one level and no filters keep the picture at its own size with
  // its pixels unchanged, in the A8R8G8B8 layout the builders read.
  HRESULT hr = D3DXCreateTextureFromFileExA(g_pd3dDevice, picture.c_str(), D3DX_DEFAULT_NONPOW2,
                                            D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                            D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &g_pTexture);
  if (hr == D3DERR_NOTFOUND) {
    bmt::ShowWrong(nullptr, bmt::kCannotOpen, picture);
    return false;
  }
  if (hr == D3DXERR_INVALIDDATA) {
    std::string why = platform::d3dx::LastImageReadFault();
    bmt::ShowWrong(nullptr, std::string(kUnreadablePicture) + " (" + why + "):", picture);
    return false;
  }
  if (FAILED(hr)) {
    bmt::ShowWrong(nullptr, bmt::kNoTexture, picture);
    return false;
  }
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  std::vector<BYTE> bytes;
  if (SUCCEEDED(g_pTexture->GetLevelDesc(0, &desc)) &&
      SUCCEEDED(g_pTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
    // The builders take the pitch from the lock, so any row padding is skipped.
    bytes = build(static_cast<const BYTE*>(locked.pBits), desc.Width, desc.Height, locked.Pitch);
    g_pTexture->UnlockRect(0);
  }
  g_pTexture->Release();
  g_pTexture = nullptr;
  const std::string output = bmt::OutputPath(folder, picture, extension);
  // Empty bytes cover a failed description or lock as well as a side over 65535, which the
  // builders refuse; all of these are told as a failed write.
  if (bytes.empty() || !platform::WriteFileReplacing(output, bytes.data(), bytes.size())) {
    bmt::ShowWrong(nullptr, bmt::kCannotWrite, output);
    return false;
  }
  return true;
}

bool EndsInTga(const std::string& name) {
  return name.size() >= 4 && name.compare(name.size() - 4, 4, ".tga") == 0;
}

// A file that has a whole header and it is no TGA header: the picture reader
// must not see it (it would take other kinds of picture by their bytes).
bool HeaderIsNoTga(const std::string& picture) {
  std::vector<BYTE> bytes;
  // An unreadable file, or one shorter than the 18-byte TGA header, is not refused here; the
  // picture reader then reports it.
  if (!platform::ReadWholeFile(picture, bytes) || bytes.size() < 18) return false;
  return platform::d3dx::TgaNeededLength(bytes.data(), bytes.size()) == 0;
}

}  // namespace

bool WriteBmt(const std::string& picture, const std::string& folder) {
  return WritePicture(picture, folder, "bmt", bmt::BuildBmtFile);
}

bool WriteBma(const std::string& picture, const std::string& folder) {
  return WritePicture(picture, folder, "bma", bmt::BuildBmaFile);
}

void ConvertDroppedFiles(HDROP drop, HWND hwnd) {
  bmt::ConvertEachDroppedFile(drop, hwnd, [hwnd](const std::string& picture, const std::string& folder) {
    // The name is checked first, so a file not named .tga is never read.
    if (!EndsInTga(picture) || HeaderIsNoTga(picture)) {
      MessageBoxA(hwnd, kNotTga, bmt::kWrongCaption, MB_OK);
      return false;
    }
    // Any answer but Yes writes BMA; the result is not needed because failures are told in a box
    // and the drop goes on.
    if (MessageBoxA(hwnd, kQuestion, kQuestionCaption, MB_YESNO) == IDYES)
      WriteBmt(picture, folder);
    else
      WriteBma(picture, folder);
    return true;
  });
}

LRESULT MsgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return bmt::SloganDropProc(hwnd, message, wParam, lParam, kSlogan, ConvertDroppedFiles);
}

bmt::ToolWindow Tool() { return bmt::ToolWindow{kTitle, kWidth, kHeight, MsgProc, true}; }

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return bmt::RunToolWindow(instance, Tool()); }

}  // namespace bmtmake
