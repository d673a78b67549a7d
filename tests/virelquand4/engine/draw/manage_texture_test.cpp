/*
 * Checks the texture manager. Slots are numbered from 1 and shared by file name through a
 * reference count. A freed slot is reused lowest first, and loading stops for good once slot 999
 * has been handed out. A failed load leaves no slot behind. Textures come from a test archive of
 * BMT and BMA images built by the writers, or from plain 24-bit BMP files written to disk. They
 * are converted to 32-bit texels, or in 16-bit mode to a packed format with transparency rules.
 * The fixture builds a device, the archive and a 32-bit manager in that order.
 */
#include "virelquand4/engine/draw/manage_texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demo/writers/texture_writers.h"
#include "tests/support/d3d_test_env.h"

using namespace vq4;

namespace {

using platform::d3d9::Call;
using platform::d3d9::RecordedCall;

// These are the exact log lines the manager writes, and each one is compared whole, including the
// trailing newline.
const std::string kBmtOpenFailed = "テクスチャ管理クラス：RGBA画像読み込み：ファイルのオープンに失敗しました。\n";
const std::string kNotRgba = "テクスチャ管理クラス：RGBA画像読み込み：RGBA画像ファイルではありません。\n";
const std::string kBmtFailed = "テクスチャ管理クラス：画像ファイル(BMT)の読み込みに失敗しました。\n";
const std::string kBadExtension = "テクスチャ管理クラス：画像ファイル名の拡張子が不正です。\n";
const std::string kTooMany = "テクスチャ管理クラス：テクスチャ生成：管理できるテクスチャ数を超えました。\n";

// A 2 by 2 BMT. At 32 bits it takes 32 x 2 x 2 / 8 = 16 bytes, which is the size the slot and
// total checks expect.
std::vector<std::uint8_t> SmallBmt(std::uint32_t colour = 0xFF336699) {
  return writers::BuildBmt(2, 2, {colour}, {0, 0, 0, 0});
}

// Six valid BMTs, one whose magic is in lower case, a BMA, a BMA stored under a .bmt name so its
// magic is wrong, and a BMT cut two bytes short.
std::vector<writers::Dat1File> StandardFiles() {
  std::vector<writers::Dat1File> files;
  for (int i = 1; i <= 6; ++i) files.push_back({"obj/t" + std::to_string(i) + ".bmt", SmallBmt()});
  // Magic in lower case; a BMA; files that fail.
  std::vector<std::uint8_t> lower = SmallBmt(0xFF00FF00);
  lower[0] = 'b', lower[1] = 'm', lower[2] = 't';
  files.push_back({"obj/lower.bmt", lower});
  files.push_back({"obj/pic.bma", writers::BuildBma(3, 1, {0xFF010203, 0x7F040506, 0x80070809})});
  files.push_back({"obj/wrongmagic.bmt", writers::BuildBma(2, 2, {0, 0, 0, 0})});
  std::vector<std::uint8_t> cut = SmallBmt();
  cut.resize(cut.size() - 2);
  files.push_back({"obj/cut.bmt", cut});
  return files;
}

class TextureManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    manager_ = std::make_unique<CManageTexture>();
    ASSERT_EQ(manager_->Create(device_.device(), 32, 0xFF00FF, 0), S_OK);
  }
  void TearDown() override {
    manager_.reset();
    platform::d3d9::ResetTestSurface();
  }
  int Get(const std::string& name, HRESULT expect = S_OK) {
    // Starts at -7 so a test can see that a failed load writes 0 instead of leaving the value
    // alone.
    int number = -7;
    EXPECT_EQ(manager_->GetTexture(&number, name.c_str()), expect) << name;
    return number;
  }

  vq::test::TestDevice device_;
  vq::test::TestArchive archive_{StandardFiles()};
  std::unique_ptr<CManageTexture> manager_;
};

}  // namespace

