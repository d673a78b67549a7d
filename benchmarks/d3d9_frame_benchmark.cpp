// A battle-like frame, 1500 textured quads in 60 draws with blend, texture and depth
// changes between draws, drawn through the Direct3D 9 layer and through plain OpenGL
// on a context of its own, in the same run. Before timing, one pixel where quads
// overlap is read back from both paths and must agree, so that both draw the same
// frame. Counters: the draws the layer really sent to GL and its heap allocations,
// per frame; a draw the layer refuses stops the measurement.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test_surface.h"
#include "platform/d3dx/d3dx_shader.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_device.h"
#include "platform/gl/gl_window.h"

namespace {
// Counts every call to the replaced global operator new in the process; BM_LayerFrame reads it
// before and after timing. It is atomic so calls from any thread are counted without a race.
std::atomic<long> allocations{0};
}

// Counting replacements of the global allocation functions. GCC flags the free in the
// sized delete once it inlines a replaced new beside it; the pair is consistent.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  // Every allocation through this operator in the process is counted, not only the layer's, so the
  // per-frame figure also includes any made by the benchmark loop.
  ++allocations;
  // A zero-byte request is rounded up to one byte so malloc hands back a distinct pointer, as
  // operator new must for size zero; a malloc failure becomes std::bad_alloc.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Both plain and sized delete free with std::free, matching the malloc above; the default array
// forms forward to these replaced functions.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kWidth = 800, kHeight = 600;
// 1500 quads split into 60 draws gives 25 quads per draw, 150 indices each; the division must come
// out exact or the last quads would never be drawn.
constexpr int kQuads = 1500, kDraws = 60, kQuadsPerDraw = kQuads / kDraws, kTextures = 4;
// Each quad is a 16-pixel square on screen.
constexpr float kQuadPixels = 16.0f;

// 12 bytes of position then 8 of texture coordinate, 20 bytes per vertex; the D3D declaration
// offsets (0, 12) and the GL attribute pointers depend on this layout.
struct Vertex {
  float x, y, z, u, v;
};

// Quads scattered over the screen in clip space, with depth; the same for both paths.
std::vector<Vertex> QuadVertices() {
  // A fixed-seed linear congruential sequence, so every call returns the same quads; ComparedPixel
  // relies on this to find a pixel both frames drew.
  std::vector<Vertex> vertices;
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits of the state divided by 2^24 give a value in [0, 1).
    return (seed >> 8) / 16777216.0f;
  };
  for (int q = 0; q < kQuads; ++q) {
    // x and y are the pixel position of the top-left corner, kept so the whole quad stays on
    // screen; z in [0, 1) is its depth.
    float x = next() * (kWidth - kQuadPixels), y = next() * (kHeight - kQuadPixels), z = next();
    // Pixel to clip space: x = 0 maps to -1 and x = 800 to +1; for example x = 200 gives l = -0.5
    // and r = 216 / 400 - 1 = -0.46.
    float l = x / (kWidth / 2.0f) - 1, r = (x + kQuadPixels) / (kWidth / 2.0f) - 1;
    // Y flips because clip space points up: y = 0 gives t = 1, and y = 300 gives 0.
    float t = 1 - y / (kHeight / 2.0f), b = 1 - (y + kQuadPixels) / (kHeight / 2.0f);
    // Corners run top-left, top-right, bottom-right, bottom-left, with texture coordinates
    // spanning the whole texture.
    vertices.push_back({l, t, z, 0, 0});
    vertices.push_back({r, t, z, 1, 0});
    vertices.push_back({r, b, z, 1, 1});
    vertices.push_back({l, b, z, 0, 1});
  }
  return vertices;
}

std::vector<std::uint16_t> QuadIndices() {
  std::vector<std::uint16_t> indices;
  for (int q = 0; q < kQuads; ++q)
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(q * 4 + i));
  return indices;
}

