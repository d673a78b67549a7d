/*
 * Implements the Direct3D object, its device and the textures, buffers and back-buffer surfaces a
 * device makes, once for both versions, over a device core and GL objects. Direct3DFacade keeps
 * the adapter list that ShapesFromDisplays builds, answers capability and format queries from it,
 * and creates V::DeviceImpl on top of DeviceFacade. Every child object holds the device's shared
 * core and counts itself in its defaultPoolObjects while it lives in the default pool; Reset
 * refuses while that count is above zero. Bindings hold a reference on what they bind, and
 * UnbindAll drops them all on creation, on Reset and when the device is destroyed.
 */
#pragma once
// The COM objects both Direct3D versions are made of, written once over the
// device core: the Direct3D object with its adapters, the device with every call
// whose shape the two versions share, and the texture, buffer and surface
// objects. Each version names its interfaces and records in a traits type V and
// adds the calls of its own shape:
//
//   Direct3D, Device, BaseTexture, Texture, VertexBuffer, IndexBuffer, Surface:
//       the version's interfaces;
//   Caps, Identifier, Present, Viewport, SurfaceDesc: its records;
//   Shape: its adapter record (AdapterShapeOf); DeviceImpl, SurfaceImpl: its
//       device and back-buffer surface objects;
//   LockData: what a buffer lock points to (BYTE or void);
//   kLastPool: the last memory pool it knows; kTextureSlots: the stages a
//       texture can be bound to;
//   RequestOf(const Present&): its presentation parameters in one form;
//   SurfaceDescOf(format, usage, pool, width, height, bytes): its surface record;
//   SamplerItemOf(stage state type): the sampler item a texture-stage state
//       stands for, 0 for none;
//   NameAdapter(index, identifier): fills what its identifier adds.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/com.h"
#include "platform/d3d/d3d_adapters.h"
#include "platform/d3d/d3d_device_core.h"

