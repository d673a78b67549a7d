/*
 * Builds and draws one quad in one of seven vertex layouts, either placed in the world through a
 * matrix or given directly in screen space. Create sets the geometry through the setters,
 * allocates a managed vertex buffer and a CPU copy of it, and fills both. After that, the setters
 * only raise cornersStale, verticesStale or matrixStale. Update then redoes the corners, the
 * packed vertices and the world matrix, in that order, so it must run after any setter and before
 * Render. Render binds the blend mode, texture, shader constants and buffer, then draws the four
 * corners as a triangle fan.
 */
#include "virelquand4/engine/d3d_square.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "virelquand4/engine/log.h"
#include "virelquand4/engine/manage_d3d.h"
#include "virelquand4/engine/manage_texture.h"
#include "virelquand4/engine/vector_helpers.h"

namespace {

// Each row gives a log name, the vertex stride in bytes, the FVF passed to CreateVertexBuffer, and
// which parts WriteVertices packs after the position.
struct VertexLayout {
  const char* name;
  UINT size;
  DWORD fvf;
  bool normal;
  int coordinateSets;
};

// Indexed by vertexType. Each stride equals the floats WriteVertices writes times four:
// VERTEXTYPE_V_T packs position 3, normal 3 and one coordinate set 2, so 8 floats or 32 bytes, and
// VERTEXTYPE_TLV_T2 packs 3 + 2 + 2, so 28 bytes.
constexpr VertexLayout kLayouts[] = {
    {"VERTEXTYPE_V", 24, 0x12, true, 0},     {"VERTEXTYPE_V_T", 32, 0x112, true, 1},
    {"VERTEXTYPE_LV", 12, 0x2, false, 0},    {"VERTEXTYPE_LV_T", 20, 0x102, false, 1},
    {"VERTEXTYPE_TLV", 12, 0x2, false, 0},   {"VERTEXTYPE_TLV_T", 20, 0x102, false, 1},
    {"VERTEXTYPE_TLV_T2", 28, 0x202, false, 2},
};
// Must equal the number of rows in kLayouts, since every type check compares against it.
constexpr int kTypeCount = 7;

// True exactly for the rows of kLayouts that have at least one coordinate set.
bool IsTextured(int type) { return type == 1 || type == 3 || type == 5 || type == 6; }

}  // namespace

// The half screen sizes start at 320 by 240 and are replaced from the environment in Create; the
// stale flags start clear because Create computes everything itself.
CD3DSquare::CD3DSquare()
    : halfScreenWidth(320.0f),
      halfScreenHeight(240.0f),
      vertexType(0),
      width(0.0f),
      height(0.0f),
      scale(1.0f),
      extentLeft(1.0f),
      extentTop(1.0f),
      extentRight(1.0f),
      extentBottom(1.0f),
      angle(0.0f),
      angleSin(0.0f),
      angleCos(1.0f),
      billboard(0),
      cornersStale(0),
      verticesStale(0),
      matrixStale(0),
      diffuse{1.0f, 1.0f, 1.0f, 1.0f},
      textureIndex(0),
      vertexBuffer(nullptr),
      vertexCopy(nullptr),
      corners(nullptr) {
  // The world matrix stays all zero until UpdateMatrix runs in Create; screen types never fill it.
  std::memset(&world, 0, sizeof world);
}

CD3DSquare::~CD3DSquare() {
  // The texture goes back to the manager first; the buffer and arrays may each still be null if
  // Create stopped early.
  ReleaseTextures();
  if (vertexBuffer) vertexBuffer->Release();
  delete[] vertexCopy;
  delete[] corners;
}

