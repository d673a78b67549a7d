// The GL core without a Direct3D facade: generated pixel programs are cached by the
// state they depend on, the state cache sends each change once, and the back buffer
// can be remade and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <memory>

#include "platform/core/hwnd.h"
#include "platform/d3dx/d3dx_shader.h"
#include "platform/gl/gl_device.h"
#include "platform/gl/gl_pixel_stage.h"
#include "platform/gl/gl_window.h"

namespace {

using namespace gl;

// Fixture: a 32 by 32 window and device, a vertex program whose colour comes from constant
// register 0, and a four-vertex quad bound at stride 12 (three floats per vertex). Culling is off,
// so either winding draws.
class GlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = platform::CreateGraphicsWindow(32, 32, "core");
    ASSERT_NE(window_, nullptr);
    // The 32-pixel width and Depth24 chosen here are what the capture test later expects to see
    // recorded.
    device_ = Device::Create(platform::WindowFromHandle(window_), BackBufferDesc{32, 32, SurfaceFormat::Bgrx8,
                                                                                 DepthFormat::Depth24, 0},
                             nullptr);
    ASSERT_NE(device_, nullptr);
    // The program passes the position through and copies c0 to the colour output, which Colour()
    // sets. sizeof text - 1 keeps the terminating null out of the length given to the assembler.
    const char text[] = "vs_1_1\ndcl_position v0\nmov oPos, v0\nmov oD0, c0\n";
    ID3DXBuffer* code = nullptr;
    ASSERT_EQ(D3DXAssembleShader(text, sizeof text - 1, nullptr, nullptr, 0, &code, nullptr), S_OK);
    std::string error;
    // The assembled buffer is read as 32-bit tokens. On failure, error is filled in and printed by
    // the assertion below.
    program_.reset(VertexProgram::Create(*device_, static_cast<const std::uint32_t*>(code->GetBufferPointer()), &error));
    code->Release();
    ASSERT_NE(program_, nullptr) << error;
    // At z 0.5 the four corners cover the whole clip square in fan order, so a two-triangle fan
    // fills the back buffer, or the scissor box when one is set.
    const float quad[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {1, -1, 0.5f}, {-1, -1, 0.5f}};
    buffer_ = std::make_unique<Buffer>(*device_, sizeof quad, Buffer::Kind::Vertex);
    std::memcpy(buffer_->data(), quad, sizeof quad);
    // data() is written on the CPU side, and nothing reaches GL until Upload sends the byte range.
    buffer_->Upload(0, sizeof quad);
    // A single default element; the capture test expects exactly one attribute per draw.
    layout_ = std::make_unique<VertexLayout>(std::vector<VertexElement>{VertexElement{}});
    device_->SetVertexProgram(program_.get());
    device_->SetVertexLayout(layout_.get());
    device_->SetStream(0, buffer_.get(), 0, 12);
    device_->SetCull(CullMode::None);
  }
  // The buffer and program are released before the device they were made with, and the device
  // before its window.
  void TearDown() override {
    buffer_.reset();
    program_.reset();
    device_.reset();
    platform::DestroyGraphicsWindow(window_);
  }
  // Sets c0, the register the program copies to its colour, with alpha 1.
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

// A draw links a pixel program only for a state key it has not seen before, so the counter stays
// put whenever a key repeats.
TEST_F(GlDeviceTest, PixelProgramsAreCachedByTheStateTheyUse) {
  // Stage 0 multiplies texture by diffuse for both colour and alpha.
  StageState modulate{StageOp::Modulate, stage_arg::kTexture, stage_arg::kDiffuse,
                      StageOp::Modulate, stage_arg::kTexture, stage_arg::kDiffuse};
  device_->SetStage(0, modulate);
  ASSERT_TRUE(device_->Draw(Primitive::TriangleFan, 0, 2));
  EXPECT_EQ(device_->linkedPrograms(), 1u);
  // Arguments of a disabled stage do not change the program.
  StageState off;
  // Only an argument changes, so stage 1 stays disabled and its part of the key is unchanged.
  off.colorArg1 = stage_arg::kFactor;
  device_->SetStage(1, off);
  ASSERT_TRUE(device_->Draw(Primitive::TriangleFan, 0, 2));
  EXPECT_EQ(device_->linkedPrograms(), 1u);
  // Alpha testing is part of the key, so this draw links a second program.
  device_->SetAlphaTest(true, CompareFunc::Greater, 10);
  ASSERT_TRUE(device_->Draw(Primitive::TriangleFan, 0, 2));
  EXPECT_EQ(device_->linkedPrograms(), 2u);
  // Switching it off gives the first key again, which is found in the cache, so nothing new is
  // linked.
  device_->SetAlphaTest(false, CompareFunc::Greater, 10);
  ASSERT_TRUE(device_->Draw(Primitive::TriangleFan, 0, 2));
  EXPECT_EQ(device_->linkedPrograms(), 2u) << "back to the first program";
}