// The pixel both paths must agree on: the one covered by the most quads (so that
// the blends and depth tests of several draws act on it) among the pixels that lie
// two pixels or more from every quad's edge, where the two pipelines' rules for
// pixel centres cannot disagree on coverage.
struct Pixel {
  int x, y;
};
// Brute force: every second pixel on both axes, about 120,000 samples, tested against all 1500
// quads, so it runs once before the benchmarks and not per frame.
Pixel ComparedPixel() {
  const std::vector<Vertex> vertices = QuadVertices();
  Pixel best{0, 0};
  int bestCover = -1;
  for (int y = 0; y < kHeight; y += 2) {
    for (int x = 0; x < kWidth; x += 2) {
      // Samples at the pixel centre; the two-pixel margin below absorbs any half-pixel offset
      // between the two rasterisers.
      const float px = x + 0.5f, py = y + 0.5f;
      int cover = 0;
      bool clear = true;
      for (int q = 0; q < kQuads && clear; ++q) {
        // Recovers the quad's top-left pixel corner from its first vertex by inverting the mapping
        // in QuadVertices.
        const float left = (vertices[q * 4].x + 1) * (kWidth / 2.0f), top = (1 - vertices[q * 4].y) * (kHeight / 2.0f);
        // dx and dy are the distances to the nearer of the left/right and top/bottom edges; they
        // are negative outside the quad.
        const float dx = std::min(px - left, left + kQuadPixels - px), dy = std::min(py - top, top + kQuadPixels - py);
        // At least two pixels inside on both axes counts as covered; a sample less than two pixels
        // outside on both axes is near an edge and disqualifies the pixel, ending the loop early.
        // A quad far away on either axis neither counts nor disqualifies.
        if (dx >= 2 && dy >= 2) ++cover;
        else if (dx > -2 && dy > -2) clear = false;  // near an edge of this quad
      }
      // Strict greater-than keeps the first pixel in row order among ties; if no pixel is clear,
      // (0, 0) is returned.
      if (clear && cover > bestCover) {
        bestCover = cover;
        best = Pixel{x, y};
      }
    }
  }
  return best;
}

// An 8x8-texel checker on each 64x64 texture: squares where x/8 + y/8 is odd take the texture's
// colour, the others take that colour shifted right one bit as a whole word, with alpha forced
// full.
std::uint32_t Texel(int t, int x, int y) {
  std::uint32_t colours[kTextures] = {0x80FF4020u, 0xFF20C040u, 0xC04080FFu, 0x40FFFFFFu};
  return ((x / 8 + y / 8) & 1) ? colours[t] : 0xFF000000u | (colours[t] >> 1);
}

// What draw d changes: blend mode 0, 2 or 3, texture, and depth test and write.
struct DrawState {
  int blend;
  int texture;
  bool depthTest;
  bool depthWrite;
};
// Blend cycles 0, 2, 3 with d % 3, texture with d % 4, depth test on even draws and depth write on
// every fourth, so writes only happen on draws that also test. Example: d = 5 gives blend 3,
// texture 1, no test, no write.
DrawState StateOf(int d) { return DrawState{(d % 3) == 0 ? 0 : (d % 3) == 1 ? 2 : 3, d % kTextures, d % 2 == 0, d % 4 == 0}; }

// Position times the 4x4 matrix in c0 to c3, diffuse colour from c4, texture coordinate passed
// through; RawFrame's GLSL program mirrors each step.
constexpr const char* kShaderText =
    "vs_1_0\n"
    "dcl_position  v0\n"
    "dcl_texcoord  v1\n"
    "m4x4 oPos,  v0,  c0\n"
    "mov  oD0.rgba,  c4.rgba\n"
    "mov  oT0.xy,  v1\n";

