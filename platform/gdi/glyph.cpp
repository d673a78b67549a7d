// Fonts and glyph bitmaps on FreeType. Every face name is served by one
// Japanese TrueType font (IPA Gothic unless a test names another file).
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/files.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/mbstring.h"

namespace platform::gdi {

// FreeType face plus the cell metrics OpenFace computes for one logical font; the Font holding it
// deletes it, which closes the face.
struct FontFace {
  FT_Face face = nullptr;
  LONG height = 0;   // cell height in pixels
  LONG ascent = 0;
  LONG descent = 0;
  LONG internalLeading = 0;
  ~FontFace() {
    if (face) FT_Done_Face(face);
  }
};

// A Font whose face failed to open holds null, and deleting null does nothing.
Font::~Font() { delete face; }

namespace {

// Pixels per em when lfHeight is 0; also the stock font's positive lfHeight, its cell height.
constexpr LONG kDefaultHeight = 16;

std::string& FontPathOverride() {
  static std::string path;
  return path;
}

// The override wins; otherwise the first candidate that exists. With none existing the first is
// returned anyway, FT_New_Face fails on it and OpenFace returns null.
std::string FontPath() {
  if (!FontPathOverride().empty()) return FontPathOverride();
  static const char* const kCandidates[] = {
      "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
      "/usr/share/fonts/truetype/ipafont-gothic/ipag.ttf",
      "/usr/share/fonts/ipa-gothic/ipag.ttf",
  };
  for (const char* path : kCandidates)
    if (platform::FileExists(path)) return path;
  return kCandidates[0];
}

// Initialised once on first call; a failed init stays null, and OpenFace then fails for every
// font.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

// Opens the font file at the size the logical font asks for.
FontFace* OpenFace(const LOGFONTA& logFont) {
  FT_Library library = Library();
  if (!library) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library, FontPath().c_str(), 0, &face) != 0) return nullptr;
  auto* result = new FontFace;
  result->face = face;

  // The cell height is the face's ascent plus descent. For the Japanese faces
  // that is one em, as in the face the game names (no internal leading).
  double upem = face->units_per_EM ? face->units_per_EM : 1000;
  double winAscent = face->ascender;
  double winDescent = -face->descender;
  if (winAscent + winDescent <= 0) {
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
      winAscent = os2->usWinAscent;
      winDescent = os2->usWinDescent;
    }
  }
  // With no usable metrics at all, the cell is one em of ascent and no descent.
  if (winAscent + winDescent <= 0) winAscent = upem;
  double cellUnits = winAscent + winDescent;
  double ppem;
  LONG height;
  // A positive lfHeight is the cell height, so pixels per em shrink by em over cell: 16 with 1000
  // units per em and a 1100-unit cell gives about 14.55.
  if (logFont.lfHeight > 0) {
    height = logFont.lfHeight;
    ppem = height * upem / cellUnits;
  } else {
    ppem = logFont.lfHeight < 0 ? -static_cast<double>(logFont.lfHeight) : kDefaultHeight;
    height = static_cast<LONG>(std::lround(ppem * cellUnits / upem));
  }
  // Sizes are 26.6 fixed point, so 14.55 becomes 931; at 72 dpi points equal pixels. Below one
  // pixel is raised to 64.
  auto size26 = static_cast<FT_F26Dot6>(std::lround(ppem * 64.0));
  if (size26 < 64) size26 = 64;
  if (FT_Set_Char_Size(face, 0, size26, 72, 72) != 0) {
    delete result;
    return nullptr;
  }
  result->height = height;
  // Ascent is clamped to the cell and descent takes the rest, so their sum always equals height.
  result->ascent = static_cast<LONG>(std::lround(winAscent * ppem / upem));
  if (result->ascent > height) result->ascent = height;
  result->descent = height - result->ascent;
  result->internalLeading = height - static_cast<LONG>(std::lround(ppem));
  if (result->internalLeading < 0) result->internalLeading = 0;
  return result;
}

// Null for an unregistered or non-context handle and for a context with no font selected.
FontFace* FaceOf(HDC dc) {
  auto* context = static_cast<Context*>(Find(dc, Object::kContext));
  if (!context || !context->selectedFont) return nullptr;
  return static_cast<Font*>(context->selectedFont)->face;
}

// Used only after FaceOf has found a face for the same handle under the same lock.
BYTE CharSetOf(HDC dc) {
  auto* context = static_cast<Context*>(Find(dc, Object::kContext));
  return static_cast<Font*>(context->selectedFont)->logFont.lfCharSet;
}

// FIXED is 16.16: value 1 with fract 0x8000 gives 0x18000, that is 1.5.
FT_Fixed ToFixed(const FIXED& f) {
  return static_cast<FT_Fixed>((static_cast<std::int32_t>(f.value) * 65536) + f.fract);
}

}  // namespace

// Registered so its handle passes Find; its face is null when the font file cannot be opened.
Font* StockFont() {
  static Font* stock = [] {
    auto* font = new Font;
    font->stock = true;
    font->logFont.lfHeight = kDefaultHeight;
    font->logFont.lfWeight = FW_NORMAL;
    font->logFont.lfCharSet = SHIFTJIS_CHARSET;
    font->face = OpenFace(font->logFont);
    Register(font);
    return font;
  }();
  return stock;
}

}  // namespace platform::gdi

using namespace platform::gdi;

