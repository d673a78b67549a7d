// The GL core without a Direct3D facade: generated pixel programs are cached by the
// state they depend on, the state cache sends each change once, and the back buffer
// can be remade and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/core/hwnd.h"
#include "platform/d3dx/d3dx_shader.h"
#include "platform/gl/gl_device.h"
#include "platform/gl/gl_pixel_stage.h"
#include "platform/gl/gl_window.h"

namespace {

using namespace gl;

class GlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = platform::CreateGraphicsWindow(32, 32, "core");
    ASSERT_NE(window_, nullptr);
    device_ = Device::Create(platform::WindowFromHandle(window_), BackBufferDesc{32, 32, SurfaceFormat::Bgrx8,
                                                                                 DepthFormat::Depth24, 0},
                             nullptr);
    ASSERT_NE(device_, nullptr);
    const char text[] = "vs_1_1\ndcl_position v0\nmov oPos, v0\nmov oD0, c0\n";
    ID3DXBuffer* code = nullptr;
    ASSERT_EQ(D3DXAssembleShader(text, sizeof text - 1, nullptr, nullptr, 0, &code, nullptr), S_OK);
    std::string error;
    program_.reset(VertexProgram::Create(*device_, static_cast<const std::uint32_t*>(code->GetBufferPointer()), &error));
    code->Release();
    ASSERT_NE(program_, nullptr) << error;
    const float quad[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {1, -1, 0.5f}, {-1, -1, 0.5f}};
    buffer_ = std::make_unique<Buffer>(*device_, sizeof quad, Buffer::Kind::Vertex);
    std::memcpy(buffer_->data(), quad, sizeof quad);
    buffer_->Upload(0, sizeof quad);
    layout_ = std::make_unique<VertexLayout>(std::vector<VertexElement>{VertexElement{}});
    device_->SetVertexProgram(program_.get());
    device_->SetVertexLayout(layout_.get());
    device_->SetStream(0, buffer_.get(), 0, 12);
    device_->SetCull(CullMode::None);
  }
  void TearDown() override {
    buffer_.reset();
    program_.reset();
    device_.reset();
    platform::DestroyGraphicsWindow(window_);
  }
  void Colour(float r, float g, float b) {
    const float c[4] = {r, g, b, 1};
    device_->SetVertexConstants(0, c, 1);
  }

  HWND window_ = nullptr;
  std::unique_ptr<Device> device_;
  std::unique_ptr<VertexProgram> program_;
  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<VertexLayout> layout_;
};

TEST_F(GlDeviceTest, PixelProgramsAreCachedByTheStateTheyUse) {
  StageState modulate{StageOp::Modulate, stage_arg::kTexture, stage_arg::kDiffuse,
                      StageOp::Modulate, stage_arg::kTexture, stage_arg::kDiffuse};
  device_->SetStage(0, modulate);
  ASSERT_TRUE(device_->Draw(Primitive::TriangleFan, 0, 2));
  EXPECT_EQ(device_->linkedPrograms(), 1u);
  // Arguments of a disabled stage do not change the program.
  StageState off;
  off.colorArg1 = stage_arg::kFactor;
  device_->SetStage(1, off);
  ASSERT_TRUE(device_->Draw(Primitive::TriangleFan, 0, 2));
  EXPECT_EQ(device_->linkedPrograms(), 1u);
  device_->SetAlphaTest(true, CompareFunc::Greater, 10);
  ASSERT_TRUE(device_->Draw(Primitive::TriangleFan, 0, 2));
  EXPECT_EQ(device_->linkedPrograms(), 2u);
  device_->SetAlphaTest(false, CompareFunc::Greater, 10);
  ASSERT_TRUE(device_->Draw(Primitive::TriangleFan, 0, 2));
  EXPECT_EQ(device_->linkedPrograms(), 2u) << "back to the first program";
}

TEST_F(GlDeviceTest, GeneratedSourceSamplesOnlyWhatTheStagesRead) {
  PixelStageKey key;
  key.stage[0] = StageState{StageOp::SelectArg2, stage_arg::kTexture, stage_arg::kDiffuse,
                            StageOp::SelectArg2, stage_arg::kTexture, stage_arg::kDiffuse};
  EXPECT_EQ(PixelStageSource(key).find("texture2D"), std::string::npos);
  key.stage[0].colorOp = StageOp::Modulate;
  EXPECT_NE(PixelStageSource(key).find("texture2D(vq_texture0"), std::string::npos);
  key.alphaTest = true;
  key.alphaFunc = CompareFunc::Never;
  EXPECT_NE(PixelStageSource(key).find("discard"), std::string::npos);
}

