// Shader assembly: the version 1.0 texts of the game, errors with their messages,
// macros, and the buffers handed back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/d3dx/d3dx_shader.h"

namespace {

// What one assembly leaves behind: the result code, the error buffer's text, and the code buffer's
// byte size, first token (the version) and last token.
struct Assembled {
  HRESULT result;
  std::string errors;
  DWORD size = 0;
  DWORD version = 0;
  DWORD lastToken = 0;
};

// Runs the assembler on text and copies out what the tests need from both returned buffers before
// releasing them. The code buffer has to reach a reference count of 0 on Release, so the caller
// holds its only reference.
Assembled Assemble(const char* text, const D3DXMACRO* defines = nullptr) {
  ID3DXBuffer* code = nullptr;
  ID3DXBuffer* errors = nullptr;
  Assembled out{D3DXAssembleShader(text, static_cast<UINT>(std::strlen(text)), defines, nullptr, 0, &code, &errors),
                ""};
  if (errors) {
    out.errors = static_cast<const char*>(errors->GetBufferPointer());
    errors->Release();
  }
  if (code) {
    out.size = code->GetBufferSize();
    const DWORD* tokens = static_cast<const DWORD*>(code->GetBufferPointer());
    out.version = tokens[0];
    // size / 4 − 1 indexes the last 32-bit token.
    out.lastToken = tokens[out.size / 4 - 1];
    EXPECT_EQ(code->Release(), 0u);
  }
  return out;
}

TEST(D3DXShaderTest, VersionOneZeroTextsWithDeclarationsAssemble) {
  // The first two texts declare version 1.0, one in the dotted upper-case form after a comment
  // line. Like the 1.1 text, each must produce the 1.1 version token.
  for (const char* text : {"vs_1_0\ndcl_position  v0\nm4x4 oPos,  v0,  c0\nmov  oD0.rgba,  c4.rgba\n",
                           "  ; the screen shader\nVS.1.0\ndcl_position v0\nmov oPos, v0\nmov oD0, c0\n",
                           "vs_1_1\ndcl_position v0\ndcl_normal v1\ndp3 r0.x, v1, -c5\nmov oPos, v0\nmov oD0, r0.x\n"}) {
    Assembled a = Assemble(text);
    EXPECT_EQ(a.result, S_OK) << text << a.errors;
    EXPECT_EQ(a.version, 0xFFFE0101u) << "vertex shader 1.1 token";
    EXPECT_EQ(a.lastToken, 0x0000FFFFu) << "end token";
    EXPECT_EQ(a.size % 4, 0u);
  }
}

TEST(D3DXShaderTest, ErrorsComeBackInTheErrorBuffer) {
  Assembled a = Assemble("vs_1_1\ndcl_position v0\nfrobnicate oPos, v0\n");
  EXPECT_EQ(a.result, D3DXERR_INVALIDDATA);
  // A failed assembly hands back no code buffer, so size stays 0.
  EXPECT_EQ(a.size, 0u);
  EXPECT_NE(a.errors.find("line"), std::string::npos) << a.errors;
}

TEST(D3DXShaderTest, MacrosAreDefinedBeforeTheText) {
  // The list ends with a pair of nulls; COLOUR stands for c4 in the text.
  const D3DXMACRO defines[] = {{"COLOUR", "c4"}, {nullptr, nullptr}};
  Assembled a = Assemble("vs_1_1\ndcl_position v0\nmov oPos, v0\nmov oD0, COLOUR\n", defines);
  EXPECT_EQ(a.result, S_OK) << a.errors;
}

TEST(D3DXShaderTest, MissingArgumentsAndIncludeHandlersAreRefused) {
  ID3DXBuffer* code = nullptr;
  EXPECT_EQ(D3DXAssembleShader(nullptr, 0, nullptr, nullptr, 0, &code, nullptr), E_POINTER);
  EXPECT_EQ(D3DXAssembleShader("vs_1_1\n", 7, nullptr, nullptr, 0, nullptr, nullptr), E_POINTER);
  // Any non-null include handler is refused as not implemented; the pointer here only needs to be
  // non-null.
  EXPECT_EQ(D3DXAssembleShader("vs_1_1\n", 7, nullptr, reinterpret_cast<LPD3DXINCLUDE>(&code), 0, &code, nullptr),
            E_NOTIMPL);
  // None of the refused calls writes a code buffer.
  EXPECT_EQ(code, nullptr);
}

TEST(D3DXShaderTest, CreatedBuffersHoldTheirSize) {
  ID3DXBuffer* buffer = nullptr;
  ASSERT_EQ(D3DXCreateBuffer(24, &buffer), S_OK);
  EXPECT_EQ(buffer->GetBufferSize(), 24u);
  EXPECT_NE(buffer->GetBufferPointer(), nullptr);
  // A new buffer starts with one reference; AddRef and Release return the new count.
  EXPECT_EQ(buffer->AddRef(), 2u);
  EXPECT_EQ(buffer->Release(), 1u);
  EXPECT_EQ(buffer->Release(), 0u);
}

}  // namespace
