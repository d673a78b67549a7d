/*
 * Hosts a Dear ImGui context on a Direct3D 9 device. Create ties a new context to an Impl that
 * holds the window, a referenced device, the screen-triangle helper and the font state. NeedText
 * collects wanted characters and marks the font stale. NewFrame rebuilds the font texture when it
 * is stale, then feeds the timing and queued mouse events to ImGui. HandleMessage queues mouse
 * messages in back-buffer pixels, and Render turns each draw list into screen vertices and draws
 * each command clipped to the viewport under a saved device state.
 */
#include "platform/imgui/imgui_window.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <deque>
#include <set>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/hwnd.h"
#include "platform/core/mmtime.h"
#include "platform/d3dx/d3dx_screen.h"

// Index buffers go to Upload as ImGui stores them, so ImGui must be built with 16-bit indices.
static_assert(sizeof(ImDrawIdx) == sizeof(WORD), "the screen triangles take 16-bit indices");

namespace platform {
namespace {

// Pending mouse input, in back-buffer pixels.
struct MouseEvent {
  // Moves and button changes carry a position; wheel events carry only the wheel amount.
  enum Kind { kMove, kButton, kWheel } kind;
  float x = 0, y = 0;
  int button = 0;
  bool down = false;
  float wheel = 0;
};

// ImGui's colours are red, green, blue, alpha bytes; Direct3D's are A8R8G8B8 words.
D3DCOLOR ToD3DColor(ImU32 rgba) {
  // Swaps the low and third bytes and keeps alpha and green: 0x80FF0000 (alpha 0x80, blue 0xFF)
  // becomes 0x800000FF.
  return (rgba & 0xFF00FF00u) | ((rgba & 0xFFu) << 16) | ((rgba >> 16) & 0xFFu);
}

// Code points of UTF-8 text; a byte that starts no valid sequence is skipped.
std::vector<unsigned> CodePoints(const std::string& text) {
  std::vector<unsigned> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned lead = static_cast<unsigned char>(text[i]);
    // Continuation bytes and lead bytes of 0xF8 and up give length 0 and are skipped one byte at a
    // time, as are sequences cut off by the end of the text.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: for C3 A9 it is 0x1F, giving 3, then (3 <<
    // 6) | 0x29 = 0xE9.
    unsigned c = length == 1 ? lead : lead & (0x7Fu >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const unsigned next = static_cast<unsigned char>(text[i + k]);
      valid = valid && (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      ++i;
      continue;
    }
    // Decoded NUL characters are dropped.
    if (c) out.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace

struct ImGuiWindow::Impl {
  HWND window = nullptr;
  IDirect3DDevice9* device = nullptr;
  IDirect3DTexture9* fontTexture = nullptr;
  d3dx::ScreenTriangles triangles;
  float pixels = 15.0f;
  // wanted gains characters through NeedText, which sets fontStale; BuildFont clears the flag and
  // copies wanted into inFont.
  std::set<unsigned> wanted;  // characters asked for
  std::set<unsigned> inFont;  // characters the built font holds
  bool fontStale = true;
  std::deque<MouseEvent> input;
  DWORD lastTime = 0;
  std::vector<d3dx::ScreenVertex> vertices;
};

ImGuiWindow::ImGuiWindow() = default;

ImGuiWindow::~ImGuiWindow() { Release(); }

// The first candidate that exists wins; the empty string makes BuildFont use ImGui's built-in
// font.
std::string ImGuiWindow::FontPath() {
  static const char* const kCandidates[] = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
      "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
      "/usr/share/fonts/truetype/ipafont-gothic/ipag.ttf",
  };
  for (const char* path : kCandidates)
    if (FileExists(path)) return path;
  return "";
}

HRESULT ImGuiWindow::Create(HWND window, IDirect3DDevice9* device, float pixels) {
  // Releasing first lets Create be called again without leaking the earlier context, texture or
  // device reference.
  Release();
  if (!window || !device) return E_POINTER;
  IMGUI_CHECKVERSION();
  impl_ = std::make_unique<Impl>();
  impl_->window = window;
  impl_->device = device;
  // Balanced by the Release in Release, which also runs when the triangle setup below fails.
  impl_->device->AddRef();
  impl_->pixels = pixels;
  HRESULT hr = impl_->triangles.Create(device);
  if (FAILED(hr)) {
    Release();
    return hr;
  }
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no settings file beside the tools
  io.LogFilename = nullptr;
  ImGui::StyleColorsLight();
  ImGui::GetStyle().WindowRounding = 0.0f;
  // Leaves the context that was current before, or this one when there was none.
  ImGui::SetCurrentContext(previous ? previous : context_);
  // NeedText adds all printable ASCII on every call, so any text will do here. fontStale starts
  // true, so the first NewFrame builds the font either way.
  NeedText(" ");  // the printable ASCII characters
  impl_->lastTime = timeGetTime();
  return D3D_OK;
}

void ImGuiWindow::Release() {
  if (context_) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    // Restores the previous context unless it was this one.
    ImGui::DestroyContext(context_);
    if (previous != context_) ImGui::SetCurrentContext(previous);
    context_ = nullptr;
  }
  if (impl_) {
    // The texture and triangles are released before the device reference they were made from.
    if (impl_->fontTexture) impl_->fontTexture->Release();
    impl_->triangles.Release();
    if (impl_->device) impl_->device->Release();
    impl_.reset();
  }
}

void ImGuiWindow::NeedText(const std::string& utf8) {
  if (!impl_) return;
  // Once in the set, these never mark the font stale again.
  for (unsigned c = 0x20; c < 0x7F; ++c) impl_->wanted.insert(c);
  for (unsigned c : CodePoints(utf8)) {
    // Characters above the 16-bit range are dropped because the glyph ranges hold 16-bit ImWchar
    // values.
    if (c > 0xFFFF) continue;  // the font's characters are 16-bit
    if (impl_->wanted.insert(c).second) impl_->fontStale = true;
  }
}

bool ImGuiWindow::HasGlyph(unsigned codePoint) const {
  // False until a font has been built. The layer's context is made current only for the lookup.
  if (!impl_ || !context_ || codePoint > 0xFFFF) return false;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImFontAtlas* fonts = ImGui::GetIO().Fonts;
  bool has = !fonts->Fonts.empty() && fonts->Fonts[0]->FindGlyphNoFallback(static_cast<ImWchar>(codePoint));
  ImGui::SetCurrentContext(previous);
  return has;
}

// Called by NewFrame with this layer's context current. It rebuilds the atlas from scratch with
// ranges covering exactly the wanted set. On any failure fontStale stays true, so the next frame
// tries again.
HRESULT ImGuiWindow::BuildFont() {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  ImFontGlyphRangesBuilder builder;
  for (unsigned c : impl_->wanted) builder.AddChar(static_cast<ImWchar>(c));
  ImVector<ImWchar> ranges;
  // ranges must stay alive until Build, which runs below within this scope.
  builder.BuildRanges(&ranges);
  const std::string path = FontPath();
  ImFont* font = nullptr;
  if (!path.empty()) {
    ImFontConfig config;
    config.FontNo = 0;  // the first face of a collection
    config.OversampleH = 1;
    config.PixelSnapH = true;
    font = io.Fonts->AddFontFromFileTTF(path.c_str(), impl_->pixels, &config, ranges.Data);
  }
  // Used when there is no font file or the file failed to load.
  if (!font) io.Fonts->AddFontDefault();
  unsigned char* rgba = nullptr;
  int width = 0, height = 0;
  if (!io.Fonts->Build()) return E_FAIL;
  io.Fonts->GetTexDataAsRGBA32(&rgba, &width, &height);

  // If CreateTexture fails, fontTexture stays null until a later rebuild succeeds.
  if (impl_->fontTexture) impl_->fontTexture->Release();
  impl_->fontTexture = nullptr;
  HRESULT hr = impl_->device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1, 0,
                                            D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &impl_->fontTexture, nullptr);
  if (FAILED(hr)) return hr;
  D3DLOCKED_RECT locked{};
  if (FAILED(hr = impl_->fontTexture->LockRect(0, &locked, nullptr, 0))) return hr;
  for (int y = 0; y < height; ++y) {
    // Rows are addressed by Pitch, which can exceed width * 4.
    auto* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + static_cast<std::size_t>(y) * locked.Pitch);
    const ImU32* src = reinterpret_cast<const ImU32*>(rgba) + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) row[x] = ToD3DColor(src[x]);
  }
  impl_->fontTexture->UnlockRect(0);
  // Each draw command carries this texture back to Render, which binds it with SetTexture.
  io.Fonts->SetTexID(static_cast<ImTextureID>(impl_->fontTexture));
  // The CPU copy is no longer needed once the texture holds the pixels.
  io.Fonts->ClearTexData();
  impl_->inFont = impl_->wanted;
  impl_->fontStale = false;
  return D3D_OK;
}

