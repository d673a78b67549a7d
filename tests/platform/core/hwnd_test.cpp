/*
 * Checks the window handle registry: registering an SDL window gives a non-null handle, the same
 * one on repeat and a different one per window; lookups work both ways; unregistering clears both
 * directions, and null registers nothing.
 */
#include <gtest/gtest.h>

#include "platform/core/hwnd.h"

TEST(HwndTest, HandlesMapBothWaysUntilUnregistered) {
  auto* a = reinterpret_cast<SDL_Window*>(0x1000);
  auto* b = reinterpret_cast<SDL_Window*>(0x2000);
  HWND ha = platform::RegisterWindow(a);
  HWND hb = platform::RegisterWindow(b);
  ASSERT_NE(ha, nullptr);
  EXPECT_NE(ha, hb);
  EXPECT_EQ(platform::RegisterWindow(a), ha);  // one handle per window
  EXPECT_EQ(platform::WindowFromHandle(hb), b);
  EXPECT_EQ(platform::HandleFromWindow(a), ha);
  platform::UnregisterWindow(ha);
  EXPECT_EQ(platform::WindowFromHandle(ha), nullptr);
  EXPECT_EQ(platform::HandleFromWindow(a), nullptr);
  EXPECT_EQ(platform::RegisterWindow(nullptr), nullptr);
  platform::UnregisterWindow(hb);
}
