// The launcher's dialog drawn on a headless device: its controls where the
// template puts them, the status lines at their pixels, and the mouse and
// keys reaching the launcher and the edit fields.
#include <gtest/gtest.h>

#include <string>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test_surface.h"
#include "platform/gl/gl_window.h"
#include "tests/support/pixels.h"
#include "tests/tools/netvstool/launcher_test_util.h"
#include "tools/netvstool/dialog_layout.h"
#include "tools/netvstool/dialog_ui.h"

namespace {

using namespace netvstool;
using platform::d3d9::ReadPixel;
using vq::test::Channel;

// Average of the red, green and blue bytes of an ARGB pixel, 0 to 255; Channel takes the byte's
// shift, so 16 is red and 0 is blue. White gives 255, and DarkPixels counts anything below 100 as
// text.
int Brightness(DWORD argb) { return (Channel(argb, 16) + Channel(argb, 8) + Channel(argb, 0)) / 3; }

// Each test gets a window and a device sized exactly to the dialog, so one back-buffer pixel is
// one dialog pixel and ReadPixel coordinates match ToPixels of the template.
class DialogTest : public ::testing::Test {
 protected:
  // The order is required: the device needs the window, the view needs the device, and the
  // launcher is opened and two frames are drawn before the test runs, so the first pixel reads see
  // a painted dialog. A failed ASSERT returns early and leaves later members null, which TearDown
  // allows for.
  void SetUp() override {
    window = platform::CreateGraphicsWindow(kDialogWidth, kDialogHeight, kCaption);
    ASSERT_NE(window, nullptr);
    direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = kDialogWidth;
    pp.BackBufferHeight = kDialogHeight;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = TRUE;
    ASSERT_EQ(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                     &pp, &device),
              D3D_OK);
    ASSERT_EQ(view.Create(window, device), D3D_OK);
    t.launcher.Open();
    Frames(2);
  }
  // Releases in the reverse order of creation; the null checks cover a SetUp that stopped part
  // way.
  void TearDown() override {
    view.Release();
    if (device) device->Release();
    if (direct3D) direct3D->Release();
    if (window) platform::DestroyGraphicsWindow(window);
  }

  // An ASSERT inside a helper only returns from the helper, so the calling test carries on after a
  // failed frame.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_EQ(view.Frame(t.launcher), D3D_OK);
  }
  // The centre of a control, in pixels.
  POINT Centre(int id, float dx = 0) const {
    // FindDialogItem returns null for an id with no control (see FindDialogItem(0) below), and
    // this dereferences it, so id must be a template control. dx moves the point right, away from
    // a centred caption.
    const DialogItem* item = FindDialogItem(id);
    return POINT{static_cast<LONG>(ToPixels(item->x) + ToPixels(item->width) / 2 + dx),
                 static_cast<LONG>(ToPixels(item->y) + ToPixels(item->height) / 2)};
  }
  // A move first so the view knows where the pointer is, then a press and release at the same
  // point; four frames let the command act and the dialog repaint.
  void Click(POINT p) {
    view.HandleMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    view.HandleMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    view.HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    Frames(4);
  }
  // With no character only the key messages are sent; the tests rely on the edit field turning
  // VK_OEM_PERIOD alone into '.'.
  void Type(int vk, char c = 0) {
    view.HandleMessage(WM_KEYDOWN, vk, 0);
    if (c) view.HandleMessage(WM_CHAR, static_cast<unsigned char>(c), 0);
    view.HandleMessage(WM_KEYUP, vk, 0);
    Frames(2);
  }
  // Dark (text) pixels in a band of rows.
  int DarkPixels(int left, int top, int right, int bottom) {
    // Only every second row is read; the band is half-open, so right and bottom are excluded.
    int dark = 0;
    for (int y = top; y < bottom; y += 2)
      for (int x = left; x < right; ++x) dark += Brightness(ReadPixel(device, x, y)) < 100;
    return dark;
  }

  HWND window = nullptr;
  IDirect3D9* direct3D = nullptr;
  IDirect3DDevice9* device = nullptr;
  DialogView view;
  nvtool::TestLauncher t{"vq_netvstool_dialog"};
};

