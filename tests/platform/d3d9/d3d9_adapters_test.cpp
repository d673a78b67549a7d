// The adapters, modes, formats and capabilities that device selection sees, from
// SDL's displays and from shaped adapter lists, and what CreateDevice accepts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/d3d9/d3d9_test_util.h"

namespace {

using platform::d3d9::AdapterShape;
using namespace d3d9_test;

// Fixture that holds one IDirect3D9 in d3d; a test either calls Create or assigns d3d itself, and
// TearDown releases whatever ended up there.
class AdapterTest : public ::testing::Test {
 protected:
  // Releases the object, then clears the shaped adapters so a shape set by one test never reaches
  // the next; d3d stays null when creation failed or was never tried.
  void TearDown() override {
    if (d3d) d3d->Release();
    platform::d3d9::ResetTestSurface();
  }
  // The shape is installed before Direct3DCreate9 so the new object lists those adapters: one
  // adapter per vector element, in index order (element 1 is adapter 1, as
  // ShapedModesAreListedPerFormat checks).
  IDirect3D9* Create(std::vector<AdapterShape> shape) {
    platform::d3d9::ShapeAdapters(std::move(shape));
    d3d = Direct3DCreate9(D3D_SDK_VERSION);
    return d3d;
  }
  // True when adapter 0 lists a mode of exactly w×h in this format at any refresh rate; the
  // returned mode's own format must also match.
  bool HasMode(D3DFORMAT format, UINT w, UINT h) {
    for (UINT i = 0; i < d3d->GetAdapterModeCount(0, format); ++i) {
      D3DDISPLAYMODE mode{};
      if (d3d->EnumAdapterModes(0, format, i, &mode) == D3D_OK && mode.Width == w && mode.Height == h &&
          mode.Format == format)
        return true;
    }
    return false;
  }
  IDirect3D9* d3d = nullptr;
};

// A version of 31 yields null, so there is nothing to release; the accepted object is kept in d3d
// for TearDown.
TEST_F(AdapterTest, OnlyTheSdkVersionOfTheGameIsAccepted) {
  EXPECT_EQ(Direct3DCreate9(31), nullptr);
  d3d = Direct3DCreate9(32);
  EXPECT_NE(d3d, nullptr);
}

// No shape is installed here, so the adapters come from the real displays; the test asks only for
// the three game sizes in both display formats, not for an exact list.
TEST_F(AdapterTest, DisplaysGiveAHalAndAReferenceDeviceWithTheGameSizes) {
  d3d = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  ASSERT_GE(d3d->GetAdapterCount(), 1u);
  D3DADAPTER_IDENTIFIER9 id{};
  ASSERT_EQ(d3d->GetAdapterIdentifier(0, 0, &id), D3D_OK);
  EXPECT_GT(std::string(id.Description).size(), 0u);
  for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
    for (auto [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}})
      EXPECT_TRUE(HasMode(format, w, h)) << format << " " << w << "x" << h;
  // A8R8G8B8 is accepted as a full-screen back buffer format in the DeviceTypeTest cases, but it
  // lists no modes as an adapter format.
  EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_A8R8G8B8), 0u) << "not a display format";
  D3DCAPS9 caps{};
  ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_HAL);
  // The HAL must offer hardware transform and lighting, must not be a pure device, and must run
  // vertex shaders of at least 1.1.
  EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
  EXPECT_FALSE(caps.DevCaps & D3DDEVCAPS_PUREDEVICE);
  EXPECT_GE(caps.VertexShaderVersion, D3DVS_VERSION(1, 1));
  EXPECT_TRUE(caps.TextureCaps & D3DPTEXTURECAPS_ALPHA);
  ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3D_OK);
  EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_REF);
  D3DDISPLAYMODE desktop{};
  ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
  // The desktop format must work for a windowed HAL device whose back buffer has the same format.
  EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, desktop.Format, desktop.Format, TRUE), D3D_OK);
  // Adapter indices run from 0 to count - 1, so the count itself is one past the end.
  EXPECT_EQ(d3d->GetAdapterIdentifier(d3d->GetAdapterCount(), 0, &id), D3DERR_INVALIDCALL);
}