// Open must succeed before Frame, ReadPixel or core are used; Close releases whatever Open managed
// to create.
class LayerFrame {
 public:
  bool Open() {
    window_ = platform::CreateGraphicsWindow(kWidth, kHeight, "layer");
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    // Members start null, so after an early return Close releases only what exists.
    if (!window_ || !d3d_) return false;
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = kWidth;
    pp.BackBufferHeight = kHeight;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window_;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24X8;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    // A windowed 800x600 back buffer with a 24-bit depth buffer and immediate presentation, so
    // Present does not wait for vertical sync.
    if (FAILED(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device_)))
      return false;
    ID3DXBuffer* code = nullptr;
    // Any result other than S_OK counts as a failure here, not only error codes.
    if (D3DXAssembleShader(kShaderText, static_cast<UINT>(std::strlen(kShaderText)), nullptr, nullptr, 0, &code,
                           nullptr) != S_OK)
      return false;
    device_->CreateVertexShader(static_cast<const DWORD*>(code->GetBufferPointer()), &shader_);
    // The assembled tokens are only needed until the shader object is created from them.
    code->Release();
    // Matches Vertex: position at offset 0 and texture coordinate at 12, both from stream 0.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    device_->CreateVertexDeclaration(elements, &declaration_);
    std::vector<Vertex> vertices = QuadVertices();
    std::vector<std::uint16_t> indices = QuadIndices();
    void* data = nullptr;
    // Managed-pool buffers are filled once through Lock and Unlock; the index buffer takes 2 bytes
    // per 16-bit index.
    device_->CreateVertexBuffer(vertices.size() * sizeof(Vertex), D3DUSAGE_WRITEONLY, 0x102, D3DPOOL_MANAGED,
                                &vertices_, nullptr);
    // Offset and size 0 map the whole buffer.
    vertices_->Lock(0, 0, &data, 0);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(Vertex));
    vertices_->Unlock();
    device_->CreateIndexBuffer(indices.size() * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices_,
                               nullptr);
    indices_->Lock(0, 0, &data, 0);
    std::memcpy(data, indices.data(), indices.size() * 2);
    indices_->Unlock();
    for (int t = 0; t < kTextures; ++t) {
      device_->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures_[t], nullptr);
      D3DLOCKED_RECT locked{};
      textures_[t]->LockRect(0, &locked, nullptr, 0);
      // Each row starts at locked.Pitch bytes from the last, which may exceed 64 * 4.
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
          reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch)[x] =
              Texel(t, x, y);
      textures_[t]->UnlockRect(0);
    }
    // The frame's default states, as the game sets them once.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_ALPHAREF, 64);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // Colour and alpha each multiply the texture by the shader's diffuse output, which the GL
    // fragment shader reproduces as texture(tex, uv) * colour.
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    // Declaration, shader, stream and indices are bound once; Frame changes only blend, depth,
    // texture and constants.
    device_->SetVertexDeclaration(declaration_);
    device_->SetVertexShader(shader_);
    device_->SetStreamSource(0, vertices_, 0, sizeof(Vertex));
    device_->SetIndices(indices_);
    return true;
  }

  // Blend modes as the environment sends them, only when they change.
  void Blend(int mode) {
    // blend_ starts at -1, so the first call always sends state; a repeated mode afterwards sends
    // nothing.
    if (mode == blend_) return;
    blend_ = mode;
    if (mode == 0) {
      device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
      return;
    }
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    // Mode 2 is ordinary alpha blending; every other non-zero mode, here 3, is additive with the
    // source weighted by its alpha.
    device_->SetRenderState(D3DRS_DESTBLEND, mode == 2 ? D3DBLEND_INVSRCALPHA : D3DBLEND_ONE);
  }

  void Frame() {
    // Colour is cleared to (20, 30, 40) and depth to 1.0 every frame, the same values RawFrame
    // clears to.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(20, 30, 40), 1.0f, 0);
    device_->BeginScene();
    for (int d = 0; d < kDraws; ++d) {
      DrawState s = StateOf(d);
      Blend(s.blend);
      // Depth flags are sent on every draw even when unchanged, unlike blend, so the layer
      // receives these calls each draw.
      device_->SetRenderState(D3DRS_ZENABLE, s.depthTest);
      device_->SetRenderState(D3DRS_ZWRITEENABLE, s.depthWrite);
      device_->SetTexture(0, textures_[s.texture]);
      // c0 to c3 are an identity matrix so positions pass through in clip space; c4 is white with
      // alpha 0.5 on even draws and 1.0 on odd ones.
      const float constants[5][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1},
                                     {1, 1, 1, 0.5f + 0.5f * (d & 1)}};
      device_->SetVertexShaderConstantF(0, &constants[0][0], 5);
      // Draw d starts at index d * 150 and draws 50 triangles over the full 6000-vertex range; a
      // failure is only counted here and checked after the frames.
      if (FAILED(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kQuads * 4, d * kQuadsPerDraw * 6,
                                               kQuadsPerDraw * 2)))
        ++failedDraws_;
    }
    device_->EndScene();
    device_->Present(nullptr, nullptr, nullptr, nullptr);
  }

  // The GL device behind the layer, whose drawCalls count is what the layer actually sent to GL.
  gl::Device* core() { return platform::d3d9::CoreOf(device_); }
  long failedDraws() const { return failedDraws_; }
  // Alpha is masked off so only red, green and blue are compared, as in RawFrame::ReadPixel.
  std::uint32_t ReadPixel(Pixel p) { return platform::d3d9::ReadPixel(device_, p.x, p.y) & 0xFFFFFFu; }

  // Releases in reverse order of creation and skips anything never created, so it also works after
  // a failed Open.
  void Close() {
    for (IDirect3DTexture9* t : textures_)
      if (t) t->Release();
    if (indices_) indices_->Release();
    if (vertices_) vertices_->Release();
    if (declaration_) declaration_->Release();
    if (shader_) shader_->Release();
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    if (window_) platform::DestroyGraphicsWindow(window_);
  }

 private:
  HWND window_ = nullptr;
  IDirect3D9* d3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  IDirect3DVertexShader9* shader_ = nullptr;
  IDirect3DVertexDeclaration9* declaration_ = nullptr;
  IDirect3DVertexBuffer9* vertices_ = nullptr;
  IDirect3DIndexBuffer9* indices_ = nullptr;
  IDirect3DTexture9* textures_[kTextures] = {};
  // -1 matches no mode, forcing the first Blend call to send state.
  int blend_ = -1;
  long failedDraws_ = 0;
};