// The source is built straight from a key, with no draw involved.
TEST_F(GlDeviceTest, GeneratedSourceSamplesOnlyWhatTheStagesRead) {
  PixelStageKey key;
  // SelectArg2 uses only Diffuse, so no texture is read and the source has no texture2D call.
  key.stage[0] = StageState{StageOp::SelectArg2, stage_arg::kTexture, stage_arg::kDiffuse,
                            StageOp::SelectArg2, stage_arg::kTexture, stage_arg::kDiffuse};
  EXPECT_EQ(PixelStageSource(key).find("texture2D"), std::string::npos);
  key.stage[0].colorOp = StageOp::Modulate;
  // Modulate reads both arguments, so stage 0's texture is sampled.
  EXPECT_NE(PixelStageSource(key).find("texture2D(vq_texture0"), std::string::npos);
  key.alphaTest = true;
  // Even a Never comparison emits a discard.
  key.alphaFunc = CompareFunc::Never;
  EXPECT_NE(PixelStageSource(key).find("discard"), std::string::npos);
}

// The cache issues a GL call only when a value differs from the one it last sent; sentCalls counts
// the calls actually issued.
TEST_F(GlDeviceTest, StateCacheSendsEachChangeOnce) {
  StateCache& cache = device_->cache();
  std::uint64_t start = cache.sentCalls();
  cache.Enable(StateCache::kBlend, true);
  cache.Enable(StateCache::kBlend, true);
  cache.BlendFunc(GL_ONE, GL_ONE);
  cache.BlendFunc(GL_ONE, GL_ONE);
  cache.DepthMask(false);
  cache.DepthMask(false);
  // Six calls carry three distinct changes, so three calls are sent.
  EXPECT_EQ(cache.sentCalls(), start + 3);
  // One bit per attribute: 0x5 enables attributes 0 and 2. The baseline is taken after this call
  // because its cost depends on the earlier state.
  cache.EnabledAttributes(0x5);
  std::uint64_t afterAttributes = cache.sentCalls();
  cache.EnabledAttributes(0x5);
  EXPECT_EQ(cache.sentCalls(), afterAttributes);
  cache.EnabledAttributes(0x4);
  // Going from 0x5 to 0x4 clears only bit 0, so exactly one disable is sent.
  EXPECT_EQ(cache.sentCalls(), afterAttributes + 1) << "only attribute 0 changes";
}

// Draw returns false rather than drawing when the vertices run past the bound stream or no vertex
// program is set.
TEST_F(GlDeviceTest, DrawsNeedAProgramAndVerticesInsideTheStream) {
  // Starting at vertex 1, a two-triangle fan needs vertices 1 to 4, but the 48-byte stream holds
  // only 0 to 3.
  EXPECT_FALSE(device_->Draw(Primitive::TriangleFan, 1, 2)) << "vertex 4 is past the buffer";
  // Zero primitives succeed without drawing anything.
  EXPECT_TRUE(device_->Draw(Primitive::TriangleFan, 0, 0)) << "nothing to draw is no error";
  device_->SetVertexProgram(nullptr);
  EXPECT_FALSE(device_->Draw(Primitive::TriangleFan, 0, 2));
}