HRESULT CD3DSquare::Create(CManageD3D* env, int type, const float* size, const float* pos, const float* rot,
                           const float* colour, int blend, const char* textureName, int billboardFlag) {
  static const float kDefaultSize[2] = {1.0f, 1.0f};
  static const float kZero[3] = {0.0f, 0.0f, 0.0f};
  // vertexType must be set before the setters below, because SetPosition picks screen or world
  // behaviour through IsScreenType.
  environment = env;
  device = env->GetDevice();
  vertexType = type;
  halfScreenWidth = env->GetScreenWidth() * 0.5f;
  halfScreenHeight = env->GetScreenHeight() * 0.5f;

  // A null size, position or rotation falls back to a 1 by 1 quad at the origin with no rotation.
  SetSize(size ? size : kDefaultSize);
  SetPosition(pos ? pos : kZero);
  SetRotation(rot ? rot : kZero);
  visible = 1;
  blendMode = blend;
  SetBillboard(billboardFlag);

  // A type beyond the table gets no buffer; its Render fails.
  const bool known = type >= 0 && type < kTypeCount;
  if (known) {
    const VertexLayout& layout = kLayouts[type];
    // The buffer holds only the four corners, so its size is 4 times the stride, for example 96
    // bytes for VERTEXTYPE_V.
    if (FAILED(device->CreateVertexBuffer(4 * layout.size, D3DUSAGE_WRITEONLY, layout.fvf, D3DPOOL_MANAGED,
                                          &vertexBuffer, nullptr))) {
      // Returning here leaves corners null, so ComputeCorners and WriteVertices later do nothing
      // and Render fails on the missing buffer.
      vertexBuffer = nullptr;
      char text[256];
      std::snprintf(text, sizeof text, "平面オブジェクトクラス：クラス生成：頂点バッファ（%s）の生成に失敗しました。\n",
                    layout.name);
      WriteLog(1, 1, text);
      return E_FAIL;
    }
    vertexCopy = new BYTE[4 * layout.size];
  }

  corners = new SquareCorner[4];
  // Texture coordinates run top-left, top-right, bottom-right, bottom-left, the same order
  // ComputeCorners gives the positions, so a fan over corners 0 to 3 covers the quad.
  static const float kCoordinates[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    corners[i] = SquareCorner{};
    corners[i].u = corners[i].u2 = kCoordinates[i][0];
    corners[i].v = corners[i].v2 = kCoordinates[i][1];
    // Only types 0 and 1 pack a normal, and it is set to negative z on every corner.
    if (type == 0 || type == 1) corners[i].nz = -1.0f;
  }
  UpdateMatrix();
  ComputeCorners();
  // A null colour gives opaque white.
  SetDiffuse(colour);

  // A failure here returns before WriteVertices. ComputeCorners has already raised verticesStale,
  // so the next Update fills the buffer.
  if (IsTextured(type) && textureName) {
    if (FAILED(env->GetTextureManager()->GetTexture(&textureIndex, textureName))) {
      WriteLog(0, 1, "平面オブジェクトクラス：クラス生成：テクスチャの生成に失敗しました。\n");
      return E_FAIL;
    }
  }
  WriteVertices();
  return S_OK;
}

void CD3DSquare::SetSize(const float* size) {
  width = size[0];
  height = size[1];
  cornersStale = 1;
}

void CD3DSquare::SetAngle(float degrees) {
  // World quads turn the other way round, as seen with y up.
  angle = IsScreenType() ? D3DXToRadian(degrees) : -D3DXToRadian(degrees);
  // Sine and cosine are cached so that ComputeCorners does no trigonometry per corner.
  angleSin = std::sin(angle);
  angleCos = std::cos(angle);
  cornersStale = 1;
}

void CD3DSquare::SetScale(float factor) {
  scale = factor;
  cornersStale = 1;
}

// Each side is scaled separately from the position. With width 100, scale 1, extentLeft 0 and
// extentRight 2, the quad runs from the position to 100 units right of it.
void CD3DSquare::SetExtent(const float* extent) {
  extentLeft = extent[0];
  extentTop = extent[1];
  extentRight = extent[2];
  extentBottom = extent[3];
  cornersStale = 1;
}

void CD3DSquare::SetPosition(const float* pos) {
  position = D3DXVECTOR3(pos[0], pos[1], pos[2]);
  // Screen types bake the position into the corner vertices and world types into the matrix
  // translation, so each raises a different flag.
  if (IsScreenType())
    cornersStale = 1;
  else
    matrixStale = 1;
}

void CD3DSquare::SetRotation(const float* rot) {
  rotation = D3DXVECTOR3(rot[0], rot[1], rot[2]);
  matrixStale = 1;
}

