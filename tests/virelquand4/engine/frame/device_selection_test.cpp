/*
 * Tests how CD3DDeviceBase::InitD3D picks an adapter format, device, display mode, depth buffer
 * and vertex processing against a fake Direct3D 9 adapter, and which message boxes it shows when
 * nothing fits. Each test resets the test surface and opens a window in SetUp, describes the
 * adapter with ShapeAdapters, and only then calls InitD3D. LogCapture collects the boxes shown, in
 * order, and the errors logged without a box. DeviceBase reads the chosen device and mode through
 * the current-adapter, current-device and current-mode indices.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/messagebox.h"
#include "platform/d3d9/d3d9_test_surface.h"
#include "platform/gl/gl_window.h"
#include "tests/support/log_capture.h"
#include "virelquand4/engine/frame/d3d_device_base.h"

using namespace vq4;

namespace {

using platform::d3d9::AdapterShape;

// Exposes protected state to the tests; Current and Mode index with the current indices, so they
// are only meaningful after InitD3D has succeeded.
class DeviceBase : public CD3DDeviceBase {
 public:
  // The colour depth must be set before InitD3D: 24 leads to X8R8G8B8 formats and 16 to R5G6B5.
  explicit DeviceBase(int depth) { colourDepth = depth; }
  D3DFORMAT AdapterFormat() const { return adapterFormat; }
  bool HasDirect3D() const { return d3d != nullptr; }
  const D3DDeviceInfo& Current() {
    const D3DAdapterInfo& a = adapters[currentAdapter];
    return a.devices[a.currentDevice];
  }
  const D3DModeInfo& Mode() {
    const D3DDeviceInfo& d = Current();
    return d.modes[d.currentMode];
  }
};

// The exact texts the message boxes must show, trailing newlines included; Shown is compared
// against them string by string.
const char* const kNoHal = "ハードウェアアクセラレータ Direct3D デバイス（HAL）が存在しません。\n";
const char* const kNoCapableHal = "十分な機能を持つハードウェアアクセラレータ Direct3D デバイス（HAL）が存在しません。\n";
const char* const kNoDisplay =
    "このディスプレイの設定では、実行できません。\n（デスクトップをコンフィグで設定したカラーモードに変更して下さい）\n";
const char* const kNoDevice = "Direct3D と和合性のあるデバイスが存在しません。\n";
const char* const kGeneral = "（アプリケーションの一般的なエラー、詳細情報を出力できません）\n";

class DeviceSelectionTest : public ::testing::Test {
 protected:
  // Resetting first drops adapter shapes and queued failures left by an earlier test; TearDown
  // resets again before the window goes.
  void SetUp() override {
    platform::d3d9::ResetTestSurface();
    window_ = platform::CreateGraphicsWindow(640, 480, "selection");
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    platform::d3d9::ResetTestSurface();
    platform::DestroyGraphicsWindow(window_);
  }

  // The default shape passes every check in the first test, so each test copies it and breaks only
  // the one property it studies.
  static AdapterShape Shape() { return AdapterShape(); }

  vq::test::LogCapture log_;
  HWND window_ = nullptr;
};

TEST_F(DeviceSelectionTest, TwentyFourBitPicksTheHalDeviceWithA24BitDepthBuffer) {
  platform::d3d9::ShapeAdapters({Shape()});
  DeviceBase base(24);
  // The second argument selects windowed (1) or full screen (0); the size is the requested back
  // buffer size.
  ASSERT_EQ(base.InitD3D(window_, 1, 640, 480), S_OK);
  EXPECT_EQ(base.AdapterFormat(), D3DFMT_X8R8G8B8);
  EXPECT_EQ(base.Current().deviceType, D3DDEVTYPE_HAL);
  EXPECT_TRUE(base.Current().canDoWindowed);
  EXPECT_EQ(base.Mode().format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(base.Mode().width, 640u);
  EXPECT_EQ(base.Mode().depthStencilFormat, D3DFMT_D24X8);  // 16-bit formats are skipped
  EXPECT_EQ(base.Mode().behavior, static_cast<DWORD>(D3DCREATE_HARDWARE_VERTEXPROCESSING));
  const D3DPRESENT_PARAMETERS& pp = base.GetPresentParameters();
  EXPECT_TRUE(pp.Windowed);
  EXPECT_EQ(pp.BackBufferWidth, 640u);
  EXPECT_EQ(pp.BackBufferFormat, D3DFMT_X8R8G8B8);  // the desktop's
  EXPECT_EQ(pp.AutoDepthStencilFormat, D3DFMT_D24X8);
  EXPECT_EQ(pp.SwapEffect, D3DSWAPEFFECT_DISCARD);
  EXPECT_EQ(pp.BackBufferCount, 1u);
  // The description is the device type, the vertex processing in brackets, then the adapter's
  // description.
  EXPECT_STREQ(base.GetDeviceDescription(), "HAL (hw vp): Shaped display adapter");
  EXPECT_NE(base.GetDevice(), nullptr);
  // A successful start shows no box at all.
  EXPECT_TRUE(log_.Shown().empty());
  // TermD3D releases the device, so GetDevice returns null afterwards.
  EXPECT_EQ(base.TermD3D(), S_OK);
  EXPECT_EQ(base.GetDevice(), nullptr);
}

TEST_F(DeviceSelectionTest, SixteenBitPicksR5G6B5ModesAndTriesD16First) {
  platform::d3d9::ShapeAdapters({Shape()});
  DeviceBase base(16);
  // In full screen the back buffer takes the requested 800×600 and the R5G6B5 mode format, not the
  // desktop's.
  ASSERT_EQ(base.InitD3D(window_, 0, 800, 600), S_OK);  // full screen
  EXPECT_EQ(base.AdapterFormat(), D3DFMT_R5G6B5);
  EXPECT_EQ(base.Mode().format, D3DFMT_R5G6B5);
  EXPECT_EQ(base.Mode().depthStencilFormat, D3DFMT_D16);
  const D3DPRESENT_PARAMETERS& pp = base.GetPresentParameters();
  EXPECT_FALSE(pp.Windowed);
  EXPECT_EQ(pp.BackBufferWidth, 800u);
  EXPECT_EQ(pp.BackBufferFormat, D3DFMT_R5G6B5);
  base.TermD3D();
}

TEST_F(DeviceSelectionTest, SixteenBitWithoutD16TakesThe24BitDepthBuffer) {
  AdapterShape shape = Shape();
  // With D16 gone, the 16-bit depth falls back to D24X8, which this list puts ahead of D32.
  shape.depthFormats = {D3DFMT_D24X8, D3DFMT_D32};
  platform::d3d9::ShapeAdapters({shape});
  DeviceBase base(16);
  ASSERT_EQ(base.InitD3D(window_, 1, 640, 480), S_OK);
  EXPECT_EQ(base.Mode().depthStencilFormat, D3DFMT_D24X8);
  base.TermD3D();
}

TEST_F(DeviceSelectionTest, NoFullScreenModeOfTheSizeStillStartsWindowed) {
  AdapterShape shape = Shape();
  // No 640×480 mode exists, yet windowed start succeeds: the device is marked windowed-only and
  // uses the desktop format.
  shape.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}, {1024, 768, 60, D3DFMT_R5G6B5}};
  platform::d3d9::ShapeAdapters({shape});
  DeviceBase base(24);
  ASSERT_EQ(base.InitD3D(window_, 1, 640, 480), S_OK);
  EXPECT_TRUE(base.Current().windowedOnly);
  EXPECT_EQ(base.Mode().format, D3DFMT_X8R8G8B8);
  EXPECT_TRUE(base.GetPresentParameters().Windowed);
  EXPECT_TRUE(log_.Shown().empty());
  base.TermD3D();
}

TEST_F(DeviceSelectionTest, NoFullScreenModeOfTheSizeCannotStartInFullScreen) {
  AdapterShape shape = Shape();
  // The same missing size in full screen fails with kD3DErrNoDeviceForDisplay and shows only the
  // display box.
  shape.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
  platform::d3d9::ShapeAdapters({shape});
  DeviceBase base(24);
  EXPECT_EQ(base.InitD3D(window_, 0, 640, 480), kD3DErrNoDeviceForDisplay);
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{kNoDisplay});
}

// halListed removes the HAL from the adapter, halCapable false strips alpha texture caps from it,
// and boxes lists the expected boxes in order.
struct RefCase {
  const char* name;
  bool halListed;
  bool halCapable;
  int windowed;
  std::vector<std::string> boxes;
};

class OnlyReferenceTest : public DeviceSelectionTest, public ::testing::WithParamInterface<RefCase> {};

TEST_P(OnlyReferenceTest, ShowsTheReasonThenTheDisplayBoxAndEnds) {
  const RefCase& c = GetParam();
  AdapterShape shape = Shape();
  shape.hal = c.halListed;
  // Clearing both alpha texture caps is enough to make the HAL fail its capability check while
  // still being listed.
  if (!c.halCapable) shape.halCaps.TextureCaps &= ~(D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_ALPHAPALETTE);
  platform::d3d9::ShapeAdapters({shape});
  DeviceBase base(24);
  EXPECT_EQ(base.InitD3D(window_, c.windowed, 640, 480), kD3DErrNoDeviceForDisplay);
  EXPECT_EQ(log_.Shown(), c.boxes);
  EXPECT_FALSE(base.HasDirect3D());  // released: the start ends here
  EXPECT_EQ(base.GetDevice(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, OnlyReferenceTest,
    ::testing::Values(RefCase{"NoHalWindowed", false, true, 1, {kNoHal, kNoDisplay}},
                      RefCase{"NoHalFullScreen", false, true, 0, {kNoHal, kNoDisplay}},
                      RefCase{"WeakHalWindowed", true, false, 1, {kNoCapableHal, kNoDisplay}},
                      RefCase{"WeakHalFullScreen", true, false, 0, {kNoCapableHal, kNoDisplay}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceSelectionTest, NoDeviceRendersToAWindow) {
  AdapterShape shape = Shape();
  // Without windowed formats, the windowed start fails, but the full-screen start below still
  // succeeds.
  shape.windowedFormats.clear();
  platform::d3d9::ShapeAdapters({shape});
  DeviceBase windowedBase(24);
  EXPECT_EQ(windowedBase.InitD3D(window_, 1, 640, 480), kD3DErrNoDeviceForDisplay);
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{kNoDisplay});

  // The log is cleared so the second expectation sees only the second start's boxes, and the
  // adapters are shaped again for the new base.
  log_.Clear();
  platform::d3d9::ShapeAdapters({shape});
  DeviceBase fullBase(24);
  EXPECT_EQ(fullBase.InitD3D(window_, 0, 640, 480), S_OK);  // full screen needs no window format
  EXPECT_FALSE(fullBase.Current().canDoWindowed);
  fullBase.TermD3D();
}

TEST_F(DeviceSelectionTest, NoUsableDeviceAtAll) {
  AdapterShape shape = Shape();
  // Without any depth buffer, every format is rejected, which yields kD3DErrNoCompatibleDevice and
  // the no-device box rather than the display box.
  shape.depthFormats.clear();  // no depth buffer for any format
  platform::d3d9::ShapeAdapters({shape});
  DeviceBase base(24);
  EXPECT_EQ(base.InitD3D(window_, 1, 640, 480), kD3DErrNoCompatibleDevice);
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{kNoDevice});
}

// devCapsAdd and devCapsRemove adjust the HAL's DevCaps; behaviour and description are what the
// chosen mode must report.
struct BehaviourCase {
  const char* name;
  DWORD devCapsAdd, devCapsRemove;
  DWORD vertexShaderVersion;
  DWORD behaviour;
  const char* description;
};

class BehaviourTest : public DeviceSelectionTest, public ::testing::WithParamInterface<BehaviourCase> {};

TEST_P(BehaviourTest, FirstConfirmedVertexProcessingIsKept) {
  const BehaviourCase& c = GetParam();
  AdapterShape shape = Shape();
  // Bits are added before removal, so a bit named in both ends up cleared.
  shape.halCaps.DevCaps = (shape.halCaps.DevCaps | c.devCapsAdd) & ~c.devCapsRemove;
  shape.halCaps.VertexShaderVersion = c.vertexShaderVersion;
  platform::d3d9::ShapeAdapters({shape});
  DeviceBase base(24);
  ASSERT_EQ(base.InitD3D(window_, 1, 640, 480), S_OK);
  EXPECT_EQ(base.Mode().behavior, c.behaviour);
  EXPECT_STREQ(base.GetDeviceDescription(), c.description);
  base.TermD3D();
}

INSTANTIATE_TEST_SUITE_P(
    Caps, BehaviourTest,
    ::testing::Values(
        // A pure device is never confirmed: hardware processing without it.
        BehaviourCase{"Pure", D3DDEVCAPS_PUREDEVICE, 0, D3DVS_VERSION(1, 1),
                      static_cast<DWORD>(D3DCREATE_HARDWARE_VERTEXPROCESSING), "HAL (hw vp): Shaped display adapter"},
        // Hardware and mixed processing need vertex shaders 1.0.
        BehaviourCase{"NoShaders", 0, 0, D3DVS_VERSION(0, 0),
                      static_cast<DWORD>(D3DCREATE_SOFTWARE_VERTEXPROCESSING), "HAL (sw vp): Shaped display adapter"},
        BehaviourCase{"NoTnl", 0, D3DDEVCAPS_HWTRANSFORMANDLIGHT, D3DVS_VERSION(1, 1),
                      static_cast<DWORD>(D3DCREATE_SOFTWARE_VERTEXPROCESSING), "HAL (sw vp): Shaped display adapter"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceSelectionTest, FailedCreationIsLoggedAndShown) {
  platform::d3d9::ShapeAdapters({Shape()});
  // The next CreateDevice call returns D3DERR_NOTAVAILABLE. InitD3D passes that code through,
  // shows the general box, logs a notice without a box and releases Direct3D.
  platform::d3d9::FailNext(platform::d3d9::Call::CreateDevice, D3DERR_NOTAVAILABLE);
  DeviceBase base(24);
  EXPECT_EQ(base.InitD3D(window_, 1, 640, 480), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(log_.Shown(), std::vector<std::string>{kGeneral});
  EXPECT_THAT(log_.SilentErrors(), ::testing::Contains("notice：デバイスの作成に失敗\n"));
  EXPECT_FALSE(base.HasDirect3D());
}

TEST_F(DeviceSelectionTest, ErrorTextsFollowTheCode) {
  struct Case {
    HRESULT code;
    const char* text;
  };
  // Each code maps to its own text; E_FAIL gets the general text.
  const Case cases[] = {
      {kD3DErrNoDirect3D, "Direct3D の初期化に失敗しました。\n（DirectX8 以降がインストールされているかチェックして下さい）\n"},
      {kD3DErrResetFailed, "Direct3D デバイスをリセット出来ませんでした。\n"},
      {E_OUTOFMEMORY, "メモリが足りません。\n"},
      {D3DERR_OUTOFVIDEOMEMORY, "ビデオメモリが足りません。\n"},
      {E_FAIL, kGeneral},
  };
  // One base serves every case, since FatalError needs no started device.
  DeviceBase base(24);
  for (const Case& c : cases) {
    log_.Clear();
    // FatalError hands back the code it was given, so callers can return its result directly.
    EXPECT_EQ(base.FatalError(c.code, 0), c.code);
    EXPECT_EQ(log_.Shown(), std::vector<std::string>{c.text});
  }
}

}  // namespace
