#pragma once
// The weather of a battle field: falling snow (601) and drifting sand dust
// (611, 612). Particle fields that never end (each step puts the frame
// counter back), following the field centre through the caller's pointer,
// and drawing all their particles from one managed vertex buffer with one
// triangle list; each step rebuilds the vertices in memory and writes them
// under one lock. A held field does not move on its next step. Particles
// start round the centre at Create and re-enter by the rules of each
// weather when they leave.
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/d3dx/d3dx_math.h"
#include "virelquand/effect/core/effect.h"
#include "virelquand/effect/kit/effect_inputs.h"

namespace vq3 {

class CParticleField : public CEffect {
 public:
  // Position and one texture coordinate pair, 20 bytes (VERTEXTYPE_LV_T).
  struct Vertex {
    float x, y, z, u, v;
  };
  static_assert(sizeof(Vertex) == 20);
  static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_TEX1;  // 0x102
  // More particles than a buffer can hold fail the Create (logged as a
  // buffer failure).
  static constexpr int kMaxCount = 1 << 16;

  ~CParticleField() override;
  // When moving: the particles move and the buffer is written; then the
  // moving flag follows the hold, the frame goes back to 0 and the life step
  // runs (it never reaches the lifetime of 10). A buffer that cannot be
  // written ends the weather (logged) rather than failing every step.
  HRESULT Update() override;
  HRESULT Draw() override;

  // What the tests read.
  int Count() const { return count_; }
  float Speed() const { return speed_; }
  const std::vector<D3DXVECTOR3>& Particles() const { return particles_; }
  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const float* Colour() const { return colour_; }
  int Moving() const { return moving_; }

  // The log lines of one weather.
  struct Texts {
    const char* bufferFailed;
    const char* textureFailed;
    const char* lockFailed;
  };

 protected:
  CParticleField(int verticesPerParticle, const Texts& texts);
  // Create's common part: the environment and key, the followed centre,
  // the speed (percent), the count (below 1: one), the buffer, the arrays;
  // then the class places its particles (Place) and the texture is loaded.
  HRESULT MakeField(CManageD3D* environment, int ownerKey, const float* centre, int speedPercent, int count,
                    const char* texture);
  // Each particle's start (Create's draws).
  virtual void Place(int i, const D3DXVECTOR3& centre) = 0;
  // One step of each particle and its vertices.
  virtual void Move(int i, const D3DXVECTOR3& centre) = 0;
  // The vertices of particle i from its position.
  virtual void Build(int i) = 0;
  Vertex& VertexOf(int i, int k) { return vertices_[static_cast<std::size_t>(i * perParticle_ + k)]; }

  FollowedPoint centre_;
  std::vector<D3DXVECTOR3> particles_;
  float speed_ = 0.0f;
  float colour_[4] = {1, 1, 1, 1};

 private:
  HRESULT Upload();

  const int perParticle_;
  const Texts texts_;
  IDirect3DVertexBuffer8* buffer_ = nullptr;
  std::vector<Vertex> vertices_;
  int count_ = 0;
  int moving_ = 1;
  bool broken_ = false;
};

// Snow: flakes of three crossed triangles falling and drifting towards +x,
// re-entering at height 120 when they reach the ground.
class CEffectSnow : public CParticleField {
 public:
  CEffectSnow();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* centre, const float* unused, int speedPercent,
                 int count);

 private:
  void Place(int i, const D3DXVECTOR3& centre) override;
  void Move(int i, const D3DXVECTOR3& centre) override;
  void Build(int i) override;
};

// Sand dust: flat tinted rectangles of random size blowing towards -x,
// re-entering 180 ahead of the centre with a new size when they trail 180
// behind it.
class CEffectSandDust : public CParticleField {
 public:
  CEffectSandDust();
  HRESULT Create(CManageD3D* environment, int ownerKey, const float* centre, const float* unused, int speedPercent,
                 int count, const float* colour);
  // Half width, height, half depth of particle i.
  const D3DXVECTOR3& SizeOf(int i) const { return sizes_[static_cast<std::size_t>(i)]; }

 private:
  void Place(int i, const D3DXVECTOR3& centre) override;
  void Move(int i, const D3DXVECTOR3& centre) override;
  void Build(int i) override;
  void DrawSize(int i);

  std::vector<D3DXVECTOR3> sizes_;
};

}  // namespace vq3
