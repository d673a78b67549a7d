/*
 * Assembles vertex shader text into bytecode through MojoShader and returns the results as
 * reference-counted D3DX buffers. D3DXAssembleShader copies the source and rewrites a leading 1.0
 * version token to vs_1_1. It then turns the null-terminated D3DXMACRO array into preprocessor
 * defines and calls the assembler. The output, or the error messages, are copied into new Buffer
 * objects made by MakeBuffer, and the parse data is freed. Buffer owns its bytes in a vector,
 * answers only the two buffer methods, and refuses every interface query.
 */
#include "platform/d3dx/d3dx_shader.h"

#include <mojoshader.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The destructor is private, so callers cannot delete a buffer directly or put one on the stack.
// The bytes start zero-filled, which is what D3DXCreateBuffer hands out.
class Buffer final : public platform::ComObject<ID3DXBuffer> {
 public:
  explicit Buffer(DWORD size) : bytes_(size) {}
  // Answers E_NOINTERFACE for every interface, IUnknown included, and clears *object so a caller
  // never reads a stale pointer.
  HRESULT QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  LPVOID GetBufferPointer() override { return bytes_.data(); }
  DWORD GetBufferSize() override { return static_cast<DWORD>(bytes_.size()); }

 private:
  ~Buffer() = default;
  std::vector<unsigned char> bytes_;
};

// Copies size bytes from data into a new buffer. With size 0, data is never read.
Buffer* MakeBuffer(const void* data, size_t size) {
  Buffer* buffer = new Buffer(static_cast<DWORD>(size));
  if (size) std::memcpy(buffer->GetBufferPointer(), data, size);
  return buffer;
}

// The version token of a text, found after blanks and comment lines; npos when none.
size_t VersionTokenAt(const std::string& text, size_t* length) {
  // Skips whitespace and whole lines that start with ';' or '//'. For "  ; note\n  vs.1.0 mov"
  // this returns the offset of "vs.1.0" with *length 6. A comment on the last line with no newline
  // after it yields npos.
  size_t at = 0;
  while (at < text.size()) {
    char c = text[at];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++at;
    } else if (c == ';' || (c == '/' && at + 1 < text.size() && text[at + 1] == '/')) {
      // Jumps to the newline itself, and the next pass skips it as whitespace.
      at = text.find('\n', at);
      if (at == std::string::npos) return std::string::npos;
    } else {
      size_t end = at;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
      *length = end - at;
      return at;
    }
  }
  return std::string::npos;
}

// Compares a case-insensitively against b, which must be written in lower case: "VS_1_0" matches
// "vs_1_0", but an upper-case b would never match.
bool SameLetters(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

}  // namespace

HRESULT D3DXCreateBuffer(DWORD numBytes, LPD3DXBUFFER* buffer) {
  if (!buffer) return E_POINTER;
  *buffer = new Buffer(numBytes);
  return S_OK;
}

HRESULT D3DXAssembleShader(LPCSTR source, UINT sourceLength, const D3DXMACRO* defines, LPD3DXINCLUDE include,
                           DWORD, LPD3DXBUFFER* shader, LPD3DXBUFFER* errors) {
  if (shader) *shader = nullptr;
  if (errors) *errors = nullptr;
  if (!source || !shader) return E_POINTER;
  // Any include handler makes the call fail with E_NOTIMPL before the text is read.
  if (include) return E_NOTIMPL;

  std::string text(source, sourceLength);
  size_t length = 0;
  size_t at = VersionTokenAt(text, &length);
  // Only the first token is checked. The alias is replaced in the local copy, so "vs.1.1" becomes
  // "vs_1_1" while the caller's source stays untouched.
  if (at != std::string::npos) {
    std::string version = text.substr(at, length);
    if (SameLetters(version, "vs_1_0") || SameLetters(version, "vs.1.0") || SameLetters(version, "vs.1.1"))
      text.replace(at, length, "vs_1_1");
  }

  std::vector<MOJOSHADER_preprocessorDefine> macros;
  // The define array ends at the first entry with a null Name, and a null Definition is passed as
  // an empty string.
  for (const D3DXMACRO* d = defines; d && d->Name; ++d)
    macros.push_back(MOJOSHADER_preprocessorDefine{d->Name, d->Definition ? d->Definition : ""});

  const MOJOSHADER_parseData* result =
      MOJOSHADER_assemble(nullptr, text.data(), static_cast<unsigned int>(text.size()), nullptr, 0, nullptr, 0,
                          macros.empty() ? nullptr : macros.data(), static_cast<unsigned int>(macros.size()), nullptr,
                          nullptr, nullptr, nullptr, nullptr);
  HRESULT hr = S_OK;
  // A result with no errors but no output also counts as a failure, reported as "no shader
  // produced".
  if (result->error_count > 0 || result->output_len <= 0) {
    std::string messages;
    for (int i = 0; i < result->error_count; ++i) {
      const MOJOSHADER_error& e = result->errors[i];
      // Each error becomes "line N: message", with N the assembler's error_position.
      messages += "line " + std::to_string(e.error_position) + ": " + (e.error ? e.error : "error") + "\n";
    }
    if (messages.empty()) messages = "no shader produced\n";
    // The size includes the terminating NUL, so the buffer can be read as a C string.
    if (errors) *errors = MakeBuffer(messages.c_str(), messages.size() + 1);
    hr = D3DXERR_INVALIDDATA;
  } else {
    *shader = MakeBuffer(result->output, static_cast<size_t>(result->output_len));
  }
  // The parse data is freed on both paths, after its output or messages have been copied out.
  MOJOSHADER_freeParseData(result);
  return hr;
}
