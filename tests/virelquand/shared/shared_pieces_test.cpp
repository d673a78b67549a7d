// The pieces both editions run (common/), linked here with the earlier
// edition's base: they report through this edition's WriteLog and read files
// through its LoadFile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/effect_list/effect_list.h"
#include "common/files/manage_random.h"
#include "common/input/input_ring.h"
#include "common/replay/manage_replay.h"
#include "demo/writers/dat1_writer.h"
#include "platform/core/messagebox.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_archive.h"

namespace {

// The smallest node the effect list can hold: a next link, plus Update and Draw that do nothing
// and return 0.
struct Effect {
  Effect* next = nullptr;
  virtual ~Effect() = default;
  virtual HRESULT Update() { return 0; }
  virtual HRESULT Draw() { return 0; }
};

// Two failures in the shared code each show one box, in order: deleting an effect from a list that
// is empty, and preparing playback with no replay set. Both boxes carry this edition's caption.
// The shown boxes are cleared first so that boxes from earlier tests are not counted.
TEST(SharedPiecesTest, FailuresOfSharedCodeAreBoxedWithThisEditionsCaptions) {
  vq::test::LogCapture log;
  platform::ClearShownBoxes();
  vq::EffectList<Effect> list;
  Effect stray;
  EXPECT_EQ(list.Delete(&stray), E_FAIL);
  CManageReplay replay;
  EXPECT_EQ(replay.PreparePlayback(), E_FAIL);
  const std::vector<platform::ShownBox> boxes = platform::ShownBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "エフェクト管理クラス：エフェクトの削除：連結リストが空です。\n");
  EXPECT_EQ(boxes[1].text, "再生するリプレイデータが指定されていません。\n");
  for (const platform::ShownBox& box : boxes) EXPECT_EQ(box.caption, "Virelquand error");
}

// Inside the block the archive holds only another file, so loading fails and logs two lines. The
// second archive names the file in upper case and still loads. The first Next gives the second
// value, and the table then wraps round to 7.
TEST(SharedPiecesTest, TheRandomTableReadsThroughThisEditionsLoadFile) {
  vq::test::LogCapture log;
  CManageRandom random;
  {
    vq::test::TestArchive archive({{"dat/other.dat", {1}}});
    EXPECT_EQ(random.Load(), E_FAIL);
    // This edition's LoadFile does not name the missing file.
    EXPECT_TRUE(log.Has("拡張ファイルクラス：ファイルのオープン：対象のファイルが存在しません。\n", 1));
    EXPECT_TRUE(log.Has("乱数管理ファイル「random.dat」がありません。\n", 1));
  }
  vq::test::TestArchive archive({{"DAT/RANDOM.DAT", writers::BuildRandomDat({7, 8, 9})}});
  ASSERT_EQ(random.Load(), S_OK);
  EXPECT_EQ(random.Next(), 8);
  EXPECT_EQ(random.Next(), 9);
  EXPECT_EQ(random.Next(), 7);
}

// Three pushes of 0x04 after a 0x00 make a short hold. Pushing 0x84 then ends it.
TEST(SharedPiecesTest, TheInputHistoryKeepsItsFixedShortHold) {
  CInputRing ring;
  for (WORD word : {0x00, 0x04, 0x04, 0x04}) ring.Push(word);
  EXPECT_EQ(ring.IsShortHold(), 1) << "left freshly held for three words";
  ring.Push(0x84);
  EXPECT_EQ(ring.IsShortHold(), 0) << "button 4 ends it";
}

}  // namespace