TEST_F(TextureManagerTest, CreateSetsUpTheSlotsAndTheTransparentValue) {
  EXPECT_EQ(manager_->HighestSlot(), 0u);
  EXPECT_EQ(manager_->ColourDepth(), 32);
  EXPECT_EQ(manager_->Slot(0).width, 32.0f);
  EXPECT_EQ(manager_->Slot(0).height, 32.0f);
  CManageTexture other;
  // A depth of 24 is treated as 32, and the transparent value is kept as given. In 16-bit mode,
  // 0x80FF0000 becomes 0xFC00: the top bit set for alpha, then five red bits all set, then green
  // and blue at zero.
  other.Create(device_.device(), 24, 0xFF00FF, 0x80FF0000);
  EXPECT_EQ(other.ColourDepth(), 32);  // anything but 16 is 32
  EXPECT_EQ(other.TransparentValue(), 0x80FF0000u);
  CManageTexture sixteen;
  sixteen.Create(device_.device(), 16, 0xFF00FF, 0x80FF0000);
  EXPECT_EQ(sixteen.TransparentValue(), 0xFC00u);
}

TEST_F(TextureManagerTest, SameNameTwiceSharesOneCountedSlot) {
  vq::test::LogCapture log;
  // Both requests get slot 1 with a count of 2. The first release only lowers the count, and the
  // second frees the texture, clears the name and brings the total to 0, while LargestTotal keeps
  // the peak of 16.
  int a = Get("obj/t1.bmt");
  int b = Get("obj/t1.bmt");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(manager_->Slot(1).referenceCount, 2);
  EXPECT_STREQ(manager_->Slot(1).fileName, "obj/t1.bmt");
  EXPECT_EQ(manager_->Slot(1).size, 32u * 2 * 2 / 8);
  EXPECT_EQ(manager_->TotalBytes(), 16);

  manager_->ReleaseTexture(1);
  EXPECT_NE(manager_->Slot(1).texture, nullptr);
  manager_->ReleaseTexture(1);
  EXPECT_EQ(manager_->Slot(1).texture, nullptr);
  EXPECT_STREQ(manager_->Slot(1).fileName, "");
  EXPECT_EQ(manager_->TotalBytes(), 0);
  EXPECT_EQ(manager_->LargestTotal(), 16);
  // Releasing a freed slot, slot 0, a negative index or an index past the table all return S_OK
  // and log nothing.
  EXPECT_EQ(manager_->ReleaseTexture(1), S_OK);  // a third release does nothing
  EXPECT_EQ(manager_->ReleaseTexture(0), S_OK);
  EXPECT_EQ(manager_->ReleaseTexture(-2), S_OK);
  EXPECT_EQ(manager_->ReleaseTexture(5000), S_OK);
  EXPECT_EQ(manager_->HighestSlot(), 1u);  // never lowered
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TextureManagerTest, AFreedLowerSlotIsReusedFirst) {
  // Slots 1 to 5 are filled and slot 3 is freed. The next new name takes slot 3 without raising
  // HighestSlot. t3 itself then needs slot 6, because its old slot has been taken.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Get("obj/t" + std::to_string(i) + ".bmt"), i);
  manager_->ReleaseTexture(3);
  EXPECT_EQ(Get("obj/t6.bmt"), 3);
  EXPECT_EQ(manager_->HighestSlot(), 5u);
  EXPECT_EQ(Get("obj/t3.bmt"), 6);
  EXPECT_EQ(manager_->HighestSlot(), 6u);
}