void CD3DSquare::SetUV(const float* rect, int set) {
  if (!IsTextured(vertexType) || !corners) return;
  // rect is left, top, right, bottom. A set of 0 writes the first coordinate set and any other
  // value writes the second, which only VERTEXTYPE_TLV_T2 packs.
  const float u[4] = {rect[0], rect[2], rect[2], rect[0]};
  const float v[4] = {rect[1], rect[1], rect[3], rect[3]};
  for (int i = 0; i < 4; ++i) {
    if (set == 0) {
      corners[i].u = u[i];
      corners[i].v = v[i];
    } else {
      corners[i].u2 = u[i];
      corners[i].v2 = v[i];
    }
  }
  verticesStale = 1;
}

void CD3DSquare::SetDiffuse(const float* colour) {
  static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  std::memcpy(diffuse, colour ? colour : kWhite, sizeof diffuse);
}

void CD3DSquare::ReleaseTextures() {
  // Both 0 and -2 hold nothing to release. Afterwards the index is -2, so a second call does
  // nothing and Render stops setting a texture.
  if (textureIndex != 0 && textureIndex != -2 && environment) {
    environment->GetTextureManager()->ReleaseTexture(textureIndex);
  }
  textureIndex = -2;
}

void CD3DSquare::ComputeCorners() {
  if (!corners) return;
  const float w = width * 0.5f;
  const float h = height * 0.5f;
  const float left = extentLeft * scale * w;
  const float right = extentRight * scale * w;
  const float top = extentTop * scale * h;
  const float bottom = extentBottom * scale * h;
  // Offsets from the position: y up in the world, y down on the screen.
  float dx[4], dy[4];
  if (IsScreenType()) {
    const float ox[4] = {-left, right, right, -left};
    const float oy[4] = {-top, -top, bottom, bottom};
    std::memcpy(dx, ox, sizeof dx);
    std::memcpy(dy, oy, sizeof dy);
  } else {
    const float ox[4] = {-left, right, right, -left};
    const float oy[4] = {top, top, -bottom, -bottom};
    std::memcpy(dx, ox, sizeof dx);
    std::memcpy(dy, oy, sizeof dy);
  }
  for (int i = 0; i < 4; ++i) {
    float x = dx[i], y = dy[i];
    // Turns the offset about the position. At 90 degrees cos is 0 and sin is 1, so offset (50, 0)
    // becomes (0, -50).
    if (angle != 0.0f) {
      x = dx[i] * angleCos + dy[i] * angleSin;
      y = -dx[i] * angleSin + dy[i] * angleCos;
    }
    if (IsScreenType()) {
      x += position.x;
      y += position.y;
      // Pixels become clip space: on a 640 by 480 screen, x 0, 320 and 640 map to -1, 0 and 1, and
      // y 0 and 480 map to 1 and -1.
      corners[i].x = x / halfScreenWidth - 1.0f;
      corners[i].y = 1.0f - y / halfScreenHeight;
    } else {
      // World corners stay relative to the quad's origin; the world matrix supplies position and
      // rotation.
      corners[i].x = x;
      corners[i].y = y;
    }
  }
  cornersStale = 0;
  // Raising verticesStale here is why Update runs ComputeCorners before WriteVertices.
  verticesStale = 1;
}

HRESULT CD3DSquare::WriteVertices() {
  // With an unknown type or no corners there is nothing to write, and that counts as success.
  if (vertexType < 0 || vertexType >= kTypeCount || !corners) {
    verticesStale = 0;
    return S_OK;
  }
  const VertexLayout& layout = kLayouts[vertexType];
  float* out = reinterpret_cast<float*>(vertexCopy);
  for (int i = 0; i < 4; ++i) {
    const SquareCorner& c = corners[i];
    *out++ = c.x;
    *out++ = c.y;
    *out++ = c.z;
    if (layout.normal) {
      *out++ = c.nx;
      *out++ = c.ny;
      *out++ = c.nz;
    }
    if (layout.coordinateSets >= 1) {
      *out++ = c.u;
      *out++ = c.v;
    }
    if (layout.coordinateSets >= 2) {
      *out++ = c.u2;
      *out++ = c.v2;
    }
  }
  void* locked = nullptr;
  // A lock with offset 0 and size 0 covers the whole buffer. On failure verticesStale stays set,
  // so the next Update tries again.
  if (!vertexBuffer || FAILED(vertexBuffer->Lock(0, 0, &locked, 0)) || !locked) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "平面オブジェクトクラス：頂点バッファへの受け渡し：頂点バッファ（%s）のロックに失敗しました。\n",
                  layout.name);
    WriteLog(1, 1, text);
    return E_FAIL;
  }
  std::memcpy(locked, vertexCopy, 4 * layout.size);
  vertexBuffer->Unlock();
  verticesStale = 0;
  return S_OK;
}