TEST_F(AdapterTest, ShapedModesAreListedPerFormat) {
  AdapterShape shape;
  // Two X8R8G8B8 modes that differ only in refresh rate, plus one R5G6B5 mode; the second adapter
  // keeps every default except its description.
  shape.modes = {{800, 600, 60, D3DFMT_X8R8G8B8}, {800, 600, 75, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_R5G6B5}};
  AdapterShape second;
  second.description = "second";
  ASSERT_NE(Create({shape, second}), nullptr);
  EXPECT_EQ(d3d->GetAdapterCount(), 2u);
  // Modes are counted per format, so three shaped modes give 2 for X8R8G8B8 and 1 for R5G6B5.
  EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 2u);
  EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_R5G6B5), 1u);
  D3DDISPLAYMODE mode{};
  // Index 1 within X8R8G8B8 is the 75 Hz entry, so modes keep the order they were shaped in; index
  // 2 is past the two listed.
  ASSERT_EQ(d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 1, &mode), D3D_OK);
  EXPECT_EQ(mode.RefreshRate, 75u);
  EXPECT_EQ(d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 2, &mode), D3DERR_INVALIDCALL);
  D3DADAPTER_IDENTIFIER9 id{};
  ASSERT_EQ(d3d->GetAdapterIdentifier(1, 0, &id), D3D_OK);
  EXPECT_STREQ(id.Description, "second");
}

// What CheckDeviceType answers on three machines.
struct TypeCase {
  // Name passed to Machine to pick the shaped adapter.
  const char* machine;
  D3DDEVTYPE type;
  D3DFORMAT adapterFormat;
  D3DFORMAT backBufferFormat;
  BOOL windowed;
  // The exact HRESULT CheckDeviceType must return for this case.
  HRESULT expected;
};

// gtest uses this to name each case in failure output.
void PrintTo(const TypeCase& c, std::ostream* os) {
  *os << c.machine << ", type " << c.type << ", formats " << c.adapterFormat << "/" << c.backBufferFormat
      << (c.windowed ? ", windowed" : ", full screen");
}

// Builds an adapter shape from a machine name. "only REF" drops the HAL, "no window" offers no
// windowed back buffer formats, and "16-bit desktop" puts the desktop and the only windowed format
// at R5G6B5. Any other name, such as "normal", returns the default shape unchanged.
AdapterShape Machine(const std::string& name) {
  AdapterShape shape;
  if (name == "only REF") shape.hal = false;
  if (name == "no window") shape.windowedFormats.clear();
  if (name == "16-bit desktop") {
    shape.desktop.Format = D3DFMT_R5G6B5;
    shape.windowedFormats = {D3DFMT_R5G6B5};
  }
  return shape;
}

class DeviceTypeTest : public AdapterTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(DeviceTypeTest, Answers) {
  const TypeCase& c = GetParam();
  // Adapter 0 is the single shaped machine.
  ASSERT_NE(Create({Machine(c.machine)}), nullptr);
  EXPECT_EQ(d3d->CheckDeviceType(0, c.type, c.adapterFormat, c.backBufferFormat, c.windowed), c.expected)
      << c.machine;
}

// On a normal machine an X8R8G8B8 adapter takes an A8R8G8B8 back buffer in full screen but not an
// R5G6B5 one, and A8R8G8B8 is refused as the adapter format. Asking for a HAL on a REF-only
// machine is an invalid call, not merely unavailable. A machine with no windowed formats still
// allows full screen. A 16-bit desktop refuses a 32-bit windowed device.
INSTANTIATE_TEST_SUITE_P(
    Machines, DeviceTypeTest,
    ::testing::Values(
        TypeCase{"normal", D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE, D3D_OK},
        TypeCase{"normal", D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE, D3D_OK},
        TypeCase{"normal", D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, FALSE, D3D_OK},
        TypeCase{"normal", D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, FALSE, D3DERR_NOTAVAILABLE},
        TypeCase{"normal", D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, FALSE, D3DERR_NOTAVAILABLE},
        TypeCase{"normal", D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE, D3D_OK},
        TypeCase{"only REF", D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE, D3DERR_INVALIDCALL},
        TypeCase{"only REF", D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE, D3D_OK},
        TypeCase{"no window", D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE, D3DERR_NOTAVAILABLE},
        TypeCase{"no window", D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE, D3D_OK},
        TypeCase{"16-bit desktop", D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE, D3D_OK},
        TypeCase{"16-bit desktop", D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE, D3DERR_NOTAVAILABLE}));

// Unlike CheckDeviceType, which answers D3DERR_INVALIDCALL for the missing HAL, GetDeviceCaps
// answers D3DERR_NOTAVAILABLE.
TEST_F(AdapterTest, OnlyReferenceDeviceHasNoHalCaps) {
  ASSERT_NE(Create({Machine("only REF")}), nullptr);
  D3DCAPS9 caps{};
  EXPECT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3D_OK);
}

