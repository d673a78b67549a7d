// The plane effects of set 20: 2001 to 2006, 2008, 2009, 2011 and 2012.
#include "virelquand/effect/set20/effect_set20.h"

namespace vq3 {

// Additive blend. Lifetime stays 0 until Create copies the life argument into it, as in the other
// constructors here whose lifetime is not fixed.
CEffect2001::CEffect2001() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect2001::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  // Tilted 90 about x so it lies on the ground, scaled by size, and showing the sheet's upper-left
  // quarter (u and v 0 to 0.5).
  mark_ = MakePlane("mark",
                    FlatQuad(kSet20Sheet, 90, 0, 0).Scale(static_cast<float>(size)).Uv(0, 0, 0.5f, 0.5f));
  return Created();
}

HRESULT CEffect2001::Draw() {
  // Alpha changes only on frames where Edges yields a value; on other frames the plane keeps the
  // alpha set earlier.
  if (auto a = Edges(Time(), 0.2f, 5.0f, 0.8f, 5.0f)) mark_->SetAlpha(*a);
  // Spins 3 degrees a frame, so it has turned 180 by frame 60.
  mark_->SetAngle(3.0f * frame);
  return DrawOrder(*this).ZTest(1).Render(mark_).Result();
}

CEffect2002::CEffect2002() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect2002::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  // Faces the camera and shows the sheet's lower-left quarter (u 0 to 0.5, v 0.5 to 1).
  ring_ = MakePlane("ring", Billboard(kSet20Sheet).Uv(0, 0.5f, 0.5f, 1));
  return Created();
}

HRESULT CEffect2002::Draw() {
  DrawOrder draw(*this);
  // Copies start ten frames apart and each runs 20 frames, so the 0.05 step below takes d from 0
  // to 1 over one copy's run.
  const Stagger rings{CopyCount(lifetime, 20, 10), 10, 20};
  ForEachCopyStep(rings, frame, 0.05f, [&](long long i, float d) {
    ring_->SetAlpha(Tri(d));
    // Contracting: d 0 gives 2.5 x size and d 1 gives 0.5 x size.
    ring_->SetScale((1.25f - d) * size_ * 2.0f);
    // Each copy is turned 80 degrees from the one before, so the rings do not line up.
    ring_->SetAngle(80.0f * static_cast<float>(i));
    draw.Render(ring_);
  });
  return draw.Result();
}

CEffect2003::CEffect2003() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect2003::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  BeginRequired(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  // A uses the sheet's lower-right quarter, and B the same lower-left quarter as the ring of 2002.
  a_ = MakePlane("A", Billboard(kSet20Sheet).Uv(0.5f, 0.5f, 1, 1));
  b_ = MakePlane("B", Billboard(kSet20Sheet).Uv(0, 0.5f, 0.5f, 1));
  return Created();
}

HRESULT CEffect2003::Draw() {
  const float p = Time();
  // Both glows share one alpha, which changes only when FallEdge yields a value.
  if (auto a = FallEdge(p, 0.5f, 2.0f)) {
    a_->SetAlpha(*a);
    b_->SetAlpha(*a);
  }
  // A grows from 0.2 to 1.2 x size and B from 0 to 2 x size, so B outgrows A after p = 0.2. A is
  // rendered first.
  a_->SetScale((p + 0.2f) * size_);
  DrawOrder draw(*this);
  draw.Render(a_);
  b_->SetScale(2.0f * p * size_);
  return draw.Render(b_).Result();
}

CTiltedDisc::CTiltedDisc() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CTiltedDisc::MakeDisc(const float* turn, int life, int size) {
  lifetime = life;
  // Kept in turn_ as well as given to the quad, because Draw reapplies it every frame.
  turn_ = PointOrOrigin(turn);
  disc_ = MakePlane("disc", FlatQuad(kSet20Sheet, turn_).Scale(static_cast<float>(size)).Uv(0, 0, 0.5f, 0.5f));
  return Created();
}

HRESULT CTiltedDisc::Draw() {
  // Only 2004 sets followed_, so the disc of 2005 stays at the point where it was made.
  if (followed_.Pointer()) SetPosition(disc_, followed_.Read());
  if (auto a = Edges(Time(), 0.2f, 5.0f, 0.8f, 5.0f)) disc_->SetAlpha(*a);
  // The spin replaces whatever z vector2 gave, so Turn() reports the spun z once drawing starts.
  if (spins_) turn_.z = 3.0f * frame;
  SetRotation(disc_, turn_);
  return DrawOrder(*this).ZTest(1).Render(disc_).Result();
}

