/*
 * Parses a version 8 declaration token stream into vertex elements, the input registers they feed
 * and inline constants, and rewrites a shader program to declare those registers. ParseDeclaration
 * produces the register list that DeclareInputs then takes, so the layout and the program agree on
 * texture coordinate usages. Both scans stop at fixed token bounds and reject input with no end
 * token inside them.
 */
#include "platform/d3d8/d3d8_declaration.h"

#include <algorithm>
#include <cstring>

#include "platform/gl/gl_types.h"

namespace platform::d3d8 {
namespace {

// Bounds of what a declaration or a version 1 program can hold.
constexpr int kMaxDeclarationTokens = 1024;
constexpr int kMaxFunctionTokens = 65536;
constexpr DWORD kInputRegisters = 16;

// Indexed by the D3DVSDT type value, so a field must be checked against D3DVSDT_SHORT4 before the
// lookup.
constexpr std::uint16_t kTypeBytes[] = {4, 8, 12, 16, 4, 4, 4, 8};  // D3DVSDT_FLOAT1 .. D3DVSDT_SHORT4

constexpr DWORD kDeclareOpcode = 0x0000001F;
constexpr DWORD kEndToken = 0x0000FFFF;
constexpr DWORD kCommentOpcode = 0xFFFE;
constexpr DWORD kTexCoordUsage = 5;

}  // namespace

bool ParseDeclaration(const DWORD* tokens, VertexDeclaration* out) {
  if (!tokens || !out) return false;
  *out = VertexDeclaration{};
  DWORD stream = 0;
  // Each stream keeps its own running offset, so switching back to an earlier stream continues
  // where it stopped.
  std::uint16_t offsets[gl::kMaxStreams] = {};
  for (int i = 0; i < kMaxDeclarationTokens; ++i) {
    const DWORD token = tokens[i];
    if (token == D3DVSD_END()) return true;
    switch (token >> D3DVSD_TOKENTYPESHIFT) {
      case D3DVSD_TOKEN_NOP:
        break;
      case D3DVSD_TOKEN_STREAM:
        stream = token & 0xF;
        if ((token & 0x10000000u) || stream >= static_cast<DWORD>(gl::kMaxStreams)) return false;
        break;
      case D3DVSD_TOKEN_STREAMDATA: {
        const DWORD field = (token >> 16) & 0xF;
        if (token & 0x10000000u) {  // skipped dwords
          // A skip advances the offset by whole dwords without adding an element: skipping 3 adds
          // 12 bytes.
          offsets[stream] = static_cast<std::uint16_t>(offsets[stream] + field * 4);
          break;
        }
        const DWORD reg = token & 0x1F;
        if (reg >= kInputRegisters || field > D3DVSDT_SHORT4) return false;
        // A register declared twice rejects the whole stream.
        if (std::find(out->registers.begin(), out->registers.end(), reg) != out->registers.end()) return false;
        out->elements.push_back(gl::VertexElement{static_cast<std::uint8_t>(stream), offsets[stream],
                                                  static_cast<gl::AttribType>(field), gl::AttribUsage::TexCoord,
                                                  static_cast<std::uint8_t>(reg)});
        out->registers.push_back(reg);
        offsets[stream] = static_cast<std::uint16_t>(offsets[stream] + kTypeBytes[field]);
        break;
      }
      case D3DVSD_TOKEN_CONSTMEM: {
        const DWORD reg = token & 0x7F;
        const DWORD count = (token >> 25) & 0xF;
        // Rejects constant data that would reach the token bound. A count of 2 needs 8 further
        // tokens.
        if (i + 1 + static_cast<int>(count) * 4 >= kMaxDeclarationTokens) return false;
        for (DWORD c = 0; c < count; ++c) {
          std::array<float, 4> value;
          std::memcpy(value.data(), tokens + i + 1 + c * 4, sizeof value);
          out->constants.push_back({reg + c, value});
        }
        // With the loop's own increment, the scan resumes at the token just after the constant
        // data.
        i += static_cast<int>(count) * 4;
        break;
      }
      case D3DVSD_TOKEN_EXT: {
        const DWORD count = (token >> 24) & 0x1F;
        // Extension tokens skip their data dwords unread.
        i += static_cast<int>(count);
        break;
      }
      default:
        return false;  // tessellators are not drawn
    }
  }
  return false;
}

std::vector<DWORD> DeclareInputs(const DWORD* function, const std::vector<DWORD>& registers) {
  // The mask keeps the vertex shader type and major version 1 and accepts any minor version.
  if (!function || (function[0] & 0xFFFFFF00u) != 0xFFFE0100u) return {};
  int end = -1;
  for (int i = 1; i < kMaxFunctionTokens; ++i) {
    const DWORD token = function[i];
    if (token == kEndToken) {
      end = i;
      break;
    }
    // A comment token carries its length in bits 16 to 30. Its data is skipped so it is never
    // mistaken for the end token.
    if ((token & 0xFFFF) == kCommentOpcode) i += static_cast<int>((token >> 16) & 0x7FFF);
  }
  if (end < 0) return {};
  std::vector<DWORD> out;
  // Room for the version token, three tokens per register, and the tokens from 1 through the end
  // token.
  out.reserve(static_cast<size_t>(end) + 1 + registers.size() * 3);
  out.push_back(function[0]);
  for (DWORD reg : registers) {
    out.push_back(kDeclareOpcode);
    out.push_back(0x80000000u | kTexCoordUsage | (reg << 16));  // usage and its index
    out.push_back(0x900F0000u | reg);                          // input register, all four components
  }
  // Copies everything after the version token up to and including the end token, so the
  // declarations come before the first instruction.
  out.insert(out.end(), function + 1, function + end + 1);
  return out;
}

}  // namespace platform::d3d8