TEST_F(GlDeviceTest, BackBufferIsRemadeAndReadBackTopRowFirst) {
  // Colour and depth are cleared, the colour to 0xFF102030.
  device_->Clear(true, true, 0xFF102030u, 1.0f, nullptr, 0);
  Colour(1, 0, 0);
  // The box limits the draw to the top four rows. Row 1 turns red while row 20 keeps the clear
  // colour, which shows that rows are read back top row first.
  device_->SetScissor(true, Rect{0, 0, 32, 4});
  ASSERT_TRUE(device_->Draw(Primitive::TriangleFan, 0, 2));
  EXPECT_EQ(device_->ReadPixel(5, 1), 0xFFFF0000u) << "top rows drawn";
  EXPECT_EQ(device_->ReadPixel(5, 20), 0xFF102030u);
  // Remaking the surface as 16 by 8 with no depth also resizes the viewport.
  ASSERT_TRUE(device_->ResetBackBuffer(BackBufferDesc{16, 8, SurfaceFormat::Bgra8, DepthFormat::None, 0}));
  EXPECT_EQ(device_->backBuffer().width, 16);
  EXPECT_EQ(device_->viewport().height, 8);
  std::uint32_t pixel = 0;
  // Rect{8, 4, 16, 8} reaches x 24 and y 12, beyond the 16 by 8 surface, so the read fails.
  // Rect{15, 7, 1, 1} is the surface's last pixel.
  EXPECT_FALSE(device_->ReadPixels(Rect{8, 4, 16, 8}, &pixel)) << "outside the new size";
  EXPECT_TRUE(device_->ReadPixels(Rect{15, 7, 1, 1}, &pixel));
}

// Frames drawn without presenting: the renderer keeps what it was sent until it
// is handed over, so the queue must stay short however the frames end, and no
// frame may leave GL objects behind.
struct UnpresentedFrames {
  // Used both for printing and as the instance name.
  const char* name;
  bool endScene;    // Flush, as the end of a Direct3D scene
  bool clearFrame;  // a clear of the whole colour buffer starts each frame
  // Upper bound on queuedBytes, sampled after every frame. It is 0 when each frame ends with a
  // Flush.
  std::uint64_t mostQueuedBytes;  // after any frame
};

// Lets gtest print a parameter by its name.
void PrintTo(const UnpresentedFrames& c, std::ostream* out) { *out << c.name; }

class UnpresentedFramesTest : public GlDeviceTest, public ::testing::WithParamInterface<UnpresentedFrames> {};

TEST_P(UnpresentedFramesTest, KeepTheRenderersQueueShortAndMakeNoObjects) {
  const UnpresentedFrames& c = GetParam();
  // Each frame rewrites and uploads 64 KiB, then draws four times. Over 300 frames the queue would
  // grow far past any limit if nothing emptied it.
  constexpr std::uint32_t kBytes = 64 * 1024;
  constexpr int kFrames = 300, kDraws = 4;
  // Made once, before the loop, so any object a frame leaves behind shows up in liveObjects.
  Buffer streaming(*device_, kBytes, Buffer::Kind::Vertex);
  // Flushed so the quad upload from SetUp is not counted in the first frame's queue.
  device_->Flush();  // the fixture's own upload
  std::uint64_t objects = 0, mostBytes = 0;
  std::uint32_t mostDraws = 0;
  int mostScenes = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (c.clearFrame) device_->Clear(true, true, 0xFF000000u, 1.0f, nullptr, 0);
    // frame & 0xFF changes the bytes every frame, so each upload carries new data.
    std::memset(streaming.data(), frame & 0xFF, kBytes);
    streaming.Upload(0, kBytes);
    for (int d = 0; d < kDraws; ++d) {
      // Draws 0 to 3 use red 0, 0.25, 0.5 and 0.75.
      Colour(d / 4.0f, 0, 0);
      ASSERT_TRUE(device_->Draw(Primitive::TriangleFan, 0, 2));
    }
    if (c.endScene) device_->Flush();
    // The first frame links the pixel program, so the baseline count is taken after it, and every
    // later frame must match it.
    if (frame == 0) objects = device_->liveObjects();
    EXPECT_EQ(device_->liveObjects(), objects) << "frame " << frame;
    mostBytes = std::max(mostBytes, device_->queuedBytes());
    mostDraws = std::max(mostDraws, device_->queuedDraws());
    mostScenes = std::max(mostScenes, device_->scenesQueued());
  }
  // The three cases allow 0 bytes, one frame's 65536 bytes, and the device's limit.
  EXPECT_LE(mostBytes, c.mostQueuedBytes) << "a frame is " << kBytes << " bytes";
  EXPECT_LT(mostDraws, Device::kQueuedDrawsLimit);
  EXPECT_LE(mostScenes, Device::kScenesAhead);
  EXPECT_EQ(device_->presentedFrames(), 0u);
  // The last draw's red is 0.75 × 255 = 191.25, stored as 0xBF.
  EXPECT_EQ(device_->ReadPixel(16, 16), 0xFFBF0000u) << "the last draw of the last frame is in the back buffer";
}

