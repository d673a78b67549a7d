#pragma once
// One picture slot of the story mode (CNovelLayer): a screen quad showing a
// story picture "obj/tex_nv%04d.bmt" (or ".bma"), optionally cut by a mask
// picture (its alpha; wipes move the mask's rectangle) or painted over by an
// overlay picture where the overlay is opaque. Size, texture rectangles,
// position, angle, scale and colour move toward targets frame by frame; a
// shake adds an offset to the position. Values change on the plane only when
// they change in the layer.
#include "platform/d3d8/d3d8.h"
#include "virelquand/game/story/layers/layer_motion.h"

namespace vq3 {

class CD3DSquare;
class CManageD3D;

class CNovelLayer {
 public:
  CNovelLayer();
  ~CNovelLayer();
  CNovelLayer(const CNovelLayer&) = delete;
  CNovelLayer& operator=(const CNovelLayer&) = delete;

  void SetEnvironment(CManageD3D* environment) { this->environment = environment; }

  // A number above 0 shows that picture (".bmt" when the archives hold it,
  // else ".bma"); 0 or below an untextured quad. The layer stays invisible
  // (alpha 0) until a colour is given.
  HRESULT LoadPicture(int picture);
  // A number above 0 loads "obj/tex_nv%04d.bmt" as the mask; 0 removes it.
  HRESULT LoadMask(int picture);
  // A number above 0 loads that picture (".bmt", else ".bma") as the overlay; 0 removes it.
  HRESULT LoadOverlay(int picture);

  // frames 0 (or below): at once.
  HRESULT SetSizeTo(float width, float height, int frames);
  HRESULT SetPositionTo(float x, float y, float z, int frames);
  HRESULT SetAngleTo(float degrees, int frames);
  HRESULT SetScaleTo(float factor, int frames);
  HRESULT SetColourTo(float r, float g, float b, float a, int frames);
  HRESULT SetAlphaTo(float alpha, int frames);
  HRESULT SetUVTo(const LayerRect& rect, int frames);
  // Nothing without a mask, respectively an overlay.
  HRESULT SetMaskUVTo(const LayerRect& rect, int frames);
  HRESULT SetOverlayUVTo(const LayerRect& rect, int frames);
  // flag 0: the plane's extent at once (fractions of the half size); otherwise nothing.
  HRESULT SetExtent(float left, float top, float right, float bottom, int flag);
  HRESULT SetBlendMode(int mode);
  // While set and an overlay exists, the overlay rectangle follows the picture rectangle.
  void SetOverlayFollows(bool follows) { overlayFollows = follows; }
  HRESULT SetShake(int kind, float amplitudeX, float amplitudeY, int speed, int frames);
  // Frees the plane, the mask and the overlay; the animated values stay.
  HRESULT Clear();

  HRESULT Update();
  HRESULT Draw();

  bool InUse() const { return inUse; }
  const CD3DSquare* GetPlane() const { return plane; }
  int GetPictureTexture() const { return pictureTexture; }
  int GetMaskTexture() const { return maskTexture; }
  int GetOverlayTexture() const { return overlayTexture; }
  int GetBlendMode() const { return blendMode; }
  bool GetOverlayFollows() const { return overlayFollows; }
  float PictureWidth() const { return pictureSize[0]; }
  float PictureHeight() const { return pictureSize[1]; }
  float OverlayWidth() const { return overlaySize[0]; }
  float OverlayHeight() const { return overlaySize[1]; }
  const LayerMotion<2>& Size() const { return size; }
  const LayerMotion<4>& PictureRect() const { return pictureRect; }
  const LayerMotion<4>& MaskRect() const { return maskRect; }
  const LayerMotion<4>& OverlayRect() const { return overlayRect; }
  const LayerMotion<3>& Position() const { return position; }
  const LayerMotion<1>& Angle() const { return angle; }
  const LayerMotion<1>& Scale() const { return scale; }
  const LayerMotion<4>& Colour() const { return colour; }
  const LayerShake& Shake() const { return shake; }

 private:
  // The picture's name: ".bmt" when the archives hold it, else ".bma"
  // (`bmtOnly`: ".bmt" whatever the archives hold).
  static void PictureName(int picture, bool bmtOnly, char (&name)[32]);
  HRESULT ReleaseTexture(int& number);
  HRESULT LoadTexture(int picture, bool bmtOnly, int& number, float (&texels)[2]);
  // The overlay rectangle derived from the current picture rectangle, stored
  // and given to the plane's second coordinates.
  void FollowPicture();
  void PushPosition();
  HRESULT DrawWithOverlay();

  CManageD3D* environment = nullptr;
  bool inUse = false;
  CD3DSquare* plane = nullptr;
  int pictureTexture = 0;
  int maskTexture = 0;
  int overlayTexture = 0;
  float pictureSize[2] = {32.0f, 32.0f};
  float overlaySize[2] = {32.0f, 32.0f};
  LayerMotion<2> size;
  LayerMotion<4> pictureRect;
  LayerMotion<4> maskRect;
  LayerMotion<4> overlayRect;
  LayerMotion<3> position;
  LayerMotion<1> angle;
  LayerMotion<1> scale;
  LayerMotion<4> colour;
  int blendMode = 0;
  bool overlayFollows = false;
  LayerShake shake;
};

}  // namespace vq3