// The face opens before the Font is allocated, so a failure frees nothing. The face name is kept
// but never chooses a file.
HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
  if (!logFont) return nullptr;
  std::lock_guard<std::mutex> lock(Lock());
  FontFace* face = OpenFace(*logFont);
  if (!face) return nullptr;
  auto* font = new Font;
  font->logFont = *logFont;
  font->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  font->face = face;
  Register(font);
  return reinterpret_cast<HFONT>(static_cast<Object*>(font));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

// Widths assume half-width characters are half an em: height 16 with no internal leading gives 8
// and 16.
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm) {
  if (!tm) return FALSE;
  std::lock_guard<std::mutex> lock(Lock());
  FontFace* face = FaceOf(dc);
  if (!face) return FALSE;
  std::memset(tm, 0, sizeof *tm);
  tm->tmHeight = face->height;
  tm->tmAscent = face->ascent;
  tm->tmDescent = face->descent;
  tm->tmInternalLeading = face->internalLeading;
  tm->tmExternalLeading = 0;
  // A fixed-pitch face: half-width characters are half the em wide.
  LONG em = face->height - face->internalLeading;
  tm->tmAveCharWidth = em / 2;
  tm->tmMaxCharWidth = em;
  tm->tmWeight = FW_NORMAL;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFC;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmPitchAndFamily = 0x30 | 0x04 | 0x02;  // modern family, TrueType, vector, fixed pitch
  tm->tmCharSet = CharSetOf(dc);
  return TRUE;
}

DWORD GetGlyphOutlineA(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD size,
                       LPVOID buffer, const MAT2* matrix) {
  if (!metrics) return GDI_ERROR;
  int levels;
  switch (format) {
    case GGO_METRICS: levels = 0; break;
    case GGO_GRAY2_BITMAP: levels = 4; break;
    case GGO_GRAY4_BITMAP: levels = 16; break;
    case GGO_GRAY8_BITMAP: levels = 64; break;
    default: return GDI_ERROR;
  }
  std::lock_guard<std::mutex> lock(Lock());
  FontFace* fontFace = FaceOf(dc);
  if (!fontFace) return GDI_ERROR;
  FT_Face face = fontFace->face;

  char32_t code = character;
  // Under Shift-JIS or default charsets, codes above 0x7F are code page 932 characters; otherwise
  // the code is taken as Unicode.
  if (character > 0x7F) {
    BYTE charSet = CharSetOf(dc);
    code = (charSet == SHIFTJIS_CHARSET || charSet == DEFAULT_CHARSET) ? platform::Cp932ToUnicode(character)
                                                                        : character;
  }
  FT_UInt index = code ? FT_Get_Char_Index(face, code) : 0;

  // Identity in 16.16. The transform stays set on the face, so it is cleared after loading.
  FT_Matrix transform = {0x10000, 0, 0, 0x10000};
  if (matrix) {
    transform.xx = ToFixed(matrix->eM11);
    transform.xy = ToFixed(matrix->eM21);
    transform.yx = ToFixed(matrix->eM12);
    transform.yy = ToFixed(matrix->eM22);
  }
  FT_Set_Transform(face, &transform, nullptr);
  FT_Error error = FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP);
  if (!error && face->glyph->format != FT_GLYPH_FORMAT_BITMAP)
    error = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
  FT_Set_Transform(face, nullptr, nullptr);
  if (error) return GDI_ERROR;

  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  bool empty = bm.width == 0 || bm.rows == 0;
  // An empty glyph (a space) has a one-pixel box and no bitmap.
  metrics->gmBlackBoxX = empty ? 1 : bm.width;
  metrics->gmBlackBoxY = empty ? 1 : bm.rows;
  metrics->gmptGlyphOrigin.x = slot->bitmap_left;
  metrics->gmptGlyphOrigin.y = empty ? 0 : slot->bitmap_top;
  // Advances are 26.6; adding 32 rounds to the nearest pixel, so 1000 gives 16.
  metrics->gmCellIncX = static_cast<SHORT>((slot->advance.x + 32) >> 6);
  metrics->gmCellIncY = static_cast<SHORT>((slot->advance.y + 32) >> 6);
  if (format == GGO_METRICS) return 0;
  if (empty) return 0;

  // Rows pad to four bytes: 13 wide and 10 rows gives pitch 16, 160 bytes.
  DWORD pitch = (bm.width + 3) & ~3u;
  DWORD needed = pitch * bm.rows;
  if (!buffer || size == 0) return needed;
  if (size < needed) return GDI_ERROR;
  auto* out = static_cast<BYTE*>(buffer);
  std::memset(out, 0, needed);
  for (unsigned r = 0; r < bm.rows; ++r) {
    const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
    for (unsigned c = 0; c < bm.width; ++c) {
      unsigned coverage = bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.num_grays > 1
                              ? src[c] * 255u / (bm.num_grays - 1u)
                              : ((src[c >> 3] >> (7 - (c & 7))) & 1u) * 255u;
      // Coverage 0..255 scales to 0..levels with rounding: 255 at 64 levels gives (16320 + 127) /
      // 255 = 64.
      out[r * pitch + c] = static_cast<BYTE>((coverage * static_cast<unsigned>(levels) + 127) / 255);
    }
  }
  return needed;
}

namespace platform {

// Applies to fonts opened afterwards; open faces keep their file.
void SetGlyphFontPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(gdi::Lock());
  gdi::FontPathOverride() = path;
}

}  // namespace platform
