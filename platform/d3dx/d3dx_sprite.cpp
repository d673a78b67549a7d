/*
 * Batches textured quads between Begin and End and draws them through a ScreenTriangles helper.
 * Draw computes the screen corners and texture coordinates of one rectangle, adds a reference to
 * its texture and queues it. Flush, End, or a full queue build one vertex and index list for the
 * whole queue and upload it. They then set blend and sampler state unless told not to, and issue
 * one draw per run of equal textures. Begin may take a SavedDrawState snapshot, which End destroys
 * after the last flush.
 */
#include "platform/d3dx/d3dx_sprite.h"

#include <memory>
#include <vector>

#include "platform/d3dx/d3dx_screen.h"

namespace platform::d3dx {
namespace {

class Sprite final : public ComObject<ID3DXSprite> {
 public:
  // Must succeed before the sprite is handed out, since every other method uses the device held by
  // triangles_.
  HRESULT Create(IDirect3DDevice9* device) { return triangles_.Create(device); }

  HRESULT QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }

  // Hands out the device with an added reference, which the caller releases.
  HRESULT GetDevice(IDirect3DDevice9** device) override {
    if (!device) return D3DERR_INVALIDCALL;
    *device = triangles_.device();
    (*device)->AddRef();
    return D3D_OK;
  }

  // A nested Begin is refused. The snapshot is taken here, before any sprite state is set, so
  // destroying it in End returns what the caller had.
  HRESULT Begin(DWORD flags) override {
    if (drawing_) return D3DERR_INVALIDCALL;
    drawing_ = true;
    flags_ = flags;
    if (!(flags & D3DXSPRITE_DONOTSAVESTATE)) saved_ = std::make_unique<SavedDrawState>(triangles_.device());
    return D3D_OK;
  }

  HRESULT Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3* center,
               const D3DXVECTOR3* position, D3DCOLOR color) override {
    if (!drawing_ || !texture) return D3DERR_INVALIDCALL;
    // Sixteen-bit indices reach 65536 corners: a full queue is drawn first.
    if (queue_.size() == kMaxQueued) {
      HRESULT hr = Flush();
      if (FAILED(hr)) return hr;
    }
    // Only level 0's size is used. A 64 x 32 texture with no source rectangle gives the rectangle
    // 0,0,64,32 and u, v from 0 to 1.
    D3DSURFACE_DESC desc{};
    if (FAILED(texture->GetLevelDesc(0, &desc)) || desc.Width == 0 || desc.Height == 0) return D3DERR_INVALIDCALL;
    RECT part = source ? *source : RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
    // The quad's top-left corner is position minus center: position (100,50) with center (16,16)
    // places it at (84,34). z comes from position alone.
    const float x = (position ? position->x : 0.0f) - (center ? center->x : 0.0f);
    const float y = (position ? position->y : 0.0f) - (center ? center->y : 0.0f);
    const float z = position ? position->z : 0.0f;
    // One texel per pixel: the quad has the source rectangle's size, and u, v are its edges
    // divided by the texture size. For example, left 16 of width 64 gives u0 = 0.25.
    const float w = static_cast<float>(part.right - part.left), h = static_cast<float>(part.bottom - part.top);
    const float u0 = part.left / static_cast<float>(desc.Width), u1 = part.right / static_cast<float>(desc.Width);
    const float v0 = part.top / static_cast<float>(desc.Height), v1 = part.bottom / static_cast<float>(desc.Height);
    // Corners run clockwise from the top-left, matching the two triangles 0-1-2 and 0-2-3 that
    // DrawQueue builds.
    queue_.push_back(Queued{texture, {{x, y, z, color, u0, v0},
                                      {x + w, y, z, color, u1, v0},
                                      {x + w, y + h, z, color, u1, v1},
                                      {x, y + h, z, color, u0, v1}}});
    // The queue keeps the texture alive until it is drawn, and ClearQueue drops this reference.
    texture->AddRef();
    return D3D_OK;
  }

  HRESULT Flush() override {
    if (!drawing_) return D3DERR_INVALIDCALL;
    // The queue is cleared even when drawing fails, so a failed batch is not drawn again and its
    // texture references are not kept.
    HRESULT result = DrawQueue();
    ClearQueue();
    return result;
  }

