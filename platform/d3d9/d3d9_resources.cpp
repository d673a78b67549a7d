/*
 * Implements the version-9 resource objects. Textures and buffers hand out pointers into their GL
 * objects' memory when locked, and upload the changed area when unlocked; surfaces only carry a
 * description. Each object adds itself to the shared core's defaultPoolObjects count for as long
 * as it lives in the default pool. The child and buffer templates are instantiated here for each
 * interface.
 */
#include <algorithm>

#include "platform/d3d9/d3d9_device.h"
#include "platform/win/windef.h"

namespace platform::d3d9 {

template <class Interface>
HRESULT DeviceChild<Interface>::GetDevice(IDirect3DDevice9** device) {
  if (!device) return D3DERR_INVALIDCALL;
  *device = core_->owner;
  // A core with no owner gives an invalid call. Otherwise the device is returned with an extra
  // reference that the caller must release.
  if (!*device) return D3DERR_INVALIDCALL;
  (*device)->AddRef();
  return D3D_OK;
}

template class DeviceChild<IDirect3DTexture9>;
template class DeviceChild<IDirect3DVertexBuffer9>;
template class DeviceChild<IDirect3DIndexBuffer9>;
template class DeviceChild<IDirect3DSurface9>;
template class DeviceChild<IDirect3DVertexDeclaration9>;
template class DeviceChild<IDirect3DVertexShader9>;

// locks_ gets one entry per mip level, so a level index is valid exactly when it is below
// locks_.size().
TextureImpl::TextureImpl(std::shared_ptr<SharedCore> core, std::unique_ptr<gl::Texture> texture, DWORD usage,
                         D3DFORMAT format, D3DPOOL pool)
    : DeviceChild(std::move(core)), texture_(std::move(texture)), usage_(usage), format_(format), pool_(pool),
      locks_(texture_->levels()) {
  // The constructor and destructor pair up, so the count in the shared core matches the live
  // default-pool textures.
  if (pool_ == D3DPOOL_DEFAULT) ++core_->defaultPoolObjects;
}

TextureImpl::~TextureImpl() {
  if (pool_ == D3DPOOL_DEFAULT) --core_->defaultPoolObjects;
}

HRESULT TextureImpl::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (!desc || level >= locks_.size()) return D3DERR_INVALIDCALL;
  *desc = D3DSURFACE_DESC{format_, D3DRTYPE_SURFACE, usage_, pool_, D3DMULTISAMPLE_NONE, 0,
                          static_cast<UINT>(texture_->width(level)), static_cast<UINT>(texture_->height(level))};
  return D3D_OK;
}

