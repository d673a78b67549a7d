#pragma once
// The texture store: every texture of the game is loaded once by file name,
// handed out as a number 1 to 999 with a reference count, converted to the
// device's colour depth, and bound to texture stage 0 or 1.
#include "platform/d3d9/d3d9.h"

struct TextureSlot {
  IDirect3DTexture9* texture;
  char fileName[100];
  int referenceCount;
  DWORD size;  // bytes: depth x width x height / 8
  float width;
  float height;
};

class CManageTexture {
 public:
  static constexpr int kSlotCount = 1000;
  static constexpr DWORD kHighestSlot = 999;

  CManageTexture();
  ~CManageTexture();
  CManageTexture(const CManageTexture&) = delete;
  CManageTexture& operator=(const CManageTexture&) = delete;

  HRESULT Create(IDirect3DDevice9* device, int colourDepth, DWORD colourKey, DWORD transparentValue);
  // The number of the texture of that name, loaded when needed; *number is 0
  // on failure.
  HRESULT GetTexture(int* number, const char* fileName);
  HRESULT ReleaseTexture(int number);
  // Binds a texture (0: none; -1: leave the stage alone on ReSet) to stage 0 or 1.
  HRESULT SetTexture(int number, DWORD stage);
  // Binds the recorded textures again after a device reset.
  HRESULT ReSet();
  // Looks a loaded name up without counting a reference.
  HRESULT Find(int* number, const char* fileName);

  // The options mode's half-size switch: BMT textures loaded afterwards are halved.
  void SetHalfSize(int on) {
    halfSizeSetting = on ? 1 : 0;
    halfSizeFlag = halfSizeSetting;
  }
  DWORD HalfSize() const { return halfSizeFlag; }

  const TextureSlot& Slot(int number) const { return slots[number]; }
  DWORD HighestSlot() const { return highestSlot; }
  int CurrentTexture(DWORD stage) const { return stage == 0 ? currentTexture0 : currentTexture1; }
  int ColourDepth() const { return colourDepth; }
  DWORD TransparentValue() const { return transparentValue; }
  int TotalBytes() const { return totalBytes; }
  int LargestTotal() const { return largestTotal; }

 private:
  HRESULT LoadBMT(DWORD slot, const char* fileName);
  HRESULT LoadBMA(DWORD slot, const char* fileName);
  HRESULT LoadBMP(DWORD slot, const char* fileName);
  // Creates a one-level managed texture of the colour depth and locks level 0.
  HRESULT CreateLocked(DWORD width, DWORD height, IDirect3DTexture9** texture, D3DLOCKED_RECT* locked);
  // Unlocks a filled texture and keeps it in the slot with its size.
  void FillSlot(DWORD slot, IDirect3DTexture9* texture, DWORD width, DWORD height);
  // Empties a slot and takes its size off the total.
  void FreeSlot(DWORD slot);

  IDirect3DDevice9* device;
  DWORD highestSlot;
  int currentTexture0;
  int currentTexture1;
  int colourDepth;
  DWORD colourKey;
  DWORD transparentValue;
  TextureSlot slots[kSlotCount];
  int totalBytes;
  int largestTotal;
  DWORD halfSizeSetting;
  DWORD halfSizeFlag;
};
