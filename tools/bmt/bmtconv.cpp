/*
 * Converts dropped BMT and BMA files to TGA pictures: each file is read whole, sorted by its magic
 * and loaded as a texture, which D3DX then saves as TGA in the chosen folder.
 */
#include "tools/bmt/bmtconv.h"

#include "platform/core/files.h"
#include "platform/d3dx/d3dx_texture.h"
#include "tools/bmt/folder_chooser.h"
#include "tools/bmt/texture_files.h"
#include "tools/bmt/tool_shell.h"

namespace bmtconv {
namespace {

// Both formats convert alike: the texture of the file, saved as TGA.
bool ConvertToTga(const std::string& path, const std::string& folder, const std::vector<BYTE>& file) {
  std::string why;
  // On success the loaded texture is in g_pTexture, which is saved below; a refusal shows the
  // loader's reason with the path.
  if (FAILED(bmt::LoadTextureFile(file, &why))) {
    bmt::ShowWrong(nullptr, why, path);
    return false;
  }
  const std::string output = bmt::OutputPath(folder, path, "tga");
  HRESULT hr = D3DXSaveTextureToFileA(output.c_str(), D3DXIFF_TGA, g_pTexture, nullptr);
  // Released whether or not the save worked, so no texture outlives one file's conversion.
  g_pTexture->Release();
  g_pTexture = nullptr;
  if (FAILED(hr)) {
    bmt::ShowWrong(nullptr, bmt::kCannotWrite, output);
    return false;
  }
  return true;
}

}  // namespace

bool ConvertBmtToTga(const std::string& path, const std::string& folder, const std::vector<BYTE>& file) {
  return ConvertToTga(path, folder, file);
}

bool ConvertBmaToTga(const std::string& path, const std::string& folder, const std::vector<BYTE>& file) {
  return ConvertToTga(path, folder, file);
}

void ConvertDroppedFiles(HDROP drop, HWND hwnd) {
  bmt::ConvertEachDroppedFile(drop, hwnd, [hwnd](const std::string& path, const std::string& folder) {
    std::vector<BYTE> file;
    if (!platform::ReadWholeFile(path, file)) {
      bmt::ShowWrong(hwnd, bmt::kCannotOpen, path);
      // True lets the drop go on: an unreadable file is told and skipped.
      return true;
    }
    switch (bmt::MagicOf(file)) {
      case bmt::TextureMagic::kBma:
        // The result is not needed: a failure was already told in a box, and the next file is
        // still converted.
        ConvertBmaToTga(path, folder, file);
        return true;
      case bmt::TextureMagic::kBmt:
        ConvertBmtToTga(path, folder, file);
        return true;
      default:
        // False ends the drop, leaving the later files unconverted.
        bmt::ShowWrong(hwnd, bmt::kWrongTypeText);
        return false;
    }
  });
}

LRESULT MsgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return bmt::SloganDropProc(hwnd, message, wParam, lParam, kSlogan, ConvertDroppedFiles);
}

bmt::ToolWindow Tool() { return bmt::ToolWindow{kTitle, kWidth, kHeight, MsgProc, true}; }

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return bmt::RunToolWindow(instance, Tool()); }

}  // namespace bmtconv