TEST_F(GlDeviceTest, StateCacheSendsEachChangeOnce) {
  StateCache& cache = device_->cache();
  std::uint64_t start = cache.sentCalls();
  cache.Enable(StateCache::kBlend, true);
  cache.Enable(StateCache::kBlend, true);
  cache.BlendFunc(GL_ONE, GL_ONE);
  cache.BlendFunc(GL_ONE, GL_ONE);
  cache.DepthMask(false);
  cache.DepthMask(false);
  EXPECT_EQ(cache.sentCalls(), start + 3);
  cache.EnabledAttributes(0x5);
  std::uint64_t afterAttributes = cache.sentCalls();
  cache.EnabledAttributes(0x5);
  EXPECT_EQ(cache.sentCalls(), afterAttributes);
  cache.EnabledAttributes(0x4);
  EXPECT_EQ(cache.sentCalls(), afterAttributes + 1) << "only attribute 0 changes";
}

TEST_F(GlDeviceTest, DrawsNeedAProgramAndVerticesInsideTheStream) {
  EXPECT_FALSE(device_->Draw(Primitive::TriangleFan, 1, 2)) << "vertex 4 is past the buffer";
  EXPECT_TRUE(device_->Draw(Primitive::TriangleFan, 0, 0)) << "nothing to draw is no error";
  device_->SetVertexProgram(nullptr);
  EXPECT_FALSE(device_->Draw(Primitive::TriangleFan, 0, 2));
}

TEST_F(GlDeviceTest, BackBufferIsRemadeAndReadBackTopRowFirst) {
  device_->Clear(true, true, 0xFF102030u, 1.0f, nullptr, 0);
  Colour(1, 0, 0);
  device_->SetScissor(true, Rect{0, 0, 32, 4});
  ASSERT_TRUE(device_->Draw(Primitive::TriangleFan, 0, 2));
  EXPECT_EQ(device_->ReadPixel(5, 1), 0xFFFF0000u) << "top rows drawn";
  EXPECT_EQ(device_->ReadPixel(5, 20), 0xFF102030u);
  ASSERT_TRUE(device_->ResetBackBuffer(BackBufferDesc{16, 8, SurfaceFormat::Bgra8, DepthFormat::None, 0}));
  EXPECT_EQ(device_->backBuffer().width, 16);
  EXPECT_EQ(device_->viewport().height, 8);
  std::uint32_t pixel = 0;
  EXPECT_FALSE(device_->ReadPixels(Rect{8, 4, 16, 8}, &pixel)) << "outside the new size";
  EXPECT_TRUE(device_->ReadPixels(Rect{15, 7, 1, 1}, &pixel));
}

}  // namespace

TEST(ScreenshotPlanTest, OneFrameKeepsTheNameAndSeveralAreNumbered) {
  const gl::ScreenshotPlan one("/tmp/x/shot.png", "5");
  EXPECT_EQ(one.PathFor(5), "/tmp/x/shot.png");
  EXPECT_EQ(one.PathFor(6), "");
  const gl::ScreenshotPlan first("/tmp/x/shot.png", nullptr);
  EXPECT_EQ(first.PathFor(1), "/tmp/x/shot.png");
  const gl::ScreenshotPlan several("/tmp/x.d/shot.png", "3,12,40");
  EXPECT_EQ(several.PathFor(3), "/tmp/x.d/shot_3.png");
  EXPECT_EQ(several.PathFor(40), "/tmp/x.d/shot_40.png");
  EXPECT_EQ(several.PathFor(4), "");
  const gl::ScreenshotPlan bare("/tmp/x.d/shot", "1,2");
  EXPECT_EQ(bare.PathFor(2), "/tmp/x.d/shot_2") << "a dot in a folder is not an extension";
  const gl::ScreenshotPlan bad("/tmp/shot.png", "7,x,9");
  EXPECT_EQ(bad.PathFor(7), "/tmp/shot.png") << "the list ends at what is not a number";
  EXPECT_EQ(gl::ScreenshotPlan().PathFor(1), "");
}