namespace platform::d3d {

// The adapters SDL's displays give, with the version's capability records.
template <class Shape, class Caps>
std::vector<Shape> ShapesFromDisplays(Caps (*defaults)(D3DDEVTYPE, UINT)) {
  // index counts the displays, so each adapter's default capabilities are asked for with its own
  // ordinal.
  std::vector<Shape> shapes;
  UINT index = 0;
  for (const AdapterBase& base : AdaptersFromDisplays()) {
    Shape shape;
    // Assigns only the AdapterBase part of the shape; the version's own fields keep their defaults
    // until the capability records are filled below.
    static_cast<AdapterBase&>(shape) = base;
    shape.halCaps = defaults(D3DDEVTYPE_HAL, index);
    shape.refCaps = defaults(D3DDEVTYPE_REF, index);
    shapes.push_back(shape);
    ++index;
  }
  return shapes;
}

// Refuses behaviour flags that do not name exactly one kind of vertex processing,
// and a pure device without hardware processing.
inline HRESULT CheckBehavior(DWORD flags) {
  // Keeps only the three processing bits. A single bit passes; zero bits, or two bits together
  // such as software plus hardware, match none of the three values and are refused.
  const DWORD processing = flags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                    D3DCREATE_MIXED_VERTEXPROCESSING);
  const bool oneKind = processing == D3DCREATE_SOFTWARE_VERTEXPROCESSING ||
                       processing == D3DCREATE_HARDWARE_VERTEXPROCESSING ||
                       processing == D3DCREATE_MIXED_VERTEXPROCESSING;
  if (!oneKind) return D3DERR_INVALIDCALL;
  // A pure device is allowed only together with hardware vertex processing.
  if ((flags & D3DCREATE_PUREDEVICE) && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

// The Direct3D object: a fixed adapter list indexed by ordinal, from which every query and device
// creation takes its adapter.
template <class V>
class Direct3DFacade : public ComObject<typename V::Direct3D> {
 public:
  using Shape = typename V::Shape;
  explicit Direct3DFacade(std::vector<Shape> adapters) : adapters_(std::move(adapters)) {}

  // No interface is offered for any IID; the out pointer is still cleared when one is given.
  HRESULT QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }

  UINT GetAdapterCount() override { return static_cast<UINT>(adapters_.size()); }

  HRESULT GetAdapterIdentifier(UINT adapter, DWORD, typename V::Identifier* identifier) override {
    if (adapter >= adapters_.size() || !identifier) return D3DERR_INVALIDCALL;
    // Zeroes the whole record, so any field that neither this method nor NameAdapter writes reads
    // as zero; snprintf truncates a long description to the buffer.
    std::memset(identifier, 0, sizeof *identifier);
    std::snprintf(identifier->Driver, sizeof identifier->Driver, "vq_opengl");
    std::snprintf(identifier->Description, sizeof identifier->Description, "%s",
                  adapters_[adapter].description.c_str());
    // Called after the shared fields, so the version's fields are written last.
    V::NameAdapter(adapter, identifier);
    return D3D_OK;
  }

  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
    if (adapter >= adapters_.size() || !mode) return D3DERR_INVALIDCALL;
    *mode = adapters_[adapter].desktop;
    return D3D_OK;
  }

  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                          BOOL windowed) override {
    // An unknown ordinal, or a device type the adapter does not list, fails here before the format
    // check runs.
    const Shape* shape = Find(adapter, type);
    if (!shape) return D3DERR_INVALIDCALL;
    return d3d::CheckDeviceType(*shape, adapterFormat, backBufferFormat, windowed);
  }

  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override {
    const Shape* shape = Find(adapter, type);
    if (!shape) return D3DERR_INVALIDCALL;
    return d3d::CheckDeviceFormat(*shape, adapterFormat, usage, resourceType, checkFormat);
  }

  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override {
    const Shape* shape = Find(adapter, type);
    if (!shape) return D3DERR_INVALIDCALL;
    return d3d::CheckDepthStencilMatch(*shape, adapterFormat, renderTargetFormat, depthStencilFormat);
  }

  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, typename V::Caps* caps) override {
    const Shape* shape = Find(adapter, type);
    // A missing adapter or device type gives NOTAVAILABLE even when caps is also null; only a
    // valid adapter with a null caps gives INVALIDCALL.
    if (!shape || !caps) return shape ? D3DERR_INVALIDCALL : D3DERR_NOTAVAILABLE;
    *caps = type == D3DDEVTYPE_HAL ? shape->halCaps : shape->refCaps;
    // The stored records are shared by all queries, so the type and ordinal of this query are
    // written into the copy.
    caps->DeviceType = type;
    caps->AdapterOrdinal = adapter;
    return D3D_OK;
  }

  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       typename V::Present* parameters, typename V::Device** device) override {
    // Cleared first, so every failure below leaves the caller's pointer null.
    if (device) *device = nullptr;
    if (adapter >= adapters_.size() || !device || !parameters) return D3DERR_INVALIDCALL;
    const Shape* shape = Find(adapter, type);
    if (!shape) return D3DERR_NOTAVAILABLE;
    HRESULT injected;
    // An injected failure is taken before the behaviour flags are checked, so a queued failure is
    // used up even by a call with bad flags.
    if (detail::TakeFailure(Call::CreateDevice, &injected)) return injected;
    if (FAILED(CheckBehavior(behaviorFlags))) return D3DERR_INVALIDCALL;
    // The device is given this object and takes its own reference on it; the adapter record is
    // copied into the device.
    auto* created = new typename V::DeviceImpl(this, *shape, adapter, type, behaviorFlags);
    const HRESULT result = created->Initialise(focusWindow, parameters);
    if (FAILED(result)) {
      // Released rather than returned, so a device whose Initialise failed is never handed out.
      created->Release();
      return result;
    }
    // Recorded only after a device exists, so the record lists successful creations only.
    detail::Record(Call::CreateDevice, adapter, type, behaviorFlags);
    *device = created;
    return D3D_OK;
  }

 protected:
  const std::vector<Shape>& adapters() const { return adapters_; }

 private:
  // The adapter when it lists a device of this type.
  const Shape* Find(UINT adapter, D3DDEVTYPE type) const {
    if (adapter >= adapters_.size()) return nullptr;
    const Shape& shape = adapters_[adapter];
    if ((type == D3DDEVTYPE_HAL && shape.hal) || (type == D3DDEVTYPE_REF && shape.ref)) return &shape;
    return nullptr;
  }

  std::vector<Shape> adapters_;
};

// An object a device made: it shares the device's GL core.
template <class Interface, class V>
class DeviceChild : public ComObject<Interface> {
 public:
  // Holding the shared core keeps it alive for as long as this object lives, whatever happens to
  // the device.
  explicit DeviceChild(std::shared_ptr<SharedCore> core) : core_(std::move(core)) {}

  HRESULT QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT GetDevice(typename V::Device** device) override {
    // The core's owner is cast to the version's device interface; when it is null the call fails
    // with the out pointer left null.
    if (!device) return D3DERR_INVALIDCALL;
    *device = static_cast<typename V::Device*>(core_->owner);
    if (!*device) return D3DERR_INVALIDCALL;
    (*device)->AddRef();
    return D3D_OK;
  }
  const std::shared_ptr<SharedCore>& core() const { return core_; }