void CD3DSquare::UpdateMatrix() {
  // Screen types return without clearing matrixStale and never use world.
  if (IsScreenType()) return;
  if (billboard) {
    // Turned to the camera: the view's rotation undone.
    const D3DXMATRIX& view = environment->GetViewMatrix();
    std::memset(&world, 0, sizeof world);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) world.m[r][c] = view.m[c][r];
    world._44 = view._44;
  } else {
    MakeRotationMatrix4(&world, &rotation);
  }
  // The translation goes into the fourth row, the row-vector layout that D3DX matrices use.
  world._41 = position.x;
  world._42 = position.y;
  world._43 = position.z;
  matrixStale = 0;
}

HRESULT CD3DSquare::Update() {
  if (cornersStale) ComputeCorners();
  if (verticesStale) WriteVertices();
  // Billboards rebuild the matrix on every call, following the current view.
  if (matrixStale || billboard) UpdateMatrix();
  return S_OK;
}

HRESULT CD3DSquare::Render() {
  if (!visible) return S_OK;
  if (FAILED(environment->ChangeBlendMode(blendMode))) return E_FAIL;
  if (textureIndex != -2 && FAILED(environment->GetTextureManager()->SetTexture(textureIndex, 0))) return E_FAIL;
  if (vertexType < 0 || vertexType >= kTypeCount || !vertexBuffer) {
    WriteLog(1, 1, "平面オブジェクトクラス：レンダリング：頂点の種類が不正です。\n");
    return E_FAIL;
  }

  // Types 0 to 3 are transformed by the shader. The others are already in clip space and need only
  // the colour in c0.
  if (vertexType <= 3) {
    D3DXMATRIX worldView, wvp, transposed;
    D3DXMatrixMultiply(&worldView, &world, &environment->GetViewMatrix());
    D3DXMatrixMultiply(&wvp, &worldView, &environment->GetProjectionMatrix());
    // Transposed so that each of the registers c0 to c3 holds one column of the product, which
    // lets the shader dot the vertex with each register.
    D3DXMatrixTranspose(&transposed, &wvp);
    device->SetVertexShaderConstantF(0, &transposed._11, 4);
    device->SetVertexShaderConstantF(4, diffuse, 1);
    if (vertexType <= 1) {
      // The light direction in the quad's own space.
      D3DXMATRIX inverse;
      D3DXMatrixIdentity(&inverse);
      D3DXMatrixInverse(&inverse, nullptr, &world);
      D3DXVECTOR3 direction = environment->GetLightDirection();
      D3DXVECTOR3 local;
      // TransformNormal ignores the translation row, so only the inverse rotation turns the
      // direction.
      D3DXVec3TransformNormal(&local, &direction, &inverse);
      const float light[4] = {local.x, local.y, local.z, 0.0f};
      const float constants[4] = {1.0f, 0.5f, 0.2f, 0.0f};
      device->SetVertexShaderConstantF(5, light, 1);
      device->SetVertexShaderConstantF(6, environment->GetLightDiffuse(), 1);
      device->SetVertexShaderConstantF(7, environment->GetLightAmbient(), 1);
      device->SetVertexShaderConstantF(8, constants, 1);
    }
  } else {
    device->SetVertexShaderConstantF(0, diffuse, 1);
  }

  device->SetStreamSource(0, vertexBuffer, 0, kLayouts[vertexType].size);
  environment->SetVertexShader(vertexType);
  // A fan from corner 0 gives two triangles over the four corners.
  return device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}
