// The earlier edition's texture manager on Direct3D 8: the slot table with
// names compared without regard to case, the highest-slot limit, the readers
// chosen by the exact ending (every other name a bitmap), and its queries.
#include "virelquand/engine/draw/manage_texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demo/writers/texture_writers.h"
#include "tests/support/d3d8_test_env.h"

using namespace vq3;

namespace {

using platform::d3d8::Call;
using platform::d3d8::RecordedCall;

// The exact log lines, each ending in a newline, that the tests look for.
const std::string kTooMany = "テクスチャ管理クラス：テクスチャ生成：管理できるテクスチャ数を超えました。\n";
const std::string kBmpFailed = "テクスチャ管理クラス：画像ファイル(RGB)の読み込みに失敗しました。\n";
const std::string kBmaFailed = "テクスチャ管理クラス：画像ファイル(BMA)の読み込みに失敗しました。\n";
const std::string kNotRgba = "テクスチャ管理クラス：RGBA画像読み込み：RGBA画像ファイルではありません。\n";

// A 2 by 2 image built from the single given colour.
std::vector<std::uint8_t> SmallBmt(std::uint32_t colour = 0xFF336699) {
  return writers::BuildBmt(2, 2, {colour}, {0, 0, 0, 0});
}

class EarlierTextureManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(device_.device(), nullptr);
    manager_ = std::make_unique<CManageTexture>();
    ASSERT_EQ(manager_->Create(device_.device(), 32, 0xFF00FF, 0), S_OK);
  }
  // The manager is destroyed before the test surface is reset, so its textures are released first.
  void TearDown() override {
    manager_.reset();
    platform::d3d8::ResetTestSurface();
  }
  int Get(const std::string& name, HRESULT expect = S_OK) {
    // Starting at -7 shows whether GetTexture wrote the number. Failed loads in these tests are
    // expected to write 0.
    int number = -7;
    EXPECT_EQ(manager_->GetTexture(&number, name.c_str()), expect) << name;
    return number;
  }

  vq::test::TestDevice8 device_;
  vq::test::LogCapture log_;
  std::unique_ptr<CManageTexture> manager_;
};

TEST_F(EarlierTextureManagerTest, NamesDifferingInCaseShareOneSlot) {
  vq::test::TestArchive archive({{"obj/Tex.bmt", SmallBmt()}});
  const int first = Get("obj/Tex.bmt");
  ASSERT_EQ(first, 1);
  // Differently cased names find the same slot, and each lookup raises the reference count, here
  // to 3.
  EXPECT_EQ(Get("OBJ/TEX.bmt"), first);
  EXPECT_EQ(Get("obj/tex.bmt"), first);
  EXPECT_EQ(manager_->Slot(first).referenceCount, 3);
  EXPECT_EQ(manager_->HighestSlot(), 1u);
  char name[CManageTexture::kNameLength] = {};
  ASSERT_EQ(manager_->GetTextureName(name, first), S_OK);
  EXPECT_STREQ(name, "obj/Tex.bmt") << "the name keeps the case it was loaded with";
  float size[2] = {};
  ASSERT_EQ(manager_->GetTextureSize(size, first), S_OK);
  EXPECT_EQ(size[0], 2.0f);
  EXPECT_EQ(size[1], 2.0f);
  ASSERT_EQ(manager_->GetTextureSize(size, 0), S_OK);
  EXPECT_EQ(size[0], 32.0f) << "slot 0 stands for no texture, 32 x 32";
  // Slot 1000 and slot -1 fall outside the table and give E_INVALIDARG.
  EXPECT_EQ(manager_->GetTextureSize(size, 1000), E_INVALIDARG);
  EXPECT_EQ(manager_->GetTextureName(name, -1), E_INVALIDARG);
  // Each of the three references must be released before the slot's texture is freed and the byte
  // total returns to 0.
  for (int i = 0; i < 3; ++i) manager_->ReleaseTexture(first);
  EXPECT_EQ(manager_->Slot(first).texture, nullptr);
  EXPECT_EQ(manager_->TotalBytes(), 0);
}

TEST_F(EarlierTextureManagerTest, TheEndingChoosesTheReaderExactlyAndEveryOtherNameIsABitmap) {
  vq::test::TestArchive archive({{"obj/pic.bma", writers::BuildBma(1, 1, {0xFF102030})},
                                 {"obj/pic.BMT", SmallBmt()},
                                 {"obj/bad.bma", SmallBmt()}});
  const std::string bitmap = archive.WritePlain("plain.img", writers::BuildBmp24(2, 1, {0x00FF00FF, 0x00123456}));
  EXPECT_EQ(Get("obj/pic.bma"), 1);
  // The .bma texel 0xFF102030 is read back exactly, alpha included.
  EXPECT_EQ(vq::test::ReadTexels(manager_->Slot(1).texture, 4), (std::vector<DWORD>{0xFF102030}));

  // Any ending but "bmt" and "bma", capital BMT included, goes to the bitmap reader.
  const int fromDisk = Get(bitmap);
  ASSERT_EQ(fromDisk, 2);
  // The pixel equal to the colour key 0xFF00FF given at Create becomes 0. The other pixel gains
  // full alpha.
  EXPECT_EQ(vq::test::ReadTexels(manager_->Slot(fromDisk).texture, 4), (std::vector<DWORD>{0x00000000, 0xFF123456}))
      << "the colour key becomes the transparent value";
  log_.Clear();
  // The ending is compared with its case, so "BMT" goes to the bitmap reader, which fails on this
  // name and takes no slot.
  EXPECT_EQ(Get("obj/pic.BMT", E_FAIL), 0);
  EXPECT_TRUE(log_.Has("テクスチャ管理クラス：画像読み込み：画像ファイル「obj/pic.BMT」が見つかりません。\n", 1));
  EXPECT_TRUE(log_.Has(kBmpFailed, 0));
  EXPECT_FALSE(log_.Contains("拡張子")) << "no ending is refused in this edition";

  log_.Clear();
  // Data in .bmt form under a .bma name is rejected by the RGBA reader.
  EXPECT_EQ(Get("obj/bad.bma", E_FAIL), 0);
  EXPECT_TRUE(log_.Has(kNotRgba, 1));
  EXPECT_TRUE(log_.Has(kBmaFailed, 0));
  EXPECT_EQ(manager_->HighestSlot(), 2u) << "a failed load takes no slot";
}