 protected:
  std::shared_ptr<SharedCore> core_;
};

// A 2D texture: locking goes to LockableTexture, and format_ keeps the Direct3D format the caller
// asked for, which GetLevelDesc reports.
template <class V>
class TextureObject final : public DeviceChild<typename V::Texture, V> {
 public:
  TextureObject(std::shared_ptr<SharedCore> core, std::unique_ptr<gl::Texture> texture, DWORD usage,
                D3DFORMAT format, D3DPOOL pool)
      : DeviceChild<typename V::Texture, V>(std::move(core)), texture_(std::move(texture), usage, pool),
        format_(format) {
    // Counted here and uncounted in the destructor with the same pool test, so each live
    // default-pool texture blocks Reset.
    if (pool == D3DPOOL_DEFAULT) ++this->core_->defaultPoolObjects;
  }
  ~TextureObject() override {
    if (texture_.pool() == D3DPOOL_DEFAULT) --this->core_->defaultPoolObjects;
  }
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD GetLevelCount() override { return texture_.levels(); }
  HRESULT GetLevelDesc(UINT level, typename V::SurfaceDesc* desc) override {
    if (!desc || level >= texture_.levels()) return D3DERR_INVALIDCALL;
    gl::Texture* t = texture_.gl();
    // Size is taken from the GL level; for example a 256 by 128 level in a 4-byte format reports
    // 256 * 128 * 4 = 131072 bytes.
    const UINT width = static_cast<UINT>(t->width(level)), height = static_cast<UINT>(t->height(level));
    *desc = V::SurfaceDescOf(format_, texture_.usage(), texture_.pool(), width, height,
                             width * height * static_cast<UINT>(gl::BytesPerPixel(t->format())));
    return D3D_OK;
  }
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override {
    return texture_.Lock(level, locked, rect, flags);
  }
  HRESULT UnlockRect(UINT level) override { return texture_.Unlock(level); }
  gl::Texture* gl() { return texture_.gl(); }

 private:
  LockableTexture texture_;
  D3DFORMAT format_;
};

// A vertex or index buffer, chosen by Interface and Desc; desc_ is the record given at creation
// and supplies both GetDesc and GetType.
template <class V, class Interface, class Desc>
class BufferObject final : public DeviceChild<Interface, V> {
 public:
  BufferObject(std::shared_ptr<SharedCore> core, std::unique_ptr<gl::Buffer> buffer, const Desc& desc)
      : DeviceChild<Interface, V>(std::move(core)), buffer_(std::move(buffer)), desc_(desc) {
    if (desc_.Pool == D3DPOOL_DEFAULT) ++this->core_->defaultPoolObjects;
  }
  ~BufferObject() override {
    if (desc_.Pool == D3DPOOL_DEFAULT) --this->core_->defaultPoolObjects;
  }
  D3DRESOURCETYPE GetType() override { return desc_.Type; }
  HRESULT Lock(UINT offset, UINT size, typename V::LockData** data, DWORD flags) override {
    if (!data) return D3DERR_INVALIDCALL;
    // Starts null, and *data is written even when the lock fails; LockData adapts the pointer to
    // BYTE or void for the version.
    void* locked = nullptr;
    const HRESULT result = buffer_.Lock(offset, size, &locked, flags);
    *data = static_cast<typename V::LockData*>(locked);
    return result;
  }
  HRESULT Unlock() override { return buffer_.Unlock(); }
  HRESULT GetDesc(Desc* desc) override {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
  }
  gl::Buffer* gl() { return buffer_.gl(); }

 private:
  LockableBuffer buffer_;
  Desc desc_;
};

// The back buffer as a surface; it holds no pixels of its own.
template <class V>
class SurfaceObject : public DeviceChild<typename V::Surface, V> {
 public:
  // Always counted as a default-pool object whatever desc says, so a back buffer the caller still
  // holds blocks Reset.
  SurfaceObject(std::shared_ptr<SharedCore> core, const typename V::SurfaceDesc& desc)
      : DeviceChild<typename V::Surface, V>(std::move(core)), desc_(desc) {
    ++this->core_->defaultPoolObjects;
  }
  ~SurfaceObject() override { --this->core_->defaultPoolObjects; }
  HRESULT GetDesc(typename V::SurfaceDesc* desc) override {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
  }

 private:
  typename V::SurfaceDesc desc_;
};