HRESULT CEffect2004::Create(CManageD3D* environment, int ownerKey, const float* followed, const float* turn, int life,
                            int size) {
  Begin(environment, ownerKey, followed);
  // Stored so that Draw rereads the point every frame; Begin gets it only as the starting place.
  followed_ = FollowedPoint(followed);
  spins_ = true;
  return MakeDisc(turn, life, size);
}

HRESULT CEffect2005::Create(CManageD3D* environment, int ownerKey, const float* at, const float* turn, int life,
                            int size) {
  Begin(environment, ownerKey, at);
  return MakeDisc(turn, life, size);
}

CEffect2006::CEffect2006() {
  lifetime = 20;
  blendMode = BLEND_ADD;
}

HRESULT CEffect2006::Create(CManageD3D* environment, int ownerKey, int random, int side) {
  Begin(environment, ownerKey, nullptr);
  // The two sides start 180 degrees apart.
  const float turn = side != 0 ? 45.0f : 225.0f;
  float x = 400, y = 300, width = 640, height = 480;
  // Random values: the angle is turn plus 0 to 359, the centre x is 300 to 499 and y is 225 to
  // 374, the width is 320 to 639 and the height 400 to 559. Otherwise the burst is centred at 400,
  // 300 at 640 x 480.
  if (random != 0) {
    startAngle_ = static_cast<float>(RandMod(360)) + turn;
    y = static_cast<float>(RandMod(150) + 225);
    x = static_cast<float>(RandMod(200) + 300);
    height = static_cast<float>(RandMod(160) + 400);
    width = static_cast<float>(RandMod(320) + 320);
  } else {
    startAngle_ = turn;
  }
  burst_ = MakePlane("burst", ScreenPicture("obj/tex_eff182.bmt").At(x, y, 0).Size(width, height));
  return Created();
}

HRESULT CEffect2006::Draw() {
  // c runs from 0 to 1 over the 20 frames, so the burst turns back 90 degrees and grows from 0.75
  // to 1.75.
  const float c = 0.05f * static_cast<float>(frame);
  burst_->SetAngle(startAngle_ - 90.0f * c);
  burst_->SetScale(c + 0.75f);
  DrawOrder draw(*this, DrawOrder::kIgnoreFailures);
  // One picture, or one fading into the next.
  auto show = [&](int column, int row, float alpha) {
    // One plane is drawn up to twice a frame, so its cell and alpha must be set before each
    // Render.
    SetUv(burst_, QuarterCell(column, row));
    burst_->SetAlpha(alpha);
    draw.Render(burst_);
  };
  const float f = static_cast<float>(frame);
  // Frames 0 and 20 draw nothing. Frames 1 to 3 fade the first picture in at 0.25 a frame. Each
  // later block of four holds one picture at full while the next rises 0, 0.25, 0.5, 0.75, and
  // frames 16 to 19 fade the last picture from 1 to 0.25.
  if (frame >= 1 && frame <= 3) {
    show(0, 0, 0.25f * f);
  } else if (frame >= 4 && frame <= 7) {
    show(0, 0, 1.0f);
    show(1, 0, (f - 4.0f) * 0.25f);
  } else if (frame >= 8 && frame <= 11) {
    show(1, 0, 1.0f);
    show(0, 1, (f - 8.0f) * 0.25f);
  } else if (frame >= 12 && frame <= 15) {
    show(0, 1, 1.0f);
    show(1, 1, (f - 12.0f) * 0.25f);
  } else if (frame >= 16 && frame <= 19) {
    show(1, 1, 1.0f - (f - 16.0f) * 0.25f);
  }
  return draw.Result();
}

CEffect2008::CEffect2008() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect2008::Create(CManageD3D* environment, int ownerKey, const float* followed, int life, int size) {
  Begin(environment, ownerKey, followed);
  followed_ = FollowedPoint(followed);
  lifetime = life;
  // Width and height factors of 0.5 to 0.99 and an angle of 0 to 359 are drawn once and stay fixed
  // for the life.
  const float height = static_cast<float>(RandMod(50)) * 0.01f + 0.5f;
  const float width = static_cast<float>(RandMod(50)) * 0.01f + 0.5f;
  const float angle = static_cast<float>(RandMod(360));
  spark_ = MakePlane("spark",
                     Billboard(kSet20Sheet).Scale(static_cast<float>(size)).Size(width, height).Angle(angle));
  return Created();
}

