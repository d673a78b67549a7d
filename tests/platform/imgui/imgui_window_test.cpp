// Dear ImGui drawn through a headless Direct3D 9 device: a window's pixels
// reach the back buffer inside its clip rectangle, mouse messages click its
// buttons, the font gets the characters it is asked for, and the device's
// state is given back after drawing.
#include <gtest/gtest.h>

#include <imgui.h>

#include "platform/imgui/imgui_window.h"
#include "tests/platform/d3d9/d3d9_test_util.h"

namespace {

using namespace d3d9_test;

constexpr D3DCOLOR kBackground = D3DCOLOR_XRGB(0, 0, 0);

class ImGuiWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t_.Open());
    d = t_.device;
    ASSERT_EQ(ui_.Create(t_.window, d, 13.0f), D3D_OK);
  }
  void TearDown() override {
    ui_.Release();
    t_.Close();
  }

  // One frame: a window filling the back buffer with a button; true when it was clicked.
  bool Frame(POINT* buttonCentre = nullptr) {
    bool clicked = false;
    EXPECT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0), D3D_OK);
    EXPECT_EQ(d->BeginScene(), D3D_OK);
    EXPECT_EQ(ui_.NewFrame(), D3D_OK);
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(kSize, kSize));
    ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::SetCursorPos(ImVec2(16, 24));
    clicked = ImGui::Button("Go", ImVec2(30, 20));
    ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    if (buttonCentre) *buttonCentre = POINT{static_cast<LONG>((a.x + b.x) / 2), static_cast<LONG>((a.y + b.y) / 2)};
    ImGui::End();
    EXPECT_EQ(ui_.Render(), D3D_OK);
    EXPECT_EQ(d->EndScene(), D3D_OK);
    return clicked;
  }

  TestDevice t_;
  IDirect3DDevice9* d = nullptr;
  platform::ImGuiWindow ui_;
};

TEST_F(ImGuiWindowTest, WindowAndButtonAreDrawnIntoTheBackBuffer) {
  POINT centre{};
  Frame(&centre);
  // The light style: a near-white window, a bluish button.
  DWORD window = ReadPixel(d, 4, 60);
  EXPECT_GT(Channel(window, 16), 200);
  EXPECT_GT(Channel(window, 0), 200);
  DWORD button = ReadPixel(d, centre.x - 12, centre.y + 7);
  EXPECT_GT(Channel(button, 0), Channel(button, 16) + 30);  // more blue than red
}

TEST_F(ImGuiWindowTest, APressAndAReleaseBetweenTwoFramesStillClick) {
  POINT centre{};
  Frame(&centre);
  ASSERT_TRUE(ui_.HandleMessage(WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y)));
  ASSERT_TRUE(ui_.HandleMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y)));
  ASSERT_TRUE(ui_.HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y)));
  EXPECT_FALSE(ui_.HandleMessage(WM_KEYDOWN, VK_RETURN, 0));
  bool clicked = false;
  for (int i = 0; i < 4; ++i) clicked = Frame() || clicked;
  EXPECT_TRUE(clicked);
  // A press outside the button clicks nothing.
  ui_.HandleMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 60));
  ui_.HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 60));
  clicked = false;
  for (int i = 0; i < 4; ++i) clicked = Frame() || clicked;
  EXPECT_FALSE(clicked);
}

TEST_F(ImGuiWindowTest, TheFontHoldsTheCharactersAskedFor) {
  EXPECT_FALSE(platform::ImGuiWindow::FontPath().empty());
  Frame();
  EXPECT_TRUE(ui_.HasGlyph('A'));
  EXPECT_FALSE(ui_.HasGlyph(0x9009));  // 选, not asked for yet
  ui_.NeedText("选择文件输出路径");
  Frame();
  for (unsigned c : {0x9009u, 0x62E9u, 0x8F93u, 0x5F84u}) EXPECT_TRUE(ui_.HasGlyph(c)) << std::hex << c;
}

TEST_F(ImGuiWindowTest, DrawingGivesTheDeviceStateBack) {
  d->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  const RECT whole{0, 0, kSize, kSize};
  d->SetScissorRect(&whole);
  Frame();
  DWORD value = 1;
  d->GetRenderState(D3DRS_SCISSORTESTENABLE, &value);
  EXPECT_EQ(value, 0u);
  d->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(value, 0u);
  RECT scissor{};
  d->GetScissorRect(&scissor);
  EXPECT_EQ(scissor.right, kSize);
  EXPECT_EQ(scissor.bottom, kSize);
  IDirect3DBaseTexture9* texture = reinterpret_cast<IDirect3DBaseTexture9*>(1);
  d->GetTexture(0, &texture);
  EXPECT_EQ(texture, nullptr);
}

}  // namespace