bool ImGuiWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!impl_) return false;
  // The back buffer is stretched over the client area: client pixels to back-buffer pixels.
  auto toBackBuffer = [&](int x, int y, float& bx, float& by) {
    // A zero client size is clamped to 1 so the division below cannot divide by zero.
    int clientWidth = 0, clientHeight = 0;
    if (SDL_Window* sdl = WindowFromHandle(impl_->window)) SDL_GetWindowSize(sdl, &clientWidth, &clientHeight);
    D3DVIEWPORT9 view{};
    impl_->device->GetViewport(&view);
    const float cw = static_cast<float>(std::max(clientWidth, 1));
    const float ch = static_cast<float>(std::max(clientHeight, 1));
    // With a client area 800 wide and a viewport at X 0, 1600 wide, client x 400 maps to
    // back-buffer x 800.
    bx = x * (view.Width + view.X) / cw;
    by = y * (view.Height + view.Y) / ch;
  };
  MouseEvent e{MouseEvent::kMove};
  switch (message) {
    case WM_MOUSEMOVE:
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      e.kind = MouseEvent::kButton;
      e.down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
      // ImGui's MouseDown index: 0 left, 1 right, 2 middle.
      e.button = (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)   ? 0
                 : (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) ? 1
                                                                           : 2;
      break;
    case WM_MOUSEWHEEL:
      e.kind = MouseEvent::kWheel;
      // Counted in notches: a delta of 120 gives 1.0, and -240 gives -2.0. Wheel events carry no
      // position.
      e.wheel = static_cast<SHORT>(HIWORD(wParam)) / static_cast<float>(WHEEL_DELTA);
      impl_->input.push_back(e);
      return true;
    default:
      // Other messages are not queued and report false.
      return false;
  }
  toBackBuffer(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), e.x, e.y);
  impl_->input.push_back(e);
  return true;
}

