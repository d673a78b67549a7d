/*
 * Defines the Windows base integer and handle types at their Windows widths, the shared geometry
 * records, and the HRESULT codes and helpers, so code written against Win32 compiles without
 * Windows headers.
 */
#pragma once
// Windows base types and result codes with their real values.
#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT = int;
using UINT = unsigned int;
using BOOL = int;
using FLOAT = float;
using CHAR = char;
using UCHAR = unsigned char;
using HRESULT = std::int32_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;

using HANDLE = void*;
// Distinct incomplete structs give HWND and HINSTANCE separate pointer types, so passing one where
// the other is expected fails to compile.
struct HWND__;
using HWND = HWND__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;

// Geometry records shared by the window, GDI and Direct3D services.
struct POINT {
  LONG x, y;
};

struct RECT {
  LONG left, top, right, bottom;
};

struct SIZE {
  LONG cx, cy;
};

using HGDIOBJ = void*;

#ifndef TRUE
// Guarded so that a header which already defines TRUE or FALSE is not redefined.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr int MAX_PATH = 260;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// These values exceed INT32_MAX, so they are written as unsigned literals and cast, which gives
// the negative codes that FAILED tests for.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

// Only the sign bit marks failure, so S_FALSE (1) still counts as success.
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

// The first character goes into the low byte: MAKEFOURCC('D','X','T','1') is 0x31545844.
constexpr DWORD MAKEFOURCC(char a, char b, char c, char d) {
  return static_cast<DWORD>(static_cast<BYTE>(a)) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 8) |
         (static_cast<DWORD>(static_cast<BYTE>(c)) << 16) | (static_cast<DWORD>(static_cast<BYTE>(d)) << 24);
}

// These take the low and high 16 bits of a packed value: for 0x00500040, LOWORD gives 0x40 and
// HIWORD gives 0x50.
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
