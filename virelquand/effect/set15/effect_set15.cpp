/*
 * Builds and draws set 15: two solid meshes posed at a point, and pictures placed on the screen.
 * CScreenOverlay::MakeOverlay creates an 800 x 600 plane centred on the screen and stores the
 * side's sign. The overlay subclasses' Draw use that sign to steer how their texture rectangle
 * scrolls with the frame. In this file only CEffect1502 has an Update: each step it takes gravity
 * off its velocity and moves the position, and Draw then poses the mesh there. Each Draw sets
 * plane or mesh values, renders through a DrawOrder chain and returns its Result or PartResult.
 */
#include "virelquand/effect/set15/effect_set15.h"

#include "virelquand/engine/base/vector_helpers.h"

namespace vq3 {

namespace {

// The plane is placed at half of each of these, so its centre sits at the screen's centre.
constexpr float kScreenWidth = 800.0f;
constexpr float kScreenHeight = 600.0f;

}  // namespace

CEffect1501::CEffect1501() {
  lifetime = 0;
  blendMode = BLEND_NONE;
}

HRESULT CEffect1501::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  // The pose is the given rotation offset by -90 on x and z; for example, (0, 30, 0) becomes (-90,
  // 30, -90).
  const D3DXVECTOR3 turn = RequiredVector(rotation) + D3DXVECTOR3(-90.0f, 0.0f, -90.0f);
  // Position and pose are set only here, 8 below the point, because Draw changes nothing before
  // rendering.
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff081.nmd", VERTEXTYPE_V_T)
                               .At(position + D3DXVECTOR3(0.0f, -8.0f, 0.0f))
                               .Rotation(turn));
  return Created();
}

HRESULT CEffect1501::Draw() { return DrawOrder(*this).ZWrite(1).ZTest(1).Render(mesh_).Result(); }

CEffect1502::CEffect1502() {
  lifetime = 0;
  blendMode = BLEND_NONE;
}

HRESULT CEffect1502::Create(CManageD3D* environment, int ownerKey, const float* at, const float* rotation, int life,
                            int rise, const float* velocity) {
  BeginRequired(environment, ownerKey, at);
  rotation_ = RequiredVector(rotation);
  const D3DXVECTOR3 given = RequiredVector(velocity);
  // The vertical speed comes from rise and the horizontal parts from vector2; for example, rise 20
  // and velocity (1, 99, 2) give (1, 20, 2) before the turn.
  const D3DXVECTOR3 local(given.x, static_cast<float>(rise), given.z);
  RotateVector(&velocity_, &local, &rotation_);
  // The start offset is 7 up and -4 on z in local space, turned by the same rotation as the
  // velocity.
  const D3DXVECTOR3 hand(0.0f, 7.0f, -4.0f);
  D3DXVECTOR3 offset;
  RotateVector(&offset, &hand, &rotation_);
  position += offset;
  lifetime = life;
  mesh_ = MakeMesh("mesh", Mesh("obj/mod_eff081.nmd", VERTEXTYPE_V_T));
  return Created();
}

HRESULT CEffect1502::Update() {
  // Gravity comes off y before the move, and the step moves a sixtieth of the velocity; a y speed
  // of 20 becomes 16.67 and moves about 0.28 up.
  velocity_.y -= kGravity;
  position += velocity_ / 60.0f;
  return Step();
}

HRESULT CEffect1502::Draw() {
  SetPosition(mesh_, position);
  // The spin about x starts 45 degrees on and adds 11.5 a frame, so at frame 10 it is x + 160.
  SetRotation(mesh_, rotation_.x + 11.5f * static_cast<float>(frame) + 45.0f, rotation_.y, rotation_.z);
  return DrawOrder(*this).ZWrite(1).ZTest(1).Render(mesh_).Result();
}

CScreenOverlay::CScreenOverlay() {
  lifetime = 20;
  blendMode = BLEND_ALPHA;
}

HRESULT CScreenOverlay::MakeOverlay(CManageD3D* environment, int life, int side, const char* texture) {
  // Owner key 0 and no point.
  Begin(environment, 0, nullptr);
  lifetime = life;
  // Any nonzero side counts as side 1.
  sign_ = side != 0 ? 1.0f : -1.0f;
  overlay_ = MakePlane("overlay", ScreenPicture(texture)
                                      .Size(kScreenWidth, kScreenHeight)
                                      .At(kScreenWidth / 2.0f, kScreenHeight / 2.0f, 0.0f));
  return Created();
}