HRESULT CEffect2008::Draw() {
  const float p = Time();
  SetPosition(spark_, followed_.Read());
  // Four cells of the sheet's upper-right quarter, each lasting a quarter of the life: the top row
  // left then right, then the bottom row.
  if (p <= 0.25f)
    SetUv(spark_, {0.5f, 0.0f, 0.75f, 0.25f});
  else if (p <= 0.5f)
    SetUv(spark_, {0.75f, 0.0f, 1.0f, 0.25f});
  else if (p <= 0.75f)
    SetUv(spark_, {0.5f, 0.25f, 0.75f, 0.5f});
  else
    SetUv(spark_, {0.75f, 0.25f, 1.0f, 0.5f});
  // Alpha rises to 1 at half life, then falls to 0; it is 0.5 at both p = 0.25 and p = 0.75.
  spark_->SetAlpha(p <= 0.5f ? 2.0f * p : 2.0f * (1.0f - p));
  return DrawOrder(*this).Render(spark_).Result();
}

CEffect2009::CEffect2009() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect2009::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size, int side) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  side_ = side;
  // Any side other than 0 keeps the unturned beam, not only side 1.
  PlaneDesc beam = Billboard("obj/tex_eff184.bmt");
  // Turned half round, the beam grows to the left.
  if (side == 0) beam.Angle(180);
  beam_ = MakePlane("beam", beam);
  return Created();
}

HRESULT CEffect2009::Draw() {
  const float p = Time();
  // A new factor of 1.00 to 1.09 each frame makes the thickness flicker.
  const float j = static_cast<float>(RandMod(10)) * 0.01f + 1.0f;
  // Thickness h holds at size x j until p = 0.8, then 5 x (1 - p) brings it to 0 at the end. At p
  // = 0.8 both forms give size x j.
  const float h = p > 0.8f ? size_ * j * 5.0f * (1.0f - p) : size_ * j;
  // Length v grows by 30 x size per unit of p and reaches 7.5 x size at p = 0.25, then holds.
  const float v = p < 0.25f ? size_ * 30.0f * p : size_ * 7.5f;
  SetExtent(beam_, 0.0f, h, v, h);
  return DrawOrder(*this).Render(beam_).Result();
}

CEffect2011::CEffect2011() {
  lifetime = 40;
  blendMode = BLEND_ALPHA;
}

HRESULT CEffect2011::Create(CManageD3D* environment) {
  // Key 0 and no point: the curtain is placed in screen coordinates only.
  Begin(environment, 0, nullptr);
  curtain_ = MakePlane("curtain", ScreenPicture("obj/tex_eff185.bmt").Size(800, 800));
  return Created();
}

HRESULT CEffect2011::Draw() {
  const float p = Time();
  // The centre falls from y 200 to y 400 over the 40 frames, at x 400.
  SetPosition(curtain_, 400.0f, 200.0f * (p + 1.0f), 0.0f);
  if (auto a = RiseUpTo(p, 0.2f, 5.0f)) curtain_->SetAlpha(*a);
  DrawOrder draw(*this);
  draw.Render(curtain_);
  return draw.PartResult();
}

CEffect2012::CEffect2012() {
  lifetime = 0;
  blendMode = BLEND_ADD;
}

HRESULT CEffect2012::Create(CManageD3D* environment, int ownerKey, const float* at, int life, int size) {
  Begin(environment, ownerKey, at);
  lifetime = life;
  size_ = static_cast<float>(size);
  streak_ = MakePlane("streak", Billboard("obj/tex_eff184.bmt"));
  return Created();
}

HRESULT CEffect2012::Draw() {
  const float p = Time();
  // Width stays 300. Height rises to 0.25 x size at p = 0.25, then follows size x (1 - p), which
  // is 0.75 x size just after and 0 at the end.
  SetSize(streak_, 300.0f, p <= 0.25f ? size_ * p : size_ * (1.0f - p));
  return DrawOrder(*this).Render(streak_).Result();
}

}  // namespace vq3