// A file cut short of the pixels its header counts is refused whole: the
// load fails, nothing is read past its end and it takes no slot.
TEST_F(EarlierTextureManagerTest, FilesShorterThanTheirPixelCountsAreRefused) {
  // Dropping the last 3 bytes leaves each file short of the pixel data its header counts.
  auto cut = [](std::vector<std::uint8_t> bytes) {
    bytes.resize(bytes.size() - 3);
    return bytes;
  };
  const std::vector<std::uint32_t> pixels(16, 0xFF102030);
  vq::test::TestArchive archive({{"obj/cut.bmt", cut(writers::BuildBmt(4, 4, {0xFF336699}, std::vector<std::uint32_t>(16, 0)))},
                                 {"obj/cut.bma", cut(writers::BuildBma(4, 4, pixels))}});
  const std::string bitmap = archive.WritePlain("cut.img", cut(writers::BuildBmp24(4, 4, pixels)));
  for (const std::string& name : {std::string("obj/cut.bmt"), std::string("obj/cut.bma"), bitmap}) {
    SCOPED_TRACE(name);
    log_.Clear();
    EXPECT_EQ(Get(name, E_FAIL), 0);
    EXPECT_FALSE(log_.Lines().empty()) << "the failure is logged";
  }
  EXPECT_EQ(manager_->HighestSlot(), 0u);
}

TEST_F(EarlierTextureManagerTest, TheHighestSlotEndsAllLoadingEvenOfLoadedNames) {
  std::vector<writers::Dat1File> files;
  for (int i = 1; i <= 999; ++i) files.push_back({"t" + std::to_string(i) + ".bmt", SmallBmt()});
  vq::test::TestArchive archive(files);
  for (int i = 1; i <= 999; ++i) ASSERT_EQ(Get("t" + std::to_string(i) + ".bmt"), i);
  EXPECT_EQ(manager_->HighestSlot(), 999u);
  log_.Clear();
  // "T1.BMT" matches the loaded "t1.bmt" case-insensitively, yet it fails once the highest slot
  // reaches 999.
  EXPECT_EQ(Get("T1.BMT", E_FAIL), 0);
  EXPECT_TRUE(log_.Has(kTooMany, 1));
  // A freed slot does not lower the mark, so the limit stays.
  manager_->ReleaseTexture(5);
  EXPECT_EQ(Get("t5.bmt", E_FAIL), 0);
}

TEST_F(EarlierTextureManagerTest, SixteenBitTexturesAreA1R5G5B5AndStagesBindOnTheDevice) {
  vq::test::TestArchive archive({{"half.bmt", writers::BuildBmt(2, 1, {0x7FFF0000, 0x80FF0000}, {0, 1})}});
  CManageTexture sixteen;
  ASSERT_EQ(sixteen.Create(device_.device(), 16, 0xFF00FF, 0), S_OK);
  int number = 0;
  ASSERT_EQ(sixteen.GetTexture(&number, "half.bmt"), S_OK);
  // In A1R5G5B5, 0x7FFF0000 has its top alpha bit clear and becomes 0x0000. 0x80FF0000 gives alpha
  // 1 plus red 31 << 10, which is 0xFC00.
  EXPECT_EQ(vq::test::ReadTexels(sixteen.Slot(number).texture, 2), (std::vector<DWORD>{0x0000, 0xFC00}));
  // 2 by 1 texels at 2 bytes each gives 4 bytes.
  EXPECT_EQ(sixteen.Slot(number).size, 2u * 1u * 2u);

  platform::d3d8::StartRecording();
  // Number -1 sends nothing. RestoreTextures binds stage 1 again. Stage 2 gives E_FAIL and slot 5
  // gives E_INVALIDARG, and neither is sent to the device.
  EXPECT_EQ(sixteen.SetTexture(number, 1), S_OK);
  EXPECT_EQ(sixteen.SetTexture(-1, 0), S_OK);
  EXPECT_EQ(sixteen.RestoreTextures(), S_OK);
  EXPECT_EQ(sixteen.SetTexture(number, 2), E_FAIL);
  EXPECT_EQ(sixteen.SetTexture(5, 0), E_INVALIDARG);
  platform::d3d8::StopRecording();
  const std::vector<RecordedCall> binds = platform::d3d8::RecordedCallsOf(Call::SetTexture);
  EXPECT_EQ(binds, (std::vector<RecordedCall>{{Call::SetTexture, 1, 1}, {Call::SetTexture, 1, 1}}))
      << "stage 1 bound, then bound again by RestoreTextures; stage 0 (-1) left alone";
}

}  // namespace
