#pragma once
// The GDI services the game uses: 24-bit bitmap files loaded as DIB sections,
// and a memory device context with a Japanese font whose glyphs are rendered
// as grey-level bitmaps. Glyphs come from FreeType with the IPA Gothic face
// standing in for the game's fixed-pitch Japanese face.
#include <string>

#include "platform/core/win32_types.h"

struct HDC__;
using HDC = HDC__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HFONT__;
using HFONT = HFONT__*;

// ---- Bitmaps ----

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;  // bytes of one stored row, padded to 4
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;  // rows stored bottom-up
};

// Loads a 24-bit uncompressed bitmap file (only IMAGE_BITMAP with
// LR_LOADFROMFILE); other depths, compressed files and damaged files give null.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);

// Copies the BITMAP of a bitmap (or the LOGFONTA of a font) into `out`; with a
// null `out` returns the size needed. 0 for an unknown handle or a short buffer.
int GetObjectA(HANDLE object, int size, LPVOID out);

// FALSE for an unknown handle or an object still selected into a context.
BOOL DeleteObject(HGDIOBJ object);

// ---- Device contexts and fonts ----

constexpr int LF_FACESIZE = 32;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE FF_MODERN = 0x30;

struct LOGFONTA {
  LONG lfHeight;  // > 0: cell height, < 0: character (em) height, 0: default
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

struct FIXED {
  WORD fract;
  SHORT value;
};

struct MAT2 {
  FIXED eM11;
  FIXED eM12;
  FIXED eM21;
  FIXED eM22;
};

struct GLYPHMETRICS {
  UINT gmBlackBoxX;
  UINT gmBlackBoxY;
  POINT gmptGlyphOrigin;  // left bearing; distance from the baseline up to the box top
  SHORT gmCellIncX;
  SHORT gmCellIncY;
};

constexpr UINT GGO_METRICS = 0;
constexpr UINT GGO_BITMAP = 1;
constexpr UINT GGO_GRAY2_BITMAP = 4;
constexpr UINT GGO_GRAY4_BITMAP = 5;
constexpr UINT GGO_GRAY8_BITMAP = 6;
constexpr DWORD GDI_ERROR = 0xFFFFFFFFu;

// A memory context; the reference context is ignored (there is one screen).
HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC dc);
// Selects a font into a context and returns the one it held (a stock font at first).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HFONT CreateFontIndirectA(const LOGFONTA* font);
// The same font from its fields one by one.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);

// Renders one character of the selected font. `character` is a code of the
// font's character set: a byte, or lead byte << 8 | trail byte for Shift-JIS.
// GGO_METRICS fills only the metrics; the GRAY formats return the size of the
// bitmap (rows padded to 4 bytes; levels 0..4, 0..16 or 0..64) when `buffer`
// is null or `size` is 0, else render into it. `matrix` transforms the glyph
// (null is the identity). GDI_ERROR on failure or a buffer too small.
DWORD GetGlyphOutlineA(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD size,
                       LPVOID buffer, const MAT2* matrix);

namespace platform {

// The font file that serves every face (tests set a missing file to make font
// creation fail); an empty path restores the default search.
void SetGlyphFontPath(const std::string& path);

// Objects alive: bitmaps, fonts and contexts not yet deleted (leak checks in tests).
int LiveGdiObjects();

}  // namespace platform
