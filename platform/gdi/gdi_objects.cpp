/*
 * Keeps every live GDI object in a set keyed by pointer, and hands out handles that are those
 * pointers cast to handle types. Each public function here takes Lock() before calling the
 * helpers, and the helpers take no lock themselves, so a caller must hold it. A handle is looked
 * up before it is used, so a stale or unknown handle fails instead of being dereferenced.
 */
#include "platform/gdi/gdi_objects.h"

#include <cstring>
#include <unordered_set>

namespace platform::gdi {
namespace {

std::unordered_set<Object*>& Registry() {
  static std::unordered_set<Object*> registry;
  return registry;
}

}  // namespace

std::mutex& Lock() {
  static std::mutex mutex;
  return mutex;
}

void Register(Object* object) { Registry().insert(object); }

// A kind of -1 accepts any object, and a handle of the wrong kind is treated as unknown.
Object* Find(const void* handle, int kind) {
  auto it = Registry().find(static_cast<Object*>(const_cast<void*>(handle)));
  if (it == Registry().end()) return nullptr;
  if (kind >= 0 && (*it)->kind != kind) return nullptr;
  return *it;
}

// The object is erased from the set before it is deleted, so the set never holds a freed pointer.
void Destroy(Object* object) {
  Registry().erase(object);
  delete object;
}

// Scans every registered object, so its cost grows with the number of live objects.
bool IsSelected(const Object* object) {
  for (Object* o : Registry()) {
    if (o->kind == Object::kContext && static_cast<Context*>(o)->selectedFont == object) return true;
  }
  return false;
}

int LiveCount() {
  int n = 0;
  for (Object* o : Registry())
    if (!o->stock) ++n;
  return n;
}

}  // namespace platform::gdi

using namespace platform::gdi;

int GetObjectA(HANDLE handle, int size, LPVOID out) {
  std::lock_guard<std::mutex> lock(Lock());
  Object* object = Find(handle, -1);
  if (!object) return 0;
  if (object->kind == Object::kBitmap) {
    auto* bitmap = static_cast<Bitmap*>(object);
    // With a null `out`, the size needed is returned whatever `size` is.
    if (!out) return static_cast<int>(sizeof(BITMAP));
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = bitmap->width;
    bm.bmHeight = bitmap->height;
    bm.bmWidthBytes = bitmap->rowBytes;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = 24;
    // Points into the bitmap's own storage, so it stays valid only until the bitmap is deleted.
    bm.bmBits = bitmap->bits.data();
    std::memcpy(out, &bm, sizeof bm);
    return static_cast<int>(sizeof bm);
  }
  if (object->kind == Object::kFont) {
    if (!out) return static_cast<int>(sizeof(LOGFONTA));
    if (size < static_cast<int>(sizeof(LOGFONTA))) return 0;
    std::memcpy(out, &static_cast<Font*>(object)->logFont, sizeof(LOGFONTA));
    return static_cast<int>(sizeof(LOGFONTA));
  }
  return 0;
}

BOOL DeleteObject(HGDIOBJ handle) {
  std::lock_guard<std::mutex> lock(Lock());
  Object* object = Find(handle, -1);
  // Contexts can only be freed through DeleteDC.
  if (!object || object->kind == Object::kContext) return FALSE;
  // Stock objects report success but stay registered.
  if (object->stock) return TRUE;
  // Deleting what a context still holds would leave the context dangling.
  if (IsSelected(object)) return FALSE;
  Destroy(object);
  return TRUE;
}

HDC CreateCompatibleDC(HDC) {
  std::lock_guard<std::mutex> lock(Lock());
  auto* context = new Context;
  context->selectedFont = StockFont();
  Register(context);
  return reinterpret_cast<HDC>(static_cast<Object*>(context));
}

BOOL DeleteDC(HDC dc) {
  std::lock_guard<std::mutex> lock(Lock());
  Object* object = Find(dc, Object::kContext);
  if (!object) return FALSE;
  Destroy(object);
  return TRUE;
}

// Only fonts can be selected; any other handle returns null and leaves the context as it was.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
  std::lock_guard<std::mutex> lock(Lock());
  auto* context = static_cast<Context*>(Find(dc, Object::kContext));
  Object* object = Find(handle, Object::kFont);
  if (!context || !object) return nullptr;
  Object* previous = context->selectedFont;
  context->selectedFont = object;
  return static_cast<HGDIOBJ>(previous);
}

namespace platform {

// Takes the lock itself because LiveCount does not.
int LiveGdiObjects() {
  std::lock_guard<std::mutex> lock(gdi::Lock());
  return gdi::LiveCount();
}

}  // namespace platform