HRESULT CEffect1503::Create(CManageD3D* environment, int, int life, int side) {
  return MakeOverlay(environment, life, side, "obj/tex_eff083.bmt");
}

HRESULT CEffect1503::Draw() {
  // c gains 1/240 a frame, and u shifts by sign × 0.75c while v shifts by -c; at frame 120 on side
  // 1 the rectangle is (0.375, -0.5, 1.375, 0.5).
  const float c = static_cast<float>(frame) / 240.0f;
  const float d = sign_ * 0.75f * c;
  SetUv(overlay_, {d, -c, d + 1.0f, 1.0f - c});
  return DrawOrder(*this).ZTest(1).Render(overlay_).PartResult();
}

CEffect1504::CEffect1504() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect1504::Create(CManageD3D* environment, int ownerKey, int life, int side) {
  Begin(environment, ownerKey, nullptr);
  lifetime = life;
  // The size and both speeds are drawn fresh for each sprite, so sprites of one side still differ.
  size_ = static_cast<float>(RandMod(128) + 128);
  velocity_.y = static_cast<float>(RandMod(50)) * 0.1f + 8.0f;
  const float across = -8.0f - static_cast<float>(RandMod(50)) * 0.1f;
  // Side 1 starts on the right and flies left, side 0 the other way.
  velocity_.x = side != 0 ? across : -across;
  start_ = D3DXVECTOR3(side != 0 ? 600.0f : 200.0f, 150.0f, 0.0f);
  sprite_ = MakePlane("sprite", ScreenPicture("obj/tex_eff064.bmt").At(start_).Billboard(1));
  return Created();
}

HRESULT CEffect1504::Draw() {
  // The position is recomputed from the start on every draw, five frames ahead, so frame 0 already
  // sits at start + 5 × velocity.
  SetPosition(sprite_, start_ + velocity_ * static_cast<float>(frame + 5));
  float w = 1.0f;
  // Over frames 0 to 10, w ramps from 0 to 1 and sets both alpha and scale; after that, alpha
  // keeps its frame-10 value of 1.
  if (frame <= 10) {
    w = 0.1f * static_cast<float>(frame);
    sprite_->SetAlpha(w);
  }
  sprite_->SetScale(w * size_);
  return DrawOrder(*this).Render(sprite_).Result();
}

HRESULT CEffect1505::Create(CManageD3D* environment, int, int life, int repeat, int side) {
  // For example, repeat 20 gives 2, so the rectangle spans two texture lengths each way.
  repeat_ = 0.1f * static_cast<float>(repeat);
  return MakeOverlay(environment, life, side, "obj/tex_eff084.bmt");
}

HRESULT CEffect1505::Draw() {
  const float a = static_cast<float>(frame) / 90.0f;
  const float b = sign_ * 0.75f * a;
  // This is the same diagonal scroll as 1503, but at 1/90 a frame.
  SetUv(overlay_, {b, -a, b + repeat_, repeat_ - a});
  return DrawOrder(*this).Render(overlay_).Result();
}

HRESULT CEffect1506::Create(CManageD3D* environment, int, int life, int side) {
  MakeOverlay(environment, life, side, "obj/tex_eff082.bmt");
  // The overlay shows the texture below its first sixteenth; the bar uses that top strip.
  if (overlay_) SetUv(overlay_, {0.0f, 0.0625f, 1.0f, 1.0f});
  bar_ = MakePlane("bar", ScreenPicture("obj/tex_eff082.bmt")
                              .Size(1, 16)
                              .At(500, 300, 0)
                              .Colour(1, 0.75f, 0.5f, 1)
                              .Blend(BLEND_ADD)
                              .Uv(0, 0, 1, 0.0625f)
                              .Angle(side == 0 ? 180.0f : 0.0f));
  if (bar_) SetExtent(bar_, 0.0f, 1.0f, 1.0f, 1.0f);
  return Created();
}

HRESULT CEffect1506::Draw() {
  // One DrawOrder renders both planes, switching the blend before each: alpha for the overlay,
  // additive for the bar.
  DrawOrder draw(*this);
  draw.Blend(BLEND_ALPHA).Render(overlay_);
  // The bar's width is 300 × Time(), so at half of its life it is 150 wide.
  SetSize(bar_, 300.0f * Time(), 16.0f);
  return draw.Blend(BLEND_ADD).Render(bar_).Result();
}

}  // namespace vq3