TEST_F(TextureManagerTest, NamesAreCaseSensitiveAndEndingsExact) {
  vq::test::LogCapture log;
  // The archive finds both spellings, but they are two textures.
  int lower = Get("obj/t1.bmt");
  // Names are compared case-sensitively, so the upper-case spelling gets its own slot with a count
  // of its own.
  int upper = Get("OBJ/T1.bmt");
  EXPECT_NE(lower, upper);
  EXPECT_EQ(manager_->Slot(lower).referenceCount, 1);
  EXPECT_EQ(manager_->Slot(upper).referenceCount, 1);
  EXPECT_TRUE(log.Lines().empty());

  // The extension check is exact and case-sensitive. An upper-case ending, a missing ending, a
  // name too short to have one, and an empty name each fail with one shown line and a number of 0.
  for (const char* name : {"obj/t1.BMT", "obj/t1", "bt", ""}) {
    log.Clear();
    EXPECT_EQ(Get(name, E_FAIL), 0);
    ASSERT_EQ(log.Count(), 1u) << name;
    EXPECT_EQ(log.Lines()[0].text, kBadExtension);
    EXPECT_EQ(log.Lines()[0].show, 1);
  }
  // The magic inside the file may be written in lower case.
  EXPECT_GT(Get("obj/lower.bmt"), 0);
}

TEST_F(TextureManagerTest, FailedLoadsLeaveTheSlotFreeAndReportTwice) {
  struct Case {
    const char* name;
    std::string shown;
  };
  // The missing file and the wrong magic each have their own shown message. The short file also
  // counts as not RGBA.
  const Case cases[] = {{"obj/missing.bmt", kBmtOpenFailed}, {"obj/wrongmagic.bmt", kNotRgba}, {"obj/cut.bmt", kNotRgba}};
  Get("obj/t1.bmt");
  for (const Case& c : cases) {
    vq::test::LogCapture log;
    EXPECT_EQ(Get(c.name, E_FAIL), 0);
    // The archive reader may add its own line before ours.
    ASSERT_GE(log.Count(), 2u) << c.name;
    // Each failure writes its specific shown line, then a silent BMT failure line last, and leaves
    // the slot count, slot 2 and the byte total as they were.
    EXPECT_TRUE(log.Has(c.shown, 1)) << c.name;
    EXPECT_EQ(log.Lines().back().text, kBmtFailed);
    EXPECT_EQ(log.Lines().back().show, 0);
    EXPECT_EQ(manager_->HighestSlot(), 1u);
    EXPECT_STREQ(manager_->Slot(2).fileName, "");
    EXPECT_EQ(manager_->TotalBytes(), 16);
  }
  // A null pointer for the returned number is refused before any lookup is done.
  EXPECT_EQ(manager_->GetTexture(nullptr, "obj/t1.bmt"), E_POINTER);
}

TEST_F(TextureManagerTest, ANameLongerThanItsFieldIsRefused) {
  // 4 + 91 + 4 = 99 characters, the most the name field can hold with its terminating zero. One
  // more character is refused even though the archive holds the file.
  std::string fits = "obj/" + std::string(99 - 4 - 4, 'n') + ".bmt";  // 99 characters and the zero
  std::string tooLong = "obj/" + std::string(100 - 4 - 4, 'n') + ".bmt";
  ASSERT_EQ(fits.size(), 99u);
  vq::test::TestArchive archive({{fits, SmallBmt()}, {tooLong, SmallBmt()}});
  vq::test::LogCapture log;
  EXPECT_EQ(Get(fits), 1);
  EXPECT_STREQ(manager_->Slot(1).fileName, fits.c_str());
  EXPECT_EQ(Get(tooLong, E_FAIL), 0);
  EXPECT_TRUE(log.Has(kBmtFailed, 0));
  EXPECT_EQ(manager_->HighestSlot(), 1u);
  EXPECT_EQ(manager_->Slot(2).texture, nullptr);
}