TEST_F(AdapterTest, ShapedCapsAreReported) {
  // TextureCaps is assigned outright, not masked, so every alpha capability bit of the default
  // caps is gone.
  AdapterShape weak;
  weak.halCaps.VertexShaderVersion = D3DVS_VERSION(0, 0);
  weak.halCaps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE;
  ASSERT_NE(Create({weak}), nullptr);
  D3DCAPS9 caps{};
  ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_EQ(caps.VertexShaderVersion, D3DVS_VERSION(0, 0));
  EXPECT_FALSE(caps.TextureCaps & (D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_ALPHAPALETTE));
}

// Depth formats in the order device selection tries them.
struct DepthCase {
  // Depth format passed to both CheckDeviceFormat and CheckDepthStencilMatch.
  D3DFORMAT depth;
  HRESULT expected;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << "format " << c.depth; }

class DepthFormatTest : public AdapterTest, public ::testing::WithParamInterface<DepthCase> {};

// The default shape must give the same answer from the usage check and from the match against an
// X8R8G8B8 target.
TEST_P(DepthFormatTest, FormatAndMatchAgree) {
  ASSERT_NE(Create({AdapterShape{}}), nullptr);
  D3DFORMAT depth = GetParam().depth;
  EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, depth),
            GetParam().expected);
  EXPECT_EQ(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, depth),
            GetParam().expected);
}

// Of the six formats, the default shape offers D16, D24X8, D24S8 and D32, and refuses D15S1 and
// D24X4S4.
INSTANTIATE_TEST_SUITE_P(SelectionOrder, DepthFormatTest,
                         ::testing::Values(DepthCase{D3DFMT_D16, D3D_OK}, DepthCase{D3DFMT_D15S1, D3DERR_NOTAVAILABLE},
                                           DepthCase{D3DFMT_D24X8, D3D_OK}, DepthCase{D3DFMT_D24S8, D3D_OK},
                                           DepthCase{D3DFMT_D24X4S4, D3DERR_NOTAVAILABLE},
                                           DepthCase{D3DFMT_D32, D3D_OK}));

TEST_F(AdapterTest, ShapedDepthListLimitsTheChoice) {
  AdapterShape shape;
  // Replacing the list leaves only D16, so D24X8, which the default offers, is now refused.
  shape.depthFormats = {D3DFMT_D16};
  ASSERT_NE(Create({shape}), nullptr);
  EXPECT_EQ(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D16), D3D_OK);
  EXPECT_EQ(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D24X8),
            D3DERR_NOTAVAILABLE);
}

TEST_F(AdapterTest, TextureFormatsOfTheGameAreAvailable) {
  ASSERT_NE(Create({AdapterShape{}}), nullptr);
  // All five formats must be available as HAL textures on an X8R8G8B8 adapter. A8 is not offered,
  // and the fault tests show CreateTexture refusing it too.
  for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_R5G6B5})
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, format), D3D_OK) << format;
  EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_A8),
            D3DERR_NOTAVAILABLE);
}

// CreateDevice on a shaped adapter with a real (hidden) window.
struct CreateCase {
  // Label shown in failure messages and by PrintTo.
  const char* name;
  const char* machine;
  D3DDEVTYPE type;
  // Behaviour flags passed unchanged to CreateDevice.
  DWORD behaviour;
  BOOL windowed;
  UINT width, height;
  // D3DFMT_UNKNOWN would mean no automatic depth buffer; every listed case names a format.
  D3DFORMAT depth;
  HRESULT expected;
};

void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.name; }

class CreateDeviceTest : public AdapterTest, public ::testing::WithParamInterface<CreateCase> {};

// Each case makes its own hidden 64×64 window and destroys it at the end.
TEST_P(CreateDeviceTest, Answers) {
  const CreateCase& c = GetParam();
  ASSERT_NE(Create({Machine(c.machine)}), nullptr);
  HWND window = platform::CreateGraphicsWindow(64, 64, "create");
  ASSERT_NE(window, nullptr);
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = c.width;
  pp.BackBufferHeight = c.height;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.hDeviceWindow = window;
  pp.Windowed = c.windowed;
  // A depth buffer is requested whenever a format is named, including formats the adapter refuses.
  pp.EnableAutoDepthStencil = c.depth != D3DFMT_UNKNOWN;
  pp.AutoDepthStencilFormat = c.depth;
  IDirect3DDevice9* device = nullptr;
  EXPECT_EQ(d3d->CreateDevice(0, c.type, window, c.behaviour, &pp, &device), c.expected) << c.name;
  // On failure the output pointer must stay null, and on success it must be set.
  EXPECT_EQ(device != nullptr, c.expected == D3D_OK) << c.name;
  if (device) {
    // BackBufferCount was passed as 0; CreateDevice writes the single back buffer it made back
    // into the caller's parameters.
    EXPECT_EQ(pp.BackBufferCount, 1u) << "filled in";
    D3DCAPS9 caps{};
    ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
    // The device must report the type it was asked for, so a REF request is not turned into a HAL.
    EXPECT_EQ(caps.DeviceType, c.type);
    device->Release();
  }
  platform::DestroyGraphicsWindow(window);
}

