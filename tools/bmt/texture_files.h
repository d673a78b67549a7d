#pragma once
// The BMT and BMA files the viewer shows and the converter turns into TGA:
// each is read whole and checked before a texture is made of it, so that
// nothing is read past the file's data or past its palette.
#include <string>
#include <vector>

#include "platform/core/win32_types.h"

namespace bmt {

// What the user is told when a file cannot be used (the file's path follows).
inline constexpr const char* kWrongTypeText = "Sir,I need a bmt or bma file,Sir!";
inline constexpr const char* kCannotOpen = "The file cannot be opened:";
inline constexpr const char* kShortFile = "The file is shorter than its header says:";
inline constexpr const char* kBadIndexWidth = "The file's index width is not 1 to 4:";
inline constexpr const char* kIndexBeyondPalette = "A pixel's palette index lies beyond the palette:";
inline constexpr const char* kZeroSize = "The picture is 0 pixels wide or high:";
inline constexpr const char* kNoTexture = "No texture of the picture's size can be made:";
inline constexpr const char* kCannotWrite = "The output file cannot be written:";

enum class TextureMagic { kBmt, kBma, kOther };

// The magic, compared exactly ("BMT_", "BMA_"); a file shorter than a magic is other.
TextureMagic MagicOf(const std::vector<BYTE>& file);

// Makes the current texture (g_pTexture) of a whole BMT or BMA file: a BMT
// gives one level, each pixel its palette colour; a BMA a full chain of
// levels of which the first is filled. On failure there is no current
// texture and `why` holds one of the texts above.
HRESULT LoadTextureFile(const std::vector<BYTE>& file, std::string* why);

// The file the input becomes in the output folder: the input's name (from
// its last separator on) with its last three characters replaced by the
// extension ("pic.tga" gives "pic.bmt"); a name of fewer than three
// characters is replaced whole, so the output stays in the folder.
std::string OutputPath(const std::string& folder, const std::string& input, const char* extension);

}  // namespace bmt