// The same frame written straight against GL 3 on a context of its own.
class RawFrame {
 public:
  bool Open() {
    if (!platform::EnsureVideo()) return false;
    // The window stays hidden; drawing goes to an offscreen framebuffer that Frame blits to it.
    window_ = SDL_CreateWindow("raw", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return false;
    // A 3.3 core context is requested for this window only; the profile attribute goes back to
    // compatibility straight after creation, so later context creation in the process gets that
    // profile.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    context_ = SDL_GL_CreateContext(window_);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    if (!context_) return false;
    SDL_GL_MakeCurrent(window_, context_);
    // Swap interval 0 so swaps do not wait for vertical sync, matching the layer's immediate
    // presentation.
    SDL_GL_SetSwapInterval(0);
    // Each row of c[0..3] is dotted with the position as m4x4 does; z then goes from the [0, w]
    // range to GL's [-w, w], so z = 0 becomes -w and z = 1 becomes w, and colour is clamped like a
    // diffuse output.
    const char* vs =
        "#version 330\nlayout(location=0) in vec3 p; layout(location=1) in vec2 t;\n"
        "uniform vec4 c[5]; out vec2 uv; out vec4 colour;\n"
        "void main(){ vec4 q = vec4(p,1.0); gl_Position = vec4(dot(q,c[0]),dot(q,c[1]),dot(q,c[2]),dot(q,c[3]));"
        " gl_Position.z = gl_Position.z*2.0-gl_Position.w; uv=t; colour=clamp(c[4],0.0,1.0); }\n";
    const char* fs =
        "#version 330\nin vec2 uv; in vec4 colour; uniform sampler2D tex; out vec4 o;\n"
        "void main(){ o = texture(tex, uv) * colour; }\n";
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    program_ = glCreateProgram();
    glAttachShader(program_, v);
    glAttachShader(program_, f);
    glLinkProgram(program_);
    // The linked program keeps the shaders, so their objects can be deleted now.
    glDeleteShader(v);
    glDeleteShader(f);
    // The location of the five-vec4 array c, rewritten on every draw by glUniform4fv.
    constantsAt_ = glGetUniformLocation(program_, "c");
    glUseProgram(program_);
    // The sampler reads texture unit 0, the unit Frame binds textures on.
    glUniform1i(glGetUniformLocation(program_, "tex"), 0);

    std::vector<Vertex> vertices = QuadVertices();
    std::vector<std::uint16_t> indices = QuadIndices();
    // The vertex array records the element buffer binding and both attribute pointers, so Frame
    // binds no buffers.
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(2, buffers_);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(Vertex), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 2, indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Attribute 0 is three position floats at offset 0, attribute 1 two coordinates at offset 12,
    // with a stride of 20 bytes.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));

    glGenTextures(kTextures, textures_);
    std::vector<std::uint32_t> texels(64 * 64);
    for (int t = 0; t < kTextures; ++t) {
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) texels[y * 64 + x] = Texel(t, x, y);
      glBindTexture(GL_TEXTURE_2D, textures_[t]);
      // GL_BGRA with 8_8_8_8_REV reads each native 32-bit texel as ARGB, the layout of
      // D3DFMT_A8R8G8B8, so both paths sample the same colours.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      // With one level, MAX_LEVEL 0 keeps the texture complete under linear minification.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    // An RGB8 colour and 24-bit depth framebuffer, matching the layer's X8R8G8B8 and D24X8
    // buffers.
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(2, renderbuffers_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers_[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers_[1]);
    glViewport(0, 0, kWidth, kHeight);
    // LEQUAL is Direct3D 9's default depth comparison.
    glDepthFunc(GL_LEQUAL);
    // Open succeeds only if the framebuffer is complete.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

  void Frame() {
    SDL_GL_MakeCurrent(window_, context_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The mask must be on for glClear to clear depth; the previous frame's last draw, d = 59, left
    // depth writes off since 59 % 4 is not 0.
    glDepthMask(GL_TRUE);
    glClearColor(20 / 255.0f, 30 / 255.0f, 40 / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The blend cache is reset every frame, so the first draw of each frame always sets blend
    // state.
    int blend = -1;
    for (int d = 0; d < kDraws; ++d) {
      DrawState s = StateOf(d);
      if (s.blend != blend) {
        blend = s.blend;
        if (blend == 0) {
          glDisable(GL_BLEND);
        } else {
          glEnable(GL_BLEND);
          glBlendFunc(GL_SRC_ALPHA, blend == 2 ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
        }
      }
      s.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
      glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
      glBindTexture(GL_TEXTURE_2D, textures_[s.texture]);
      const float constants[5][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1},
                                     {1, 1, 1, 0.5f + 0.5f * (d & 1)}};
      glUniform4fv(constantsAt_, 5, &constants[0][0]);
      // The offset is in bytes: draw d starts at index d * 150, 2 bytes each, so draw 2 starts at
      // byte 600.
      glDrawElements(GL_TRIANGLES, kQuadsPerDraw * 6, GL_UNSIGNED_SHORT,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(d * kQuadsPerDraw * 6 * 2)));
    }
    // The offscreen image is copied to the window before the swap; ReadPixel still reads the
    // offscreen framebuffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(window_);
  }

  std::uint32_t ReadPixel(Pixel p) {
    SDL_GL_MakeCurrent(window_, context_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    std::uint32_t pixel = 0;
    // GL counts rows from the bottom, so row 0 from the top is GL row 599; the same BGRA packing
    // as the upload yields 0x00RRGGBB after the mask.
    glReadPixels(p.x, kHeight - 1 - p.y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
    return pixel & 0xFFFFFFu;
  }

  void Close() {
    // Without a context no GL objects were created.
    if (!context_) return;
    // The context must be current for the deletes to act on its objects.
    SDL_GL_MakeCurrent(window_, context_);
    glDeleteTextures(kTextures, textures_);
    glDeleteBuffers(2, buffers_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteRenderbuffers(2, renderbuffers_);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteProgram(program_);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
  }

 private:
  static GLuint Compile(GLenum stage, const char* text) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint program_ = 0, vao_ = 0, buffers_[2] = {}, textures_[kTextures] = {}, framebuffer_ = 0;
  GLuint renderbuffers_[2] = {};
  GLint constantsAt_ = -1;
};

void BM_LayerFrame(benchmark::State& state) {
  LayerFrame frame;
  if (!frame.Open()) {
    state.SkipWithError("no device");
    return;
  }
  // One untimed frame first; the baselines below are taken after it, so the counters cover only
  // timed frames.
  frame.Frame();  // programs linked, caches warm
  std::uint64_t drawsBefore = frame.core()->drawCalls();
  long allocationsBefore = allocations.load();
  for (auto _ : state) frame.Frame();
  // A refused draw marks the run as an error even though the timing ran.
  if (frame.failedDraws() > 0) state.SkipWithError("the layer refused a draw");
  double frames = static_cast<double>(state.iterations());
  // Each count is divided by the number of timed frames; anything other than 60 draws per frame
  // means the layer did not send one GL draw per Direct3D draw.
  state.counters["draws_per_frame"] = (frame.core()->drawCalls() - drawsBefore) / frames;
  state.counters["allocations_per_frame"] = (allocations.load() - allocationsBefore) / frames;
  frame.Close();
}
BENCHMARK(BM_LayerFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RawGlFrame(benchmark::State& state) {
  RawFrame frame;
  if (!frame.Open()) {
    state.SkipWithError("no context");
    return;
  }
  frame.Frame();
  for (auto _ : state) frame.Frame();
  // The raw path issues one glDrawElements per draw, so the count is fixed, not measured.
  state.counters["draws_per_frame"] = kDraws;
  frame.Close();
}
BENCHMARK(BM_RawGlFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Both paths draw one frame; the compared pixel must be the same colour, give or
// take the rounding of two pixel pipelines (one step per channel).
bool PathsAgree() {
  LayerFrame layer;
  RawFrame raw;
  if (!layer.Open() || !raw.Open()) {
    std::fprintf(stderr, "d3d9_frame_benchmark: cannot open both paths\n");
    return false;
  }
  layer.Frame();
  raw.Frame();
  const Pixel p = ComparedPixel();
  const std::uint32_t a = layer.ReadPixel(p), b = raw.ReadPixel(p);
  // After one frame on a new device, the layer must have refused nothing and sent exactly kDraws
  // draws to GL.
  bool same = layer.failedDraws() == 0 && layer.core()->drawCalls() == static_cast<std::uint64_t>(kDraws);
  // Blue, green and red bytes are compared in turn; 0x1E against 0x1F agrees, 0x1E against 0x20
  // does not.
  for (int shift : {0, 8, 16}) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    if (ca - cb > 1 || cb - ca > 1) same = false;
  }
  std::fprintf(stderr, "pixel (%d, %d): layer %06X, GL %06X, layer draws %llu of %d: %s\n", p.x, p.y, a, b,
               static_cast<unsigned long long>(layer.core()->drawCalls()), kDraws, same ? "same" : "DIFFERENT");
  raw.Close();
  layer.Close();
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  // The agreement check runs before benchmark setup; a mismatch exits with 1 and no timings are
  // taken.
  if (!PathsAgree()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