// The device: presentation, reset, states, transforms, viewport, textures,
// resource creation and drawing. The version's device adds its shader and vertex
// layout calls, the calls whose shapes differ (through the protected helpers),
// and its own default states (VersionDefaults), bindings (UnbindVersion) and
// answer to whether a vertex program is bound (Programmable).
template <class V>
class DeviceFacade : public ComObject<typename V::Device> {
 public:
  using Shape = typename V::Shape;
  using Parameters = typename V::Present;
  using TextureImpl = TextureObject<V>;
  using VertexBufferImpl = BufferObject<V, typename V::VertexBuffer, D3DVERTEXBUFFER_DESC>;
  using IndexBufferImpl = BufferObject<V, typename V::IndexBuffer, D3DINDEXBUFFER_DESC>;

  // Holds a reference on the Direct3D object for the device's whole life; the destructor releases
  // it.
  DeviceFacade(typename V::Direct3D* direct3D, const Shape& adapter, UINT adapterIndex, D3DDEVTYPE type,
               DWORD behaviorFlags)
      : direct3D_(direct3D), adapter_(adapter), adapterIndex_(adapterIndex), type_(type), behavior_(behaviorFlags) {
    direct3D_->AddRef();
  }

  HRESULT Initialise(HWND focusWindow, Parameters* parameters) {
    gl::BackBufferDesc backBuffer;
    SDL_Window* window = nullptr;
    // ResolveParameters writes the resolved back-buffer size, format and count into the caller's
    // record before it is copied into parameters_.
    HRESULT result = ResolveParameters(parameters, focusWindow, &window, &backBuffer);
    if (FAILED(result)) return result;
    parameters_ = *parameters;
    // The device window named in the parameters is used when present, otherwise the focus window.
    HWND windowHandle = parameters_.hDeviceWindow ? parameters_.hDeviceWindow : focusWindow;
    result = device_.Create(window, windowHandle, backBuffer, parameters_.Windowed,
                            static_cast<typename V::Device*>(this));
    if (FAILED(result)) return result;
    // Defaults are set only after the core is created, because they are sent to it.
    SetDefaultStates();
    return D3D_OK;
  }
  gl::Device& gl() { return device_.gl(); }