HRESULT ImGuiWindow::NewFrame() {
  if (!impl_ || !context_) return E_FAIL;
  ImGui::SetCurrentContext(context_);
  if (impl_->fontStale) {
    HRESULT hr = BuildFont();
    if (FAILED(hr)) return hr;
  }
  ImGuiIO& io = ImGui::GetIO();
  D3DVIEWPORT9 view{};
  impl_->device->GetViewport(&view);
  io.DisplaySize = ImVec2(static_cast<float>(view.Width), static_cast<float>(view.Height));
  const DWORD now = timeGetTime();
  // The DWORD subtraction stays right across a timer wrap, and the 1 ms floor keeps DeltaTime
  // above zero when two frames fall in the same millisecond.
  io.DeltaTime = std::max(0.001f, (now - impl_->lastTime) / 1000.0f);
  impl_->lastTime = now;
  // Moves and wheel turns up to and including the next button change.
  while (!impl_->input.empty()) {
    MouseEvent e = impl_->input.front();
    impl_->input.pop_front();
    if (e.kind == MouseEvent::kWheel) {
      io.MouseWheel += e.wheel;
      continue;
    }
    // Made relative to the viewport, whose size is the display size given to ImGui.
    io.MousePos = ImVec2(e.x - view.X, e.y - view.Y);
    if (e.kind == MouseEvent::kButton) {
      io.MouseDown[e.button] = e.down;
      // Later events stay queued for the next frame: for a queued move, press and release, this
      // frame takes the move and the press, and the next frame takes the release.
      break;
    }
  }
  ImGui::NewFrame();
  return D3D_OK;
}