// Shorthand for the usual behaviour flag.
constexpr DWORD kHw = D3DCREATE_HARDWARE_VERTEXPROCESSING;

// A full-screen size must be one of the listed modes: 640×480 is, 64×64 is not. Exactly one vertex
// processing flag is required. A pure device with software processing is refused. The depth format
// must be one the adapter offers. A HAL on a REF-only machine is unavailable while REF works.
// Windowed mode needs a windowed format.
INSTANTIATE_TEST_SUITE_P(
    Parameters, CreateDeviceTest,
    ::testing::Values(
        CreateCase{"windowed HAL", "normal", D3DDEVTYPE_HAL, kHw, TRUE, 64, 64, D3DFMT_D24X8, D3D_OK},
        CreateCase{"software processing", "normal", D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING, TRUE, 64, 64,
                   D3DFMT_D16, D3D_OK},
        CreateCase{"full screen listed mode", "normal", D3DDEVTYPE_HAL, kHw, FALSE, 640, 480, D3DFMT_D16, D3D_OK},
        CreateCase{"full screen unlisted mode", "normal", D3DDEVTYPE_HAL, kHw, FALSE, 64, 64, D3DFMT_D16,
                   D3DERR_INVALIDCALL},
        CreateCase{"no processing flag", "normal", D3DDEVTYPE_HAL, 0, TRUE, 64, 64, D3DFMT_D16, D3DERR_INVALIDCALL},
        CreateCase{"two processing flags", "normal", D3DDEVTYPE_HAL, kHw | D3DCREATE_MIXED_VERTEXPROCESSING, TRUE, 64,
                   64, D3DFMT_D16, D3DERR_INVALIDCALL},
        CreateCase{"pure software", "normal", D3DDEVTYPE_HAL,
                   D3DCREATE_PUREDEVICE | D3DCREATE_SOFTWARE_VERTEXPROCESSING, TRUE, 64, 64, D3DFMT_D16,
                   D3DERR_INVALIDCALL},
        CreateCase{"depth format not offered", "normal", D3DDEVTYPE_HAL, kHw, TRUE, 64, 64, D3DFMT_D15S1,
                   D3DERR_INVALIDCALL},
        CreateCase{"HAL on a REF-only machine", "only REF", D3DDEVTYPE_HAL, kHw, TRUE, 64, 64, D3DFMT_D16,
                   D3DERR_NOTAVAILABLE},
        CreateCase{"REF on a REF-only machine", "only REF", D3DDEVTYPE_REF, kHw, TRUE, 64, 64, D3DFMT_D16, D3D_OK},
        CreateCase{"windowed without a window format", "no window", D3DDEVTYPE_HAL, kHw, TRUE, 64, 64, D3DFMT_D16,
                   D3DERR_NOTAVAILABLE}));

// A zero back buffer size and format in windowed mode are filled in from the window's 48×32 client
// area and X8R8G8B8, both in pp and in the real back buffer. hDeviceWindow stays null, so the
// window comes from the CreateDevice argument.
TEST_F(AdapterTest, WindowedSizeZeroTakesTheClientArea) {
  ASSERT_NE(Create({AdapterShape{}}), nullptr);
  HWND window = platform::CreateGraphicsWindow(48, 32, "client");
  ASSERT_NE(window, nullptr);
  D3DPRESENT_PARAMETERS pp{};
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.Windowed = TRUE;
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, kHw, &pp, &device), D3D_OK);
  EXPECT_EQ(pp.BackBufferWidth, 48u);
  EXPECT_EQ(pp.BackBufferHeight, 32u);
  EXPECT_EQ(pp.BackBufferFormat, D3DFMT_X8R8G8B8);
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface), D3D_OK);
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(surface->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Width, 48u);
  EXPECT_EQ(desc.Height, 32u);
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
  surface->Release();
  device->Release();
  platform::DestroyGraphicsWindow(window);
}

// The handle is a made-up value that no window creation returned; CreateDevice must refuse it and
// leave the device pointer null.
TEST_F(AdapterTest, AnUnknownWindowIsRefused) {
  ASSERT_NE(Create({AdapterShape{}}), nullptr);
  D3DPRESENT_PARAMETERS pp{};
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.Windowed = TRUE;
  IDirect3DDevice9* device = nullptr;
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, reinterpret_cast<HWND>(0x1234), kHw, &pp, &device),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device, nullptr);
}

}  // namespace
