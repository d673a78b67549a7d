/*
 * Checks the table that translates between SDL scancodes, DirectInput key codes and key names.
 * Listed key cases must translate both ways and by name, and every known code must round-trip to
 * its own scancode. Whole scancode ranges must be covered, and unknown or out-of-range inputs must
 * give 0 or null. Names are matched without regard to case, with or without the DIK_ prefix.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <string>

#include "platform/dinput/dinput.h"
#include "platform/dinput/scancode_table.h"

namespace {

// One key as each side sees it; value is the number config.dat holds, so the table must agree with
// it exactly.
struct KeyCase {
  SDL_Scancode scancode;
  int dik;
  int value;  // the code as config.dat stores it
  const char* name;
};

// The keys the default assignments use, and a spread of the others.
const KeyCase kKeyCases[] = {
    {SDL_SCANCODE_G, DIK_G, 34, "G"},
    {SDL_SCANCODE_J, DIK_J, 36, "J"},
    {SDL_SCANCODE_Y, DIK_Y, 21, "Y"},
    {SDL_SCANCODE_H, DIK_H, 35, "H"},
    {SDL_SCANCODE_Z, DIK_Z, 44, "Z"},
    {SDL_SCANCODE_X, DIK_X, 45, "X"},
    {SDL_SCANCODE_C, DIK_C, 46, "C"},
    {SDL_SCANCODE_V, DIK_V, 47, "V"},
    {SDL_SCANCODE_F1, DIK_F1, 59, "F1"},
    {SDL_SCANCODE_F2, DIK_F2, 60, "F2"},
    {SDL_SCANCODE_LEFT, DIK_LEFT, 203, "LEFT"},
    {SDL_SCANCODE_RIGHT, DIK_RIGHT, 205, "RIGHT"},
    {SDL_SCANCODE_UP, DIK_UP, 200, "UP"},
    {SDL_SCANCODE_DOWN, DIK_DOWN, 208, "DOWN"},
    {SDL_SCANCODE_COMMA, DIK_COMMA, 51, "COMMA"},
    {SDL_SCANCODE_PERIOD, DIK_PERIOD, 52, "PERIOD"},
    {SDL_SCANCODE_SLASH, DIK_SLASH, 53, "SLASH"},
    {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH, 43, "BACKSLASH"},
    {SDL_SCANCODE_ESCAPE, DIK_ESCAPE, 0x01, "ESCAPE"},
    {SDL_SCANCODE_RETURN, DIK_RETURN, 0x1C, "RETURN"},
    {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER, 0x9C, "NUMPADENTER"},
    {SDL_SCANCODE_SPACE, DIK_SPACE, 0x39, "SPACE"},
    {SDL_SCANCODE_LSHIFT, DIK_LSHIFT, 0x2A, "LSHIFT"},
    {SDL_SCANCODE_RCTRL, DIK_RCONTROL, 0x9D, "RCONTROL"},
    {SDL_SCANCODE_RALT, DIK_RMENU, 0xB8, "RMENU"},
    {SDL_SCANCODE_KP_0, DIK_NUMPAD0, 0x52, "NUMPAD0"},
    {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE, 0xB5, "DIVIDE"},
    {SDL_SCANCODE_F12, DIK_F12, 0x58, "F12"},
    {SDL_SCANCODE_PAGEDOWN, DIK_NEXT, 0xD1, "NEXT"},
    {SDL_SCANCODE_DELETE, DIK_DELETE, 0xD3, "DELETE"},
    {SDL_SCANCODE_INTERNATIONAL3, DIK_YEN, 0x7D, "YEN"},
    {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102, 0x56, "OEM_102"},
};

class KeyTable : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, TranslatesBothWaysWithTheStoredValue) {
  const KeyCase& c = GetParam();
  // Pins the DIK constant itself to the stored number, so a changed constant shows here rather
  // than as a misread config.
  EXPECT_EQ(c.dik, c.value);
  EXPECT_EQ(platform::DikFromScancode(c.scancode), c.value);
  EXPECT_EQ(platform::ScancodeFromDik(c.value), c.scancode);
  ASSERT_NE(platform::DikName(c.value), nullptr);
  EXPECT_STREQ(platform::DikName(c.value), c.name);
  EXPECT_EQ(platform::DikFromName(c.name), c.value);
}

// The name generator uses each case's key name as its test-name suffix, so a failure names the
// key.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// ScancodeFromDik gives each known code's main scancode. The set catches two codes landing on the
// same scancode, and the name lookup must lead back to the same code.
TEST(KeyTableSanity, EveryKnownCodeMapsBackToItself) {
  const std::vector<int>& known = platform::KnownDikCodes();
  ASSERT_GE(known.size(), 120u);  // a full keyboard and the media keys
  std::set<int> scancodes;
  for (int dik : known) {
    SCOPED_TRACE(dik);
    int scancode = platform::ScancodeFromDik(dik);
    ASSERT_NE(scancode, 0);
    EXPECT_EQ(platform::DikFromScancode(scancode), dik);
    EXPECT_TRUE(scancodes.insert(scancode).second) << "two codes share a main key";
    ASSERT_NE(platform::DikName(dik), nullptr);
    EXPECT_EQ(platform::DikFromName(platform::DikName(dik)), dik);
  }
}

TEST(KeyTableSanity, EveryLetterDigitAndFunctionKeyIsThere) {
  // The three loops cover SDL's contiguous runs of letters then digits, Return through the keypad
  // period, and the eight modifiers from left Ctrl to right GUI. Every scancode in them must have
  // a code.
  for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_0; ++sc) EXPECT_NE(platform::DikFromScancode(sc), 0) << sc;
  for (int sc = SDL_SCANCODE_RETURN; sc <= SDL_SCANCODE_KP_PERIOD; ++sc)
    EXPECT_NE(platform::DikFromScancode(sc), 0) << SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
  for (int sc = SDL_SCANCODE_LCTRL; sc <= SDL_SCANCODE_RGUI; ++sc) EXPECT_NE(platform::DikFromScancode(sc), 0) << sc;
}

// Some scancodes share a code with another key and read as that code, but the code translates back
// only to its main key, here SDL_SCANCODE_BACKSLASH.
TEST(KeyTableSanity, SecondKeysOfACodeReadAsTheirMainKey) {
  EXPECT_EQ(platform::DikFromScancode(SDL_SCANCODE_NONUSHASH), DIK_BACKSLASH);
  EXPECT_EQ(platform::DikFromScancode(SDL_SCANCODE_AUDIOMUTE), DIK_MUTE);
  EXPECT_EQ(platform::ScancodeFromDik(DIK_BACKSLASH), SDL_SCANCODE_BACKSLASH);
}

// 0 means no key in both directions and null means no name. Negative numbers and values at or past
// the table ends (SDL_NUM_SCANCODES, 256, 300) give nothing as well.
TEST(KeyTableSanity, UnknownKeysAndCodesGiveNothing) {
  EXPECT_EQ(platform::DikFromScancode(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(platform::DikFromScancode(SDL_SCANCODE_F24), 0);
  EXPECT_EQ(platform::DikFromScancode(-1), 0);
  EXPECT_EQ(platform::DikFromScancode(SDL_NUM_SCANCODES), 0);
  EXPECT_EQ(platform::ScancodeFromDik(0), 0);
  EXPECT_EQ(platform::ScancodeFromDik(0x54), 0);  // no key gives it
  EXPECT_EQ(platform::ScancodeFromDik(256), 0);
  EXPECT_EQ(platform::ScancodeFromDik(-3), 0);
  EXPECT_EQ(platform::DikName(0), nullptr);
  EXPECT_EQ(platform::DikName(300), nullptr);
  EXPECT_EQ(platform::DikFromName("NOSUCHKEY"), 0);
  // A null name is accepted and gives 0.
  EXPECT_EQ(platform::DikFromName(nullptr), 0);
}

TEST(KeyTableSanity, NamesIgnoreCaseAndThePrefix) {
  EXPECT_EQ(platform::DikFromName("dik_left"), DIK_LEFT);
  EXPECT_EQ(platform::DikFromName("Return"), DIK_RETURN);
  EXPECT_EQ(platform::DikFromName("DIK_F1"), DIK_F1);
}

}  // namespace