TEST_F(TextureManagerTest, The999thSlotEndsAllLoading) {
  std::vector<writers::Dat1File> files;
  for (int i = 1; i <= 999; ++i) files.push_back({"n" + std::to_string(i) + ".bmt", SmallBmt()});
  vq::test::TestArchive archive(files);
  // Fills slots 1 to 999, the last one the manager will hand out.
  for (int i = 1; i <= 999; ++i) ASSERT_EQ(Get("n" + std::to_string(i) + ".bmt"), i);
  EXPECT_EQ(manager_->HighestSlot(), 999u);
  vq::test::LogCapture log;
  // Even a loaded name is refused, and even after a slot was freed.
  EXPECT_EQ(Get("n1.bmt", E_FAIL), 0);
  manager_->ReleaseTexture(10);
  EXPECT_EQ(Get("n10.bmt", E_FAIL), 0);
  ASSERT_EQ(log.Count(), 2u);
  EXPECT_EQ(log.Lines()[0].text, kTooMany);
  EXPECT_EQ(log.Lines()[0].show, 1);
  EXPECT_EQ(manager_->Slot(1).referenceCount, 1);
}

TEST_F(TextureManagerTest, FindLooksUpWithoutCounting) {
  Get("obj/t1.bmt");
  int top = Get("obj/t2.bmt");
  int found = -1;
  // Find returns the slot without raising its count. After the slot is freed it fails and writes
  // 0, and a name spelled in a different case is not found.
  EXPECT_EQ(manager_->Find(&found, "obj/t2.bmt"), S_OK);
  EXPECT_EQ(found, top);
  EXPECT_EQ(manager_->Slot(top).referenceCount, 1);
  manager_->ReleaseTexture(top);
  EXPECT_EQ(manager_->Find(&found, "obj/t2.bmt"), E_FAIL);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(manager_->Find(&found, "OBJ/T1.bmt"), E_FAIL);
}

TEST_F(TextureManagerTest, BmaAndBitmapsConvertToThirtyTwoBits) {
  int bma = Get("obj/pic.bma");
  EXPECT_EQ(manager_->Slot(bma).width, 3.0f);
  EXPECT_EQ(manager_->Slot(bma).height, 1.0f);
  // BMA texels keep their own alpha, including values below and above 0x80.
  EXPECT_EQ(vq::test::ReadTexels(manager_->Slot(bma).texture, 4),
            (std::vector<DWORD>{0xFF010203, 0x7F040506, 0x80070809}));

  // Width 3: rows padded to 12 bytes; the top row holds the colour key.
  std::vector<std::uint32_t> pixels = {0xFF00FF, 0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0};
  std::string path = archive_.WritePlain("pic.bmp", writers::BuildBmp24(3, 2, pixels));
  int bmp = Get(path);
  // 32 x 3 x 2 / 8 = 24 bytes. The pixel matching the colour key 0xFF00FF becomes 0, which is
  // fully transparent, and every other pixel gets alpha 0xFF.
  EXPECT_EQ(manager_->Slot(bmp).size, 32u * 3 * 2 / 8);
  EXPECT_EQ(vq::test::ReadTexels(manager_->Slot(bmp).texture, 4),
            (std::vector<DWORD>{0, 0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0}));

  vq::test::LogCapture log;
  // A BMP path that does not exist logs a shown line naming the path, then a silent RGB failure
  // line.
  std::string missing = archive_.WritePlain("x", {}) + "-missing.bmp";
  EXPECT_EQ(Get(missing, E_FAIL), 0);
  EXPECT_TRUE(log.Has("テクスチャ管理クラス：画像読み込み：画像ファイル「" + missing + "」が見つかりません。\n", 1));
  EXPECT_TRUE(log.Has("テクスチャ管理クラス：画像ファイル(RGB)の読み込みに失敗しました。\n", 0));
}

