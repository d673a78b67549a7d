#pragma once
// Vertex shaders of version 8: the declaration token stream says which input
// register reads what from which stream, and the assembled program reads its
// inputs by register alone. The GL core matches program inputs to vertex data
// by usage, so every register r is given the usage "texture coordinate r" on
// both sides: in the layout made from the declaration, and in a declaration
// instruction placed in the program for each register it names.
#include <array>
#include <vector>

#include "platform/d3d8/d3d8_types.h"
#include "platform/gl/gl_resources.h"

namespace platform::d3d8 {

struct VertexDeclaration {
  std::vector<gl::VertexElement> elements;
  std::vector<DWORD> registers;  // input registers read, in declaration order
  // Constants the declaration loads when its shader is set: register, value.
  std::vector<std::pair<DWORD, std::array<float, 4>>> constants;
};

// False for a token stream this layer does not take (a tessellator, a stream or
// register out of range, no end within its bounds).
bool ParseDeclaration(const DWORD* tokens, VertexDeclaration* out);

// The program's tokens with a declaration of each register placed after its
// version token; empty when the program is not version 1 vertex shader code or
// has no end token within its bounds.
std::vector<DWORD> DeclareInputs(const DWORD* function, const std::vector<DWORD>& registers);

}  // namespace platform::d3d8