TEST(DialogLayout, TemplateInPixels) {
  // The width rounds to nearest (+0.5 before truncating) but the height truncates, so ToPixels of
  // the unit height must lie in [kDialogHeight, kDialogHeight + 1).
  EXPECT_EQ(kDialogWidth, static_cast<int>(ToPixels(kDialogUnitsWide) + 0.5f));
  EXPECT_EQ(kDialogHeight, static_cast<int>(ToPixels(kDialogUnitsHigh)));
  // The status lines sit inside their frames (group boxes at 25,105 and 25,200).
  EXPECT_GT(kServerStatusX, ToPixels(25));
  EXPECT_GT(kServerStatusY, ToPixels(105));
  EXPECT_LT(kServerStatusY + kFontPixels, ToPixels(125));
  EXPECT_GT(kClientStatusY, ToPixels(200));
  EXPECT_LT(kClientStatusY + kFontPixels, ToPixels(220));
  // Positions and sizes here are in dialog units, as the template stores them, not pixels;
  // captions are matched exactly, including the two spaces in the client role's.
  struct Expected {
    int id;
    const char* text;
    int x, y, w, h;
  };
  const Expected controls[] = {
      {kIdClose, "Close", 160, 20, 45, 14},       {kIdGameStart, "Game Start", 160, 55, 45, 14},
      {kIdServerRole, "Server (Player1)", 15, 55, 65, 15}, {kIdClientRole, "Client  (Player2)", 15, 150, 65, 15},
      {kIdWait, "Wait", 160, 70, 45, 15},         {kIdConnect, "Connect", 160, 165, 45, 15},
      {kIdRate10, "10", 80, 95, 20, 10},          {kIdAddress, "", 26, 180, 65, 15},
      {kIdName, "", 10, 20, 80, 15},
  };
  for (const Expected& e : controls) {
    const DialogItem* item = FindDialogItem(e.id);
    ASSERT_NE(item, nullptr) << e.id;
    EXPECT_STREQ(item->text, e.text);
    EXPECT_EQ(item->x, e.x) << e.id;
    EXPECT_EQ(item->y, e.y) << e.id;
    EXPECT_EQ(item->width, e.w) << e.id;
    EXPECT_EQ(item->height, e.h) << e.id;
  }
  int groups = 0;
  // Counts group boxes over the whole item table: four frames are expected.
  for (std::size_t i = 0; i < kDialogItemCount; ++i) groups += kDialogItems[i].kind == ItemKind::kGroupBox;
  EXPECT_EQ(groups, 4);
  // Id 0 matches no control; Centre must never be given such an id.
  EXPECT_EQ(FindDialogItem(0), nullptr);
}

TEST_F(DialogTest, StatusLinesArePaintedAtTheirPixels) {
  // No role yet, so the server line is blank; after the server role its prompt fills the band, and
  // more than 40 dark pixels in 200 by 12 (alternate rows) is a loose threshold for a line of
  // text.
  EXPECT_EQ(DarkPixels(kServerStatusX, kServerStatusY, kServerStatusX + 200, kServerStatusY + 12), 0);
  t.launcher.Command(kIdServerRole);
  Frames(1);
  EXPECT_GT(DarkPixels(kServerStatusX, kServerStatusY, kServerStatusX + 200, kServerStatusY + 12), 40);
  // Nothing left of the line's start, inside its frame, nor in the client's line.
  EXPECT_EQ(DarkPixels(40, kServerStatusY, kServerStatusX - 1, kServerStatusY + 12), 0);
  EXPECT_EQ(DarkPixels(kClientStatusX, kClientStatusY, kClientStatusX + 200, kClientStatusY + 12), 0);
  // Switching to the client role paints the client line and clears the server one.
  t.launcher.Command(kIdClientRole);
  Frames(1);
  EXPECT_GT(DarkPixels(kClientStatusX, kClientStatusY, kClientStatusX + 200, kClientStatusY + 12), 40);
  EXPECT_EQ(DarkPixels(kServerStatusX, kServerStatusY, kServerStatusX + 200, kServerStatusY + 12), 0);
}