HRESULT TextureImpl::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  // Each level can hold one lock at a time: locking a level that is already locked fails until it
  // is unlocked.
  if (!locked || level >= locks_.size() || locks_[level].locked) return D3DERR_INVALIDCALL;
  // Textures in the default pool live in video memory only, unless they are dynamic.
  if (pool_ == D3DPOOL_DEFAULT && !(usage_ & D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
  int width = texture_->width(level), height = texture_->height(level);
  gl::Rect area{0, 0, width, height};
  if (rect) {
    // The rectangle must be non-empty and lie inside the level. Right and bottom are exclusive, so
    // a 64-wide level accepts right up to 64.
    if (rect->left < 0 || rect->top < 0 || rect->right > width || rect->bottom > height || rect->left >= rect->right ||
        rect->top >= rect->bottom)
      return D3DERR_INVALIDCALL;
    area = gl::Rect{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
  }
  int pitch = texture_->pitch(level);
  locked->Pitch = pitch;
  // pBits points at the rectangle's top-left byte. For example, at x 4, y 2 with pitch 256 and 4
  // bytes per pixel, it is data + 2·256 + 4·4 = data + 528.
  locked->pBits = texture_->data(level) + static_cast<size_t>(area.y) * pitch +
                  static_cast<size_t>(area.x) * gl::BytesPerPixel(texture_->format());
  // The area is kept so that unlock uploads only that region, and a read-only lock is marked so
  // that unlock can skip the upload.
  locks_[level] = Lock{true, (flags & D3DLOCK_READONLY) != 0, area};
  return D3D_OK;
}

HRESULT TextureImpl::UnlockRect(UINT level) {
  if (level >= locks_.size() || !locks_[level].locked) return D3DERR_INVALIDCALL;
  Lock lock = locks_[level];
  locks_[level] = Lock{};
  // Only a writable lock sends its rectangle back to GL.
  if (!lock.readOnly) texture_->Upload(static_cast<int>(level), &lock.rect);
  return D3D_OK;
}

template <class Interface, class Desc>
BufferImpl<Interface, Desc>::BufferImpl(std::shared_ptr<SharedCore> core, std::unique_ptr<gl::Buffer> buffer,
                                        const Desc& desc)
    : DeviceChild<Interface>(std::move(core)), buffer_(std::move(buffer)), desc_(desc) {
  if (desc_.Pool == D3DPOOL_DEFAULT) ++this->core_->defaultPoolObjects;
}

template <class Interface, class Desc>
BufferImpl<Interface, Desc>::~BufferImpl() {
  if (desc_.Pool == D3DPOOL_DEFAULT) --this->core_->defaultPoolObjects;
}

template <class Interface, class Desc>
HRESULT BufferImpl<Interface, Desc>::Lock(UINT offset, UINT size, void** data, DWORD flags) {
  if (!data) return D3DERR_INVALIDCALL;
  UINT length = buffer_->size();
  // Checking size > length - offset rules out the overflow that offset + size could hit. An offset
  // equal to the length passes only with size 0.
  if (offset > length || (size != 0 && size > length - offset)) return D3DERR_INVALIDCALL;
  // Size 0 means "through the end": offset 16 in a 64-byte buffer locks 48 bytes.
  if (size == 0) size = length - offset;
  *data = buffer_->data() + offset;
  if (!(flags & D3DLOCK_READONLY)) {
    // Writable locks widen a single dirty range that covers them all: locking 16..48 and then
    // 32..96 leaves 16..96. An empty range, where begin equals end, starts fresh.
    if (dirtyBegin_ == dirtyEnd_) {
      dirtyBegin_ = offset;
      dirtyEnd_ = offset + size;
    } else {
      dirtyBegin_ = std::min(dirtyBegin_, offset);
      dirtyEnd_ = std::max(dirtyEnd_, offset + size);
    }
  }
  // Locks nest, and nothing is uploaded until Unlock has been called the same number of times.
  ++lockCount_;
  return D3D_OK;
}

template <class Interface, class Desc>
HRESULT BufferImpl<Interface, Desc>::Unlock() {
  if (lockCount_ == 0) return D3DERR_INVALIDCALL;
  // The dirty range goes to GL once, when the last lock ends, and is then reset to empty.
  // Read-only locks alone leave it empty, so nothing is uploaded.
  if (--lockCount_ == 0 && dirtyEnd_ > dirtyBegin_) {
    buffer_->Upload(dirtyBegin_, dirtyEnd_ - dirtyBegin_);
    dirtyBegin_ = dirtyEnd_ = 0;
  }
  return D3D_OK;
}

template <class Interface, class Desc>
HRESULT BufferImpl<Interface, Desc>::GetDesc(Desc* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = desc_;
  return D3D_OK;
}

template class BufferImpl<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
template class BufferImpl<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

SurfaceImpl::SurfaceImpl(std::shared_ptr<SharedCore> core, const D3DSURFACE_DESC& desc)
    : DeviceChild(std::move(core)), desc_(desc) {
  // A surface counts as a default-pool object whatever pool its description names.
  ++core_->defaultPoolObjects;
}

SurfaceImpl::~SurfaceImpl() { --core_->defaultPoolObjects; }

HRESULT SurfaceImpl::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = desc_;
  return D3D_OK;
}

// Destroying the shader object also destroys the vertex program it owns.
ShaderImpl::~ShaderImpl() = default;

}  // namespace platform::d3d9