// The last argument names each instance after its parameter's name.
INSTANTIATE_TEST_SUITE_P(
    Frames, UnpresentedFramesTest,
    ::testing::Values(UnpresentedFrames{"ScenesEnded", true, false, 0},
                      UnpresentedFrames{"FramesCleared", false, true, 64 * 1024},
                      UnpresentedFrames{"NeitherEndedNorCleared", false, false, Device::kQueuedBytesLimit}),
    [](const ::testing::TestParamInfo<UnpresentedFrames>& info) { return std::string(info.param.name); });

TEST_F(GlDeviceTest, LiveObjectsCountTexturesBuffersAndPrograms) {
  const std::uint64_t before = device_->liveObjects();
  {
    // Each of these two objects adds one to the count.
    Texture texture(*device_, 8, 8, 1, SurfaceFormat::Bgra8);
    Buffer buffer(*device_, 16, Buffer::Kind::Index16);
    EXPECT_EQ(device_->liveObjects(), before + 2);
  }
  // Leaving the scope destroys both, and the count returns to the baseline.
  EXPECT_EQ(device_->liveObjects(), before);
  ASSERT_TRUE(device_->Draw(Primitive::TriangleFan, 0, 2));
  // The first draw in this test links its pixel program, which counts as one more object.
  EXPECT_EQ(device_->liveObjects(), before + 1) << "the program linked for the draw";
}

