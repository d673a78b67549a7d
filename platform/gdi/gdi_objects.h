#pragma once
// The objects behind the GDI handles (internal to platform/gdi). Every live
// object is registered, so that a stale or foreign handle is refused instead
// of being followed.
#include <mutex>
#include <vector>

#include "platform/gdi/gdi.h"

namespace platform::gdi {

struct Object {
  enum Kind { kBitmap, kFont, kContext };
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;  // never deleted
};

struct Bitmap : Object {
  Bitmap() : Object(kBitmap) {}
  LONG width = 0;
  LONG height = 0;
  LONG rowBytes = 0;
  std::vector<BYTE> bits;  // bottom-up rows of rowBytes
};

struct FontFace;  // FreeType state, glyph.cpp

struct Font : Object {
  Font() : Object(kFont) {}
  ~Font() override;
  LOGFONTA logFont{};
  FontFace* face = nullptr;
};

struct Context : Object {
  Context() : Object(kContext) {}
  Object* selectedFont = nullptr;
};

// The one lock of the GDI layer, held by every public call.
std::mutex& Lock();

// Registers a new object; the registry owns it from then on.
void Register(Object* object);
// The object behind a handle when it is live and of that kind (any kind when
// `kind` is negative), else null. Call with the lock held.
Object* Find(const void* handle, int kind);
// Unregisters and destroys. Call with the lock held.
void Destroy(Object* object);
// True when some context holds the object selected. Call with the lock held.
bool IsSelected(const Object* object);
int LiveCount();

// The font a fresh context holds (created on first use; never deleted).
Font* StockFont();

}  // namespace platform::gdi