HRESULT ImGuiWindow::Render() {
  if (!impl_ || !context_) return E_FAIL;
  ImGui::SetCurrentContext(context_);
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  // Returns before any device state is touched when there is nothing to draw.
  if (!data || data->CmdListsCount == 0) return D3D_OK;
  IDirect3DDevice9* device = impl_->device;
  D3DVIEWPORT9 view{};
  device->GetViewport(&view);

  // Puts the device state back when it goes out of scope, on the early returns too.
  d3dx::SavedDrawState saved(device);
  HRESULT hr = impl_->triangles.Prepare();
  if (FAILED(hr)) return hr;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);

  // Vertices are moved from ImGui's display origin to the viewport's corner in the back buffer.
  const ImVec2 origin = data->DisplayPos;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    // Reused across lists and frames.
    impl_->vertices.resize(static_cast<std::size_t>(list->VtxBuffer.Size));
    for (int i = 0; i < list->VtxBuffer.Size; ++i) {
      const ImDrawVert& v = list->VtxBuffer[i];
      impl_->vertices[i] = d3dx::ScreenVertex{v.pos.x - origin.x + view.X, v.pos.y - origin.y + view.Y, 0.0f,
                                              ToD3DColor(v.col), v.uv.x, v.uv.y};
    }
    hr = impl_->triangles.Upload(impl_->vertices.data(), static_cast<UINT>(impl_->vertices.size()),
                                 list->IdxBuffer.Data, static_cast<UINT>(list->IdxBuffer.Size));
    if (FAILED(hr)) return hr;
    for (int c = 0; c < list->CmdBuffer.Size; ++c) {
      const ImDrawCmd& cmd = list->CmdBuffer[c];
      if (cmd.UserCallback) {
        // ResetRenderState is skipped; any other callback is run and draws nothing here.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      // The clip rectangle in back-buffer pixels, inside the viewport.
      const LONG left = std::max<LONG>(view.X, static_cast<LONG>(cmd.ClipRect.x - origin.x) + view.X);
      const LONG top = std::max<LONG>(view.Y, static_cast<LONG>(cmd.ClipRect.y - origin.y) + view.Y);
      const LONG right = std::min<LONG>(view.X + view.Width, static_cast<LONG>(cmd.ClipRect.z - origin.x) + view.X);
      const LONG bottom = std::min<LONG>(view.Y + view.Height, static_cast<LONG>(cmd.ClipRect.w - origin.y) + view.Y);
      // A clip rectangle with no area draws nothing.
      if (right <= left || bottom <= top) continue;
      const RECT clip{left, top, right, bottom};
      device->SetScissorRect(&clip);
      device->SetTexture(0, static_cast<IDirect3DTexture9*>(cmd.TextureId));
      // The offsets index into the list just uploaded; three indices make each triangle.
      hr = impl_->triangles.Draw(static_cast<INT>(cmd.VtxOffset), cmd.IdxOffset, cmd.ElemCount / 3);
      if (FAILED(hr)) return hr;
    }
  }
  return D3D_OK;
}

}  // namespace platform