// A capture holds the frame's work in the order it was sent, with what each
// command needs to be drawn again elsewhere.
TEST_F(GlDeviceTest, CaptureRecordsClearsUploadsDrawsAndThePresentInOrder) {
  FrameCapture capture;
  // From here until SetCapture(nullptr), the device appends every command it sends.
  device_->SetCapture(&capture);
  device_->Clear(true, true, 0xFF336699u, 1.0f, nullptr, 0);
  const float moved[4][3] = {{-1, 1, 0.25f}, {1, 1, 0.25f}, {1, -1, 0.25f}, {-1, -1, 0.25f}};
  // A z of 0.25 tells this upload apart from SetUp's 0.5.
  std::memcpy(buffer_->data(), moved, sizeof moved);
  buffer_->Upload(0, sizeof moved);
  // Additive blending; it is read back below as blend on with destination GL_ONE.
  device_->SetBlend(BlendState{true, BlendFactor::SrcAlpha, BlendFactor::One, BlendOp::Add});
  Colour(0, 1, 0);
  ASSERT_TRUE(device_->Draw(Primitive::TriangleFan, 0, 2));
  device_->Present();
  // Capture ends here, so the draw that follows is not recorded.
  device_->SetCapture(nullptr);
  ASSERT_TRUE(device_->Draw(Primitive::TriangleFan, 0, 2));

  using Kind = FrameCapture::Kind;
  ASSERT_EQ(capture.commands.size(), 4u) << "nothing after the capture ends";
  EXPECT_EQ(capture.commands[0].kind, Kind::Clear);
  EXPECT_EQ(capture.commands[1].kind, Kind::Upload);
  EXPECT_EQ(capture.commands[2].kind, Kind::Draw);
  EXPECT_EQ(capture.commands[3].kind, Kind::Present);
  EXPECT_EQ(capture.width, 32);
  EXPECT_EQ(capture.depthFormat, static_cast<GLenum>(GL_DEPTH_COMPONENT24));
  // Clears, uploads and draws are also kept in per-kind lists. at(0) fails the test if a list is
  // empty.
  const CapturedClear& clear = capture.clears.at(0);
  EXPECT_EQ(clear.bits, static_cast<GLbitfield>(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
  // 0xFF336699 has blue 0x99, the third channel.
  EXPECT_FLOAT_EQ(clear.color[2], 0x99 / 255.0f);
  // The clear covers the full 32-pixel width.
  EXPECT_EQ(clear.rect[2], 32);
  const CapturedUpload& upload = capture.uploads.at(0);
  ASSERT_EQ(upload.bytes.size(), sizeof moved);
  float z = 0;
  // Bytes 8 to 11 hold the z of the first vertex.
  std::memcpy(&z, upload.bytes.data() + 8, sizeof z);
  EXPECT_FLOAT_EQ(z, 0.25f);
  const CapturedDraw& draw = capture.draws.at(0);
  EXPECT_EQ(draw.mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
  // A two-triangle fan uses 4 vertices.
  EXPECT_EQ(draw.count, 4);
  // -1 marks a draw with no index buffer.
  EXPECT_EQ(draw.indexBuffer, -1);
  EXPECT_TRUE(draw.raster.blend);
  EXPECT_EQ(draw.raster.blendDest, static_cast<GLenum>(GL_ONE));
  // Follows from CullMode::None set in SetUp.
  EXPECT_FALSE(draw.raster.cull);
  // Four floats make up the single vec4 register c0; element 1 is green.
  ASSERT_EQ(draw.constants.size(), 4u) << "the one register the program reads";
  EXPECT_FLOAT_EQ(draw.constants[1], 1.0f);
  ASSERT_EQ(draw.attributes.size(), 1u);
  EXPECT_EQ(draw.attributes[0].buffer, upload.target) << "the uploaded buffer feeds the draw";
  EXPECT_EQ(draw.attributes[0].stride, 12);
  ASSERT_EQ(capture.programs.size(), 1u);
  EXPECT_NE(capture.programs[0].pixelSource.find("gl_FragColor"), std::string::npos);
  EXPECT_EQ(capture.programs[0].attributes.size(), 1u);
  // Presented at the 32-pixel back-buffer width.
  EXPECT_EQ(capture.presents.at(0).target[2], 32);
}

}  // namespace

// A plan maps a frame number to a path. With one listed frame the path is unchanged; with several,
// _N is inserted before the extension; an unlisted frame gives "".
TEST(ScreenshotPlanTest, OneFrameKeepsTheNameAndSeveralAreNumbered) {
  const gl::ScreenshotPlan one("/tmp/x/shot.png", "5");
  EXPECT_EQ(one.PathFor(5), "/tmp/x/shot.png");
  EXPECT_EQ(one.PathFor(6), "");
  // With no list, frame 1 is the one taken.
  const gl::ScreenshotPlan first("/tmp/x/shot.png", nullptr);
  EXPECT_EQ(first.PathFor(1), "/tmp/x/shot.png");
  const gl::ScreenshotPlan several("/tmp/x.d/shot.png", "3,12,40");
  EXPECT_EQ(several.PathFor(3), "/tmp/x.d/shot_3.png");
  EXPECT_EQ(several.PathFor(40), "/tmp/x.d/shot_40.png");
  EXPECT_EQ(several.PathFor(4), "");
  const gl::ScreenshotPlan bare("/tmp/x.d/shot", "1,2");
  EXPECT_EQ(bare.PathFor(2), "/tmp/x.d/shot_2") << "a dot in a folder is not an extension";
  const gl::ScreenshotPlan bad("/tmp/shot.png", "7,x,9");
  // Parsing stops at x, so only frame 7 remains and, being alone, keeps the plain name.
  EXPECT_EQ(bad.PathFor(7), "/tmp/shot.png") << "the list ends at what is not a number";
  // A default plan gives no path for any frame.
  EXPECT_EQ(gl::ScreenshotPlan().PathFor(1), "");
}