  HRESULT QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }

  HRESULT TestCooperativeLevel() override { return device_.TestCooperativeLevel(); }

  HRESULT GetDirect3D(typename V::Direct3D** direct3D) override {
    if (!direct3D) return D3DERR_INVALIDCALL;
    *direct3D = direct3D_;
    direct3D_->AddRef();
    return D3D_OK;
  }

  HRESULT GetDeviceCaps(typename V::Caps* caps) override {
    if (!caps) return D3DERR_INVALIDCALL;
    *caps = type_ == D3DDEVTYPE_HAL ? adapter_.halCaps : adapter_.refCaps;
    caps->DeviceType = type_;
    caps->AdapterOrdinal = adapterIndex_;
    return D3D_OK;
  }

  void SetCursorPosition(int x, int y, DWORD flags) override {
    // Only recorded; no cursor is moved.
    detail::Record(Call::SetCursorPosition, static_cast<DWORD>(x), static_cast<DWORD>(y), flags);
  }

  HRESULT Reset(Parameters* parameters) override {
    // Recorded before any check, so failed resets are logged too, with 0 by 0 for a null record.
    detail::Record(Call::Reset, parameters ? parameters->BackBufferWidth : 0,
                   parameters ? parameters->BackBufferHeight : 0);
    HRESULT injected;
    if (detail::TakeFailure(Call::Reset, &injected)) return injected;
    // A loss state of 1 answers DEVICELOST before anything else is checked.
    if (detail::LossState() == 1) return D3DERR_DEVICELOST;
    // Any live default-pool texture, buffer or surface made by this device refuses the reset.
    if (device_.shared()->defaultPoolObjects > 0) return D3DERR_INVALIDCALL;
    SDL_Window* window = nullptr;
    gl::BackBufferDesc backBuffer;
    HRESULT result = ResolveParameters(parameters, nullptr, &window, &backBuffer);
    // When the caller gave no device window, the resolve is retried with the window from creation;
    // on success the caller's field is cleared again so their record keeps a null window.
    if (FAILED(result) && parameters && !parameters->hDeviceWindow) {
      parameters->hDeviceWindow = parameters_.hDeviceWindow;
      result = ResolveParameters(parameters, nullptr, &window, &backBuffer);
      if (SUCCEEDED(result)) parameters->hDeviceWindow = nullptr;
    }
    if (FAILED(result)) return result;
    // parameters is non-null here, since ResolveParameters fails on a null record.
    result = device_.Reset(window, backBuffer, parameters->Windowed);
    if (FAILED(result)) return result;
    HWND deviceWindow = parameters_.hDeviceWindow;
    parameters_ = *parameters;
    // A reset without a device window keeps the one already stored, so later resets can fall back
    // to it.
    if (!parameters_.hDeviceWindow) parameters_.hDeviceWindow = deviceWindow;
    SetDefaultStates();
    return D3D_OK;
  }

  // Source and destination rectangles, override window and dirty region are ignored; the whole
  // back buffer is shown.
  HRESULT Present(const RECT*, const RECT*, HWND, const void*) override { return device_.Present(); }
  HRESULT BeginScene() override { return device_.BeginScene(); }
  HRESULT EndScene() override { return device_.EndScene(); }

  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD) override {
    // The auto depth-stencil flag tells the core whether there is a depth buffer to clear; the
    // stencil value is ignored.
    return device_.Clear(count, rects, flags, color, z, parameters_.EnableAutoDepthStencil);
  }

  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override {
    // Checked before recording, so only accepted transforms are logged.
    if (!matrix || state >= DeviceCore::kTransforms) return D3DERR_INVALIDCALL;
    detail::Record(Call::SetTransform, state);
    device_.SetTransform(state, *matrix);
    return D3D_OK;
  }

  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override {
    if (!matrix || state >= DeviceCore::kTransforms) return D3DERR_INVALIDCALL;
    *matrix = device_.Transform(state);
    return D3D_OK;
  }

  HRESULT SetViewport(const typename V::Viewport* viewport) override {
    if (!viewport) return D3DERR_INVALIDCALL;
    detail::Record(Call::SetViewport, viewport->Width, viewport->Height);
    // Recorded before validation; viewport_ is updated only when the core accepts the values, so
    // GetViewport returns the last accepted viewport.
    if (!device_.SetViewport(viewport->X, viewport->Y, viewport->Width, viewport->Height, viewport->MinZ,
                             viewport->MaxZ))
      return D3DERR_INVALIDCALL;
    viewport_ = *viewport;
    return D3D_OK;
  }

  HRESULT GetViewport(typename V::Viewport* viewport) override {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
  }

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
    // Recorded before the range check, so out-of-range states are logged as well.
    detail::Record(Call::SetRenderState, state, value);
    if (state >= kRenderStates) return D3DERR_INVALIDCALL;
    device_.SetRenderState(state, value);
    return D3D_OK;
  }

  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override {
    if (!value || state >= kRenderStates) return D3DERR_INVALIDCALL;
    *value = device_.RenderState(state);
    return D3D_OK;
  }

  HRESULT SetTexture(DWORD stage, typename V::BaseTexture* texture) override {
    detail::Record(Call::SetTexture, stage, texture ? 1 : 0);
    if (stage >= V::kTextureSlots) return D3DERR_INVALIDCALL;
    // Treated as this object's own texture type; the texture must share this device's core,
    // otherwise the call fails with nothing changed.
    auto* impl = texture ? static_cast<TextureImpl*>(static_cast<typename V::Texture*>(texture)) : nullptr;
    if (impl && impl->core() != device_.shared()) return D3DERR_INVALIDCALL;
    // The new texture gains its reference before the old one is released, so binding the texture
    // already bound never drops it to zero.
    if (impl) impl->AddRef();
    if (textures_[stage]) textures_[stage]->Release();
    textures_[stage] = impl;
    gl().SetTexture(static_cast<int>(stage), impl ? impl->gl() : nullptr);
    return D3D_OK;
  }

  HRESULT GetTexture(DWORD stage, typename V::BaseTexture** texture) override {
    if (!texture || stage >= V::kTextureSlots) return D3DERR_INVALIDCALL;
    *texture = textures_[stage];
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
  }

  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override {
    detail::Record(Call::SetTextureStageState, stage, type, value);
    if (stage >= DeviceCore::kStages || type >= DeviceCore::kStageTypes) return D3DERR_INVALIDCALL;
    device_.SetStageState(stage, type, value);
    // Where the version maps this stage state to a sampler item, the same value is also set as
    // sampler state for the stage.
    if (DWORD item = V::SamplerItemOf(type)) device_.SetSamplerState(stage, item, value);
    return D3D_OK;
  }

  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override {
    if (!value || stage >= DeviceCore::kStages || type >= DeviceCore::kStageTypes) return D3DERR_INVALIDCALL;
    *value = device_.StageState(stage, type);
    return D3D_OK;
  }

  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override {
    detail::Record(Call::DrawPrimitive, type, startVertex, primitiveCount);
    // Vertices are copied only while recording, so normal drawing pays nothing; Programmable tells
    // the core whether a vertex program is bound.
    if (detail::Recording()) RecordVertices(type, startVertex, primitiveCount);
    return device_.Draw(type, startVertex, primitiveCount, Programmable());
  }

 protected:
  // One vertex stream binding; buffer carries a reference taken by BindStream.
  struct Stream {
    VertexBufferImpl* buffer = nullptr;
    UINT offset = 0, stride = 0;
  };

  // For the test surface: the drawn vertices of stream 0 and the first constants.
  void RecordVertices(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    RecordedDraw draw;
    const Stream& stream = streams_[0];
    // Vertex count by primitive type: 2 triangles in a list need 6 vertices, 2 in a strip or fan
    // need 4, and 3 line-strip segments need 4.
    UINT count = primitiveCount;
    switch (type) {
      case D3DPT_POINTLIST: break;
      case D3DPT_LINELIST: count = 2 * primitiveCount; break;
      case D3DPT_LINESTRIP: count = primitiveCount + 1; break;
      case D3DPT_TRIANGLELIST: count = 3 * primitiveCount; break;
      default: count = primitiveCount + 2; break;  // strips and fans
    }
    draw.stride = stream.stride;
    gl::Buffer* buffer = stream.buffer ? stream.buffer->gl() : nullptr;
    // A stride smaller than one float records no vertices; only the stride is kept.
    if (buffer && stream.stride >= sizeof(float)) {
      for (UINT i = 0; i < count; ++i) {
        const std::size_t at = stream.offset + static_cast<std::size_t>(startVertex + i) * stream.stride;
        // Stops at the first vertex that would read past the end of the buffer; for example offset
        // 0, stride 12 and a 36-byte buffer give at most 3 vertices.
        if (at + stream.stride > buffer->size()) break;
        // Any bytes of the stride beyond a whole number of floats are not copied: a stride of 14
        // gives 3 floats.
        std::vector<float> vertex(stream.stride / sizeof(float));
        std::memcpy(vertex.data(), buffer->data() + at, vertex.size() * sizeof(float));
        draw.vertices.push_back(std::move(vertex));
      }
    }
    // Reads five constants starting at register 0 into the recorded draw.
    device_.GetConstants(0, &draw.constants[0][0], 5);
    detail::RecordDraw(std::move(draw));
  }

  ~DeviceFacade() override { direct3D_->Release(); }

  // The state a device has after creation and after every Reset.
  void SetDefaultStates() {
    // Bindings are dropped first, so no stale texture, stream or index buffer survives a reset.
    UnbindAll();
    device_.SetDefaultStates(parameters_.EnableAutoDepthStencil, parameters_.BackBufferWidth,
                             parameters_.BackBufferHeight);
    // The viewport covers the whole back buffer with a depth range of 0 to 1.
    viewport_ = typename V::Viewport{0, 0, parameters_.BackBufferWidth, parameters_.BackBufferHeight, 0.0f, 1.0f};
    VersionDefaults();
  }

  // Releases every binding; the version's device calls it from its destructor too.
  void UnbindAll() {
    // Nothing to release while the core has no shared state.
    if (!device_.shared()) return;
    for (TextureImpl*& texture : textures_) {
      if (texture) texture->Release();
      texture = nullptr;
    }
    for (Stream& stream : streams_) {
      if (stream.buffer) stream.buffer->Release();
      stream = Stream{};
    }
    // Release is always followed by clearing the pointer, so a second call does not release again.
    if (indices_) indices_->Release();
    indices_ = nullptr;
    UnbindVersion();
    device_.ClearBindings();
  }

  D3DDISPLAYMODE DisplayMode() const {
    // Windowed devices report the desktop mode; full-screen ones report the size, refresh rate and
    // format from the parameters.
    if (parameters_.Windowed) return adapter_.desktop;
    return D3DDISPLAYMODE{parameters_.BackBufferWidth, parameters_.BackBufferHeight,
                          parameters_.FullScreen_RefreshRateInHz, parameters_.BackBufferFormat};
  }

  HRESULT MakeBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, typename V::Surface** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // Only mono back buffers with an index below the back-buffer count exist; for example 640 by
    // 480 in a 4-byte format gives a size of 1228800 bytes.
    if (index >= parameters_.BackBufferCount || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
    const UINT size = parameters_.BackBufferWidth * parameters_.BackBufferHeight *
                      static_cast<UINT>(gl::BytesPerPixel(SurfaceFormatOf(parameters_.BackBufferFormat)));
    *surface = new typename V::SurfaceImpl(
        device_.shared(), V::SurfaceDescOf(parameters_.BackBufferFormat, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                                           parameters_.BackBufferWidth, parameters_.BackBufferHeight, size));
    return D3D_OK;
  }

  HRESULT MakeTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                      typename V::Texture** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // Recorded before the injected failure and validation, so refused calls are logged too.
    detail::Record(Call::CreateTexture, width, height, format);
    HRESULT injected;
    if (detail::TakeFailure(Call::CreateTexture, &injected)) return injected;
    gl::SurfaceFormat surfaceFormat = SurfaceFormatOf(format);
    // Each side must be between 1 and 4096, the format must map to a GL surface format and the
    // pool must be one the version knows; levels is passed on unchecked.
    if (width == 0 || height == 0 || width > 4096 || height > 4096 || surfaceFormat == gl::SurfaceFormat::Unknown ||
        pool > V::kLastPool)
      return D3DERR_INVALIDCALL;
    auto made = std::make_unique<gl::Texture>(gl(), static_cast<int>(width), static_cast<int>(height),
                                              static_cast<int>(levels), surfaceFormat);
    // A GL texture that could not be made is reported as out of video memory.
    if (!made->valid()) return D3DERR_OUTOFVIDEOMEMORY;
    *texture = new TextureImpl(device_.shared(), std::move(made), usage, format, pool);
    return D3D_OK;
  }

  HRESULT MakeVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, typename V::VertexBuffer** buffer) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    detail::Record(Call::CreateVertexBuffer, length, fvf, usage);
    HRESULT injected;
    if (detail::TakeFailure(Call::CreateVertexBuffer, &injected)) return injected;
    // Lengths run from 1 byte to 256 << 20 = 268435456 bytes.
    if (length == 0 || length > (256u << 20) || pool > V::kLastPool) return D3DERR_INVALIDCALL;
    auto made = std::make_unique<gl::Buffer>(gl(), length, gl::Buffer::Kind::Vertex);
    if (!made->valid()) return D3DERR_OUTOFVIDEOMEMORY;
    *buffer = new VertexBufferImpl(
        device_.shared(), std::move(made),
        D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf});
    return D3D_OK;
  }

  HRESULT MakeIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          typename V::IndexBuffer** buffer) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    detail::Record(Call::CreateIndexBuffer, length, format);
    HRESULT injected;
    if (detail::TakeFailure(Call::CreateIndexBuffer, &injected)) return injected;
    // Only 16-bit and 32-bit index formats are accepted; the format picks the GL index kind below.
    if (length == 0 || length > (256u << 20) || pool > V::kLastPool ||
        (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
      return D3DERR_INVALIDCALL;
    auto made = std::make_unique<gl::Buffer>(
        gl(), length, format == D3DFMT_INDEX16 ? gl::Buffer::Kind::Index16 : gl::Buffer::Kind::Index32);
    if (!made->valid()) return D3DERR_OUTOFVIDEOMEMORY;
    *buffer = new IndexBufferImpl(device_.shared(), std::move(made),
                                  D3DINDEXBUFFER_DESC{format, D3DRTYPE_INDEXBUFFER, usage, pool, length});
    return D3D_OK;
  }

  HRESULT DrawIndexed(D3DPRIMITIVETYPE type, INT baseVertex, UINT startIndex, UINT primitiveCount) {
    detail::Record(Call::DrawIndexedPrimitive, type, startIndex, primitiveCount);
    // The base vertex goes to the core but is not recorded; the start index is.
    return device_.DrawIndexed(type, baseVertex, startIndex, primitiveCount, Programmable());
  }

  HRESULT BindStream(UINT stream, typename V::VertexBuffer* buffer, UINT offset, UINT stride) {
    detail::Record(Call::SetStreamSource, stream, offset, stride);
    if (stream >= static_cast<UINT>(gl::kMaxStreams)) return D3DERR_INVALIDCALL;
    auto* impl = static_cast<VertexBufferImpl*>(buffer);
    // Same rules as SetTexture: the buffer must come from this device, the new one is referenced
    // before the old one is released, and null unbinds the stream.
    if (impl && impl->core() != device_.shared()) return D3DERR_INVALIDCALL;
    if (impl) impl->AddRef();
    if (streams_[stream].buffer) streams_[stream].buffer->Release();
    streams_[stream] = Stream{impl, offset, stride};
    gl().SetStream(static_cast<int>(stream), impl ? impl->gl() : nullptr, offset, stride);
    return D3D_OK;
  }

  // baseVertex is only recorded: each version keeps its own.
  HRESULT BindIndices(typename V::IndexBuffer* indices, UINT baseVertex) {
    detail::Record(Call::SetIndices, indices ? 1 : 0, baseVertex);
    auto* impl = static_cast<IndexBufferImpl*>(indices);
    // A buffer from another device is refused with the current binding unchanged; null unbinds.
    if (impl && impl->core() != device_.shared()) return D3DERR_INVALIDCALL;
    if (impl) impl->AddRef();
    if (indices_) indices_->Release();
    indices_ = impl;
    gl().SetIndices(impl ? impl->gl() : nullptr);
    return D3D_OK;
  }

  // What BindStream and BindIndices bound, with a reference for the caller;
  // baseVertex may be null where the version has none.
  HRESULT BoundStream(UINT stream, typename V::VertexBuffer** buffer, UINT* offset, UINT* stride) {
    // stride is required and offset optional; the buffer comes back with its own reference.
    if (!buffer || !stride || stream >= static_cast<UINT>(gl::kMaxStreams)) return D3DERR_INVALIDCALL;
    *buffer = streams_[stream].buffer;
    if (*buffer) (*buffer)->AddRef();
    if (offset) *offset = streams_[stream].offset;
    *stride = streams_[stream].stride;
    return D3D_OK;
  }
  HRESULT BoundIndices(typename V::IndexBuffer** indices) {
    if (!indices) return D3DERR_INVALIDCALL;
    *indices = indices_;
    if (indices_) indices_->AddRef();
    return D3D_OK;
  }

  // Sets the vertex layout an FVF code stands for (none for 0).
  void SendFvfLayout(DWORD fvf) {
    if (fvf == 0) {
      gl().SetVertexLayout(nullptr);
      return;
    }
    // One layout is built per FVF code and kept in the map, so later binds of the same code reuse
    // it and the pointer given to the core stays valid.
    std::unique_ptr<gl::VertexLayout>& layout = fvfLayouts_[fvf];
    if (!layout) layout = std::make_unique<gl::VertexLayout>(ElementsOfFvf(fvf));
    gl().SetVertexLayout(layout.get());
  }

  // Hooks for the version's device: its defaults after the shared ones, its own bindings during
  // UnbindAll, and whether a vertex program is bound for drawing.
  virtual void VersionDefaults() {}
  virtual void UnbindVersion() {}
  virtual bool Programmable() const = 0;

  typename V::Direct3D* direct3D_;
  Shape adapter_;
  UINT adapterIndex_;
  D3DDEVTYPE type_;
  DWORD behavior_;
  // The last parameters that succeeded, with resolved back-buffer values and the device window
  // carried over across resets.
  Parameters parameters_ = {};
  DeviceCore device_;

 private:
  HRESULT ResolveParameters(Parameters* p, HWND focusWindow, SDL_Window** window, gl::BackBufferDesc* backBuffer) const {
    if (!p) return D3DERR_INVALIDCALL;
    // ResolvePresent may change the requested size, format and count; the results are written back
    // so the caller and parameters_ see what was actually made.
    PresentRequest request = V::RequestOf(*p);
    HRESULT result = ResolvePresent(adapter_, request, focusWindow, window, backBuffer);
    if (FAILED(result)) return result;
    p->BackBufferWidth = request.width;
    p->BackBufferHeight = request.height;
    p->BackBufferFormat = request.format;
    p->BackBufferCount = request.backBufferCount;
    return D3D_OK;
  }

  typename V::Viewport viewport_ = {};
  // Each slot holds a reference taken by SetTexture and dropped by UnbindAll or a later
  // SetTexture.
  TextureImpl* textures_[DeviceCore::kTextureSlots] = {};
  Stream streams_[gl::kMaxStreams];
  IndexBufferImpl* indices_ = nullptr;
  // Declared after the device core: destroyed first, while their GL context lives.
  std::unordered_map<DWORD, std::unique_ptr<gl::VertexLayout>> fvfLayouts_;
};

// The GL core behind a version's device interface, for the test surface.
template <class Impl, class Device>
gl::Device* CoreOfDevice(Device* device) {
  // The device must be an Impl made by this code, since the interface pointer is cast to it; null
  // gives a null core.
  return device ? &static_cast<Impl*>(device)->gl() : nullptr;
}

// A null core reads as 0.
inline DWORD ReadPixelOf(gl::Device* core, int x, int y) { return core ? core->ReadPixel(x, y) : 0; }

}  // namespace platform::d3d