TEST_F(DialogTest, ControlsShowWhetherTheyAreEnabled) {
  // The face, an edit field's white, an enabled button's blue; a disabled
  // button is paler than an enabled one.
  EXPECT_TRUE(vq::test::ColourNear(ReadPixel(device, 3, 3), kFaceColour));
  // Sampled 30 pixels right of the name field's centre, inside its white.
  const POINT name = Centre(kIdName, 30);
  EXPECT_TRUE(vq::test::ColourNear(ReadPixel(device, name.x, name.y), D3DCOLOR_XRGB(255, 255, 255), 3));
  const POINT close = Centre(kIdClose, 18);
  const DWORD enabled = ReadPixel(device, close.x, close.y);
  EXPECT_GT(Channel(enabled, 0), Channel(enabled, 16) + 20);  // more blue than red
  const POINT wait = Centre(kIdWait, 18);
  const DWORD disabled = ReadPixel(device, wait.x, wait.y);
  // Wait starts disabled until a role is chosen, so it must be drawn brighter than the enabled
  // Close.
  EXPECT_GT(Brightness(disabled), Brightness(enabled) + 10);
  t.launcher.Command(kIdServerRole);
  Frames(1);
  // With the server role Wait becomes enabled and its face matches Close's within 3.
  EXPECT_TRUE(vq::test::ColourNear(ReadPixel(device, wait.x, wait.y), enabled, 3));
}

TEST_F(DialogTest, ClicksAreTheLaunchersCommands) {
  const DialogItem* serverRole = FindDialogItem(kIdServerRole);
  // Clicked 6 pixels inside the radio button's left edge rather than at its centre.
  Click(POINT{static_cast<LONG>(ToPixels(serverRole->x) + 6), Centre(kIdServerRole).y});
  EXPECT_EQ(t.launcher.controls().role, 1);
  EXPECT_EQ(t.launcher.ServerStatus(), "Set information, and push \"Wait\".");
  const DialogItem* rate30 = FindDialogItem(kIdRate30);
  Click(POINT{static_cast<LONG>(ToPixels(rate30->x) + 6), Centre(kIdRate30).y});
  // The rate button responds only because a role is already chosen.
  EXPECT_EQ(t.launcher.controls().frameRate, 30);
  // A click on a disabled button does nothing.
  Click(Centre(kIdConnect));
  EXPECT_EQ(t.launcher.ClientState(), 0);
  EXPECT_EQ(t.launcher.ClientStatus(), "");
  Click(Centre(kIdClose));
  EXPECT_TRUE(t.launcher.Ended());
  // Close saves the settings: empty name, role 1, the default port 11000 and the rate 30 just
  // clicked.
  EXPECT_EQ(t.NetVsBytes(), nvtool::NetVsOf("", 1, 11000, 30));
}

TEST_F(DialogTest, KeysTypeIntoTheFields) {
  Click(Centre(kIdName));
  Type('A', 'a');
  Type('B', 'B');
  Type(VK_OEM_PERIOD);
  Type('7', '7');
  // 'A' arrives as 'a' because the WM_CHAR carries the text, while the period comes from the key
  // alone.
  EXPECT_EQ(t.launcher.controls().name, "aB.7");
  Type(VK_BACK);
  EXPECT_EQ(t.launcher.controls().name, "aB.");
  // The port fields take digits only.
  t.launcher.Command(kIdClientRole);
  Frames(1);
  // The client port field is enabled only after the client role is chosen.
  Click(Centre(kIdClientPort));
  // VK_END puts the caret after "11000", so the accepted digit is appended; 'x' and '.' are
  // refused, giving "110005".
  Type(VK_END);
  Type('X', 'x');
  Type(VK_OEM_PERIOD);
  Type('5', '5');
  EXPECT_EQ(t.launcher.controls().clientPort, "110005");
}

}  // namespace