TEST_F(TextureManagerTest, SixteenBitModeAppliesTheTransparencyRules) {
  CManageTexture manager;
  manager.Create(device_.device(), 16, 0xFF00FF, 0);
  vq::test::TestArchive archive({{"a.bmt", writers::BuildBmt(2, 1, {0x7FFF0000, 0x80FF0000}, {0, 1})},
                                 {"b.bma", writers::BuildBma(2, 1, {0x7F00FF00, 0x8000FF00})}});
  int number = 0;
  ASSERT_EQ(manager.GetTexture(&number, "a.bmt"), S_OK);
  // At 16 bits the 2 by 1 texture takes 16 x 2 / 8 = 4 bytes.
  EXPECT_EQ(manager.Slot(number).size, 16u * 2 / 8);
  // Alpha 0x7F gives texel 0, and alpha 0x80 keeps the colour with the top bit set. For BMA,
  // 0x8000FF00 becomes 0x83E0: the top bit, then red 0, then five green bits set. For BMP, the key
  // colour becomes 0 and white becomes 0xFFFF.
  EXPECT_EQ(vq::test::ReadTexels(manager.Slot(number).texture, 2), (std::vector<DWORD>{0x0000, 0xFC00}));
  ASSERT_EQ(manager.GetTexture(&number, "b.bma"), S_OK);
  EXPECT_EQ(vq::test::ReadTexels(manager.Slot(number).texture, 2), (std::vector<DWORD>{0x0000, 0x83E0}));
  std::string path = archive_.WritePlain("k.bmp", writers::BuildBmp24(2, 1, {0xFF00FF, 0xFFFFFF}));
  ASSERT_EQ(manager.GetTexture(&number, path.c_str()), S_OK);
  EXPECT_EQ(vq::test::ReadTexels(manager.Slot(number).texture, 2), (std::vector<DWORD>{0x0000, 0xFFFF}));
}

TEST_F(TextureManagerTest, HalfSizeAppliesToBmtLoadedAfterTheSwitchOnly) {
  vq::test::TestArchive archive({{"big.bmt", writers::BuildBmt(4, 4, {0xFF204060}, std::vector<std::uint32_t>(16, 0))},
                                 {"other.bmt", writers::BuildBmt(4, 2, {0xFF204060}, std::vector<std::uint32_t>(8, 0))},
                                 {"pic.bma", writers::BuildBma(2, 2, {1, 2, 3, 4})}});
  // big.bmt is loaded before half size is switched on, so the same name later returns this
  // full-size slot.
  int full = Get("big.bmt");
  manager_->SetHalfSize(1);
  EXPECT_EQ(manager_->HalfSize(), 1u);
  EXPECT_EQ(Get("big.bmt"), full);  // found by name at the size it was loaded with
  EXPECT_EQ(manager_->Slot(full).width, 4.0f);
  // A 4 by 2 BMT loaded after the switch becomes 2 by 1, taking 32 x 2 x 1 / 8 = 8 bytes, filled
  // with its colour.
  int half = Get("other.bmt");
  EXPECT_EQ(manager_->Slot(half).width, 2.0f);
  EXPECT_EQ(manager_->Slot(half).height, 1.0f);
  EXPECT_EQ(manager_->Slot(half).size, 32u * 2 * 1 / 8);
  EXPECT_EQ(vq::test::ReadTexels(manager_->Slot(half).texture, 4), (std::vector<DWORD>{0xFF204060, 0xFF204060}));
  int bma = Get("pic.bma");
  EXPECT_EQ(manager_->Slot(bma).width, 2.0f);  // BMA is never halved
}