  HRESULT End() override {
    if (!drawing_) return D3DERR_INVALIDCALL;
    HRESULT result = Flush();
    saved_.reset();  // puts the caller's state back
    drawing_ = false;
    return result;
  }

  HRESULT OnLostDevice() override { return D3D_OK; }
  HRESULT OnResetDevice() override { return D3D_OK; }

 private:
  // 16384 quads of four corners give 65536 vertices. The largest base index is then 65532, and
  // every index fits in a WORD.
  static constexpr std::size_t kMaxQueued = 16384;
  struct Queued {
    IDirect3DTexture9* texture;
    ScreenVertex corners[4];
  };

  // Releases queued textures and the snapshot if the sprite is destroyed between Begin and End.
  ~Sprite() override {
    ClearQueue();
    saved_.reset();
  }

  HRESULT DrawQueue() {
    if (queue_.empty()) return D3D_OK;
    IDirect3DDevice9* device = triangles_.device();
    std::vector<ScreenVertex> vertices;
    std::vector<WORD> indices;
    for (const Queued& q : queue_) {
      // Each quad adds four vertices and six indices offset by its base, so quad k starts at index
      // 6k. The draw loop below relies on this.
      WORD base = static_cast<WORD>(vertices.size());
      vertices.insert(vertices.end(), q.corners, q.corners + 4);
      for (WORD i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<WORD>(base + i));
    }
    // If Prepare or Upload fails, the method returns before any render or sampler state is
    // changed.
    HRESULT hr = triangles_.Prepare();
    if (SUCCEEDED(hr)) hr = triangles_.Upload(vertices.data(), static_cast<UINT>(vertices.size()), indices.data(),
                                              static_cast<UINT>(indices.size()));
    if (FAILED(hr)) return hr;
    // Source-alpha blending is always configured but only enabled with D3DXSPRITE_ALPHABLEND.
    // Point filtering keeps one texel per pixel, and clamping stops samples wrapping to the
    // opposite edge.
    if (!(flags_ & D3DXSPRITE_DONOTMODIFY_RENDERSTATE)) {
      device->SetRenderState(D3DRS_ALPHABLENDENABLE, (flags_ & D3DXSPRITE_ALPHABLEND) ? TRUE : FALSE);
      device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
      device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
      device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
      device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
      device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
      device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
      device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    }
    // One draw per run of sprites with the same texture, in the order queued.
    std::size_t first = 0;
    while (first < queue_.size()) {
      std::size_t last = first;
      while (last + 1 < queue_.size() && queue_[last + 1].texture == queue_[first].texture) ++last;
      device->SetTexture(0, queue_[first].texture);
      // Starts at index 6 * first and draws two triangles for each quad in the run.
      hr = triangles_.Draw(0, static_cast<UINT>(first * 6), static_cast<UINT>((last - first + 1) * 2));
      if (FAILED(hr)) return hr;
      first = last + 1;
    }
    return D3D_OK;
  }

  void ClearQueue() {
    // Each entry holds the one reference taken in Draw.
    for (Queued& q : queue_) q.texture->Release();
    queue_.clear();
  }

  ScreenTriangles triangles_;
  // Set between Begin and End unless D3DXSPRITE_DONOTSAVESTATE is given. Destroying it puts the
  // saved state back.
  std::unique_ptr<SavedDrawState> saved_;
  std::vector<Queued> queue_;
  DWORD flags_ = 0;
  // True between Begin and End. Draw, Flush and End refuse to work otherwise.
  bool drawing_ = false;
};

}  // namespace
}  // namespace platform::d3dx

// On any failure *sprite stays null. A half-made sprite is released rather than deleted, because
// its destructor is private.
HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite) {
  if (!sprite) return D3DERR_INVALIDCALL;
  *sprite = nullptr;
  if (!device) return D3DERR_INVALIDCALL;
  auto* made = new platform::d3dx::Sprite;
  HRESULT hr = made->Create(device);
  if (FAILED(hr)) {
    made->Release();
    return hr;
  }
  *sprite = made;
  return D3D_OK;
}