TEST_F(TextureManagerTest, StageBindingRules) {
  int number = Get("obj/t1.bmt");
  vq::test::LogCapture log;
  platform::d3d9::StartRecording();
  platform::d3d9::ClearRecordedCalls();

  // Stage 2 is refused silently and nothing is sent. Index -1 is only recorded for the stage.
  EXPECT_EQ(manager_->SetTexture(number, 2), E_FAIL);  // no message, nothing sent
  EXPECT_EQ(manager_->SetTexture(-1, 0), S_OK);          // only recorded
  EXPECT_EQ(manager_->CurrentTexture(0), -1);
  EXPECT_TRUE(platform::d3d9::RecordedCalls().empty());
  EXPECT_TRUE(log.Lines().empty());

  // A bind is sent every time, even when the same texture is set twice, and index 0 sends a null
  // texture to unbind the stage.
  EXPECT_EQ(manager_->SetTexture(number, 1), S_OK);
  EXPECT_EQ(manager_->SetTexture(number, 1), S_OK);  // bound again, never skipped
  EXPECT_EQ(manager_->SetTexture(0, 1), S_OK);       // unbinds stage 1
  EXPECT_EQ(manager_->CurrentTexture(1), 0);
  const std::vector<RecordedCall> binds = vq::test::RecordedCallsOf(Call::SetTexture);
  ASSERT_EQ(binds.size(), 3u);
  EXPECT_EQ(binds[0].a, 1u);
  EXPECT_NE(binds[0].b, 0u);
  EXPECT_EQ(binds[2].a, 1u);
  EXPECT_EQ(binds[2].b, 0u);

  // ReSet leaves stage 0 (-1) alone and binds stage 1 again.
  platform::d3d9::ClearRecordedCalls();
  // ReSet binds again each stage whose recorded index is a texture. Stage 0 holds -1, so only
  // stage 1 is sent.
  EXPECT_EQ(manager_->ReSet(), S_OK);
  ASSERT_EQ(platform::d3d9::RecordedCalls().size(), 1u);
  EXPECT_EQ(platform::d3d9::RecordedCalls()[0].call, Call::SetTexture);
  EXPECT_EQ(platform::d3d9::RecordedCalls()[0].a, 1u);
  platform::d3d9::StopRecording();

  // An index past the highest slot, or any negative index other than -1, returns E_INVALIDARG with
  // a shown line.
  EXPECT_EQ(manager_->SetTexture(number + 1, 0), E_INVALIDARG);
  EXPECT_EQ(manager_->SetTexture(-3, 0), E_INVALIDARG);
  EXPECT_TRUE(log.Has("テクスチャ管理クラス：レンダリングテクスチャ設定：管理領域外のインデックスを指定しました。\n", 1));
  Get("obj/t2.bmt");
  manager_->SetTexture(2, 0);
  // Releasing a bound texture sets its stage to -1, and binding the freed slot afterwards fails
  // with a shown line.
  manager_->ReleaseTexture(2);
  EXPECT_EQ(manager_->CurrentTexture(0), -1);  // a released texture is no longer bound again
  EXPECT_EQ(manager_->SetTexture(2, 0), E_FAIL);
  EXPECT_TRUE(log.Has("テクスチャ管理クラス：レンダリングテクスチャ設定：テクスチャがありません。\n", 1));
}

TEST_F(TextureManagerTest, DestructorReportsTheLargestTotalWithTwoScreens) {
  struct Case {
    int depth;
    int screens;
  };
  // Each case pairs a colour depth with the screens amount that the destructor adds at that depth.
  for (const Case& c : {Case{32, 2457600}, Case{16, 1228800}}) {
    vq::test::LogCapture log;
    {
      CManageTexture manager;
      manager.Create(device_.device(), c.depth, 0xFF00FF, 0);
      int a = 0, b = 0;
      manager.GetTexture(&a, "obj/t1.bmt");
      manager.GetTexture(&b, "obj/t2.bmt");
      // Releasing one texture before destruction shows that the log reports the peak total and not
      // the current one. The Clear keeps only the destructor's line.
      manager.ReleaseTexture(a);
      log.Clear();
    }
    // Two 2 by 2 textures were loaded at once, so the peak is 2 x 16 = 32 bytes at 32 bits and 2 x
    // 8 = 16 at 16 bits.
    int largest = 2 * (c.depth * 2 * 2 / 8);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "合計テクスチャサイズの最大値：" + std::to_string(largest + c.screens) + "[byte]\n");
    EXPECT_EQ(log.Lines()[0].show, 0);
    EXPECT_EQ(log.Lines()[0].isError, 0);
  }
}
