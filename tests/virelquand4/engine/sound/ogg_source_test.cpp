/*
 * Tests an Ogg Vorbis source that reads a whole file into memory and decodes it to 16-bit PCM,
 * using tones that a fixture writes into a scratch directory. Each test writes its file first and
 * then constructs the source by name, because the constructor is what opens it. The tests cover
 * the reported format and what Close leaves behind, refusal of missing, non-Ogg and zero-length
 * files, one decode to the end with the rest zero-filled, Rewind and looping, and ending on empty
 * or damaged streams even while looping. They also call the static MemRead, MemSeek, MemTell and
 * MemClose callbacks directly against the in-memory image.
 */
#include "virelquand4/engine/sound/ogg_mem_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "demo/writers/dat1_writer.h"
#include "tests/support/scratch_dir.h"
#include "demo/writers/sound_writers.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class OggSourceTest : public ::testing::Test {
 protected:
  // Every file below is written and opened by a relative name, so a scratch directory that failed
  // to set up would make every later result meaningless.
  void SetUp() override { ASSERT_TRUE(scratch_.ok()); }

  // A generated tone written as an Ogg Vorbis file; returns its name.
  static std::string WriteTone(const char* name, int channels, int rate, int frames) {
    // A 440 Hz tone of `frames` frames per channel, encoded as Ogg Vorbis; EXPECT is used instead
    // of ASSERT because gtest's ASSERT cannot return from a function that returns a value.
    Bytes ogg = writers::BuildOggVorbis(channels, rate, writers::ToneSamples(channels, rate, frames, 440.0));
    EXPECT_FALSE(ogg.empty());
    EXPECT_TRUE(writers::WriteBytes(name, ogg));
    return name;
  }

  // Reads until the source reports the end (at most `limit` reads).
  static DWORD ReadAll(CAudioSource& source, DWORD chunk, int limit, BOOL* ended) {
    std::vector<BYTE> buffer(chunk);
    DWORD total = 0;
    *ended = FALSE;
    // The loop stops when the source reports its end or after `limit` reads, so a source that
    // never ends still lets the test finish and report the total.
    for (int i = 0; i < limit && !*ended; ++i) {
      DWORD count = 0;
      // `total` counts only the bytes the source says it filled, not the full `chunk` size.
      EXPECT_TRUE(source.Read(buffer.data(), chunk, &count, ended));
      total += count;
    }
    return total;
  }

  fixtures::ScratchDir scratch_;
};

TEST_F(OggSourceTest, OpensFromMemoryWithTheStreamsFormat) {
  WriteTone("tone.ogg", 2, 44100, 22050);
  COggMemSource source("tone.ogg");
  ASSERT_TRUE(source.IsOpen());
  EXPECT_STREQ(source.GetName(), "tone.ogg");
  WAVEFORMATEX format{};
  ASSERT_TRUE(source.GetFormat(&format));
  EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(format.nChannels, 2);
  EXPECT_EQ(format.nSamplesPerSec, 44100u);
  EXPECT_EQ(format.wBitsPerSample, 16);
  // Two channels of 16-bit samples give 4 bytes per frame, so the average rate is 44100 × 4 =
  // 176400 bytes per second.
  EXPECT_EQ(format.nBlockAlign, 4);
  EXPECT_EQ(format.nAvgBytesPerSec, 44100u * 4);
  EXPECT_EQ(format.cbSize, 0);
  EXPECT_GT(source.GetSize(), 0);

  // After Close the source must act as unopened: no format, size 0, and Read fails.
  source.Close();
  EXPECT_FALSE(source.IsOpen());
  EXPECT_FALSE(source.GetFormat(&format));
  EXPECT_EQ(source.GetSize(), 0);
  BYTE byte = 0;
  DWORD count = 0;
  BOOL end = 0;
  EXPECT_FALSE(source.Read(&byte, 1, &count, &end));

  COggMemSource missing("nothing.ogg");
  EXPECT_FALSE(missing.IsOpen());
  // A 5000-byte file of 'x' exists but is not Ogg, so the open must fail on the content and not on
  // a missing file.
  ASSERT_TRUE(writers::WriteBytes("text.ogg", Bytes(5000, 'x')));
  COggMemSource notOgg("text.ogg");
  EXPECT_FALSE(notOgg.IsOpen());
  EXPECT_EQ(notOgg.GetSize(), 0);
}

TEST_F(OggSourceTest, DecodesThePieceAndEndsInSilence) {
  WriteTone("tone.ogg", 1, 22050, 11025);
  COggMemSource source("tone.ogg");
  ASSERT_TRUE(source.IsOpen());
  // The buffer starts filled with 0xEE so the zero check further down proves the source wrote
  // silence, rather than leaving the bytes as they were.
  std::vector<BYTE> buffer(44100, 0xEE);
  DWORD count = 0;
  BOOL end = 0;
  // One mono second at 22050 Hz is 11025 frames × 2 bytes = 22050 bytes, well under the 44100
  // requested, so this single read must reach the end.
  ASSERT_TRUE(source.Read(buffer.data(), 44100, &count, &end));
  EXPECT_TRUE(end);
  EXPECT_EQ(count, 11025u * 2);
  // The tone is there, and the rest of the buffer is silence.
  const auto* samples = reinterpret_cast<const std::int16_t*>(buffer.data());
  int peak = 0;
  // Only the first 11025 samples hold the tone; the peak bounds reject a silent decode and one
  // that clips near 32767.
  for (int i = 0; i < 11025; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  EXPECT_GT(peak, 12000);
  EXPECT_LT(peak, 20000);
  for (DWORD i = count; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0) << i;

  // Rewound it plays again from the start.
  ASSERT_TRUE(source.Rewind());
  std::vector<BYTE> again(100);
  // After Rewind, 100 bytes are far fewer than the 22050 in the piece, so the end is not reached
  // and the bytes must match the start of the first decode.
  ASSERT_TRUE(source.Read(again.data(), 100, &count, &end));
  EXPECT_FALSE(end);
  EXPECT_TRUE(std::equal(again.begin(), again.end(), buffer.begin()));

  // A null buffer fails the read, yet the source still sets `end` and reports a count of zero.
  EXPECT_FALSE(source.Read(nullptr, 100, &count, &end));
  EXPECT_TRUE(end);
  EXPECT_EQ(count, 0u);
}

TEST_F(OggSourceTest, LoopingGoesOnFromTheStart) {
  // 5000 mono frames make a 10000-byte piece; the 30000-byte read with looping on spans three
  // passes, so bytes 10000 to 12000 must repeat bytes 0 to 2000.
  WriteTone("tone.ogg", 1, 22050, 5000);
  COggMemSource source("tone.ogg");
  ASSERT_TRUE(source.IsOpen());
  source.SetLoop(true);
  std::vector<BYTE> buffer(30000);
  DWORD count = 0;
  BOOL end = 0;
  ASSERT_TRUE(source.Read(buffer.data(), 30000, &count, &end));
  EXPECT_FALSE(end);
  EXPECT_EQ(count, 30000u);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 2000, buffer.begin() + 10000));
}

// A piece a user replaced with a damaged or empty file ends instead of
// keeping the reader busy for ever.
TEST_F(OggSourceTest, EmptyOrDamagedPiecesEndEvenWhenLooping) {
  // An Ogg stream with headers but no samples at all.
  ASSERT_TRUE(writers::WriteBytes("empty.ogg", writers::BuildOggVorbis(2, 44100, {})));
  // Four seconds of stereo tone, so the stream has several audio pages after the header pages.
  Bytes damaged = writers::BuildOggVorbis(2, 44100, writers::ToneSamples(2, 44100, 4 * 44100, 300.0));
  // Keep the two header pages, scramble every audio page after its capture pattern.
  std::vector<std::size_t> pages;
  // Records the offset of every "OggS" capture pattern, that is, the start of each page.
  for (std::size_t i = 0; i + 4 <= damaged.size(); ++i)
    if (std::equal(damaged.begin() + i, damaged.begin() + i + 4, "OggS")) pages.push_back(i);
  // More than three pages guarantees at least one audio page between the kept headers and the
  // intact last page.
  ASSERT_GT(pages.size(), 3u);
  // Overwrites everything from just after the third page's capture pattern up to the start of the
  // last page with a byte pattern, so the first two pages and the last one stay whole.
  for (std::size_t i = pages[2] + 4; i < pages.back(); ++i) damaged[i] = static_cast<std::uint8_t>(i * 131 + 7);
  ASSERT_TRUE(writers::WriteBytes("damaged.ogg", damaged));

  for (const char* name : {"empty.ogg", "damaged.ogg"}) {
    COggMemSource source(name);
    if (!source.IsOpen()) continue;  // refused at open: as good an end
    source.SetLoop(true);
    BOOL ended = FALSE;
    // Up to four reads of 176400 bytes each; a source that kept looping would fill at least one
    // whole chunk, so the total must stay below one chunk.
    const DWORD total = ReadAll(source, 44100 * 4, 4, &ended);
    EXPECT_TRUE(ended) << name;
    EXPECT_LT(total, 44100u * 4) << name;
  }
}

// One seek case: the start position, the seek arguments, the expected return value and the
// position afterwards; negative positions count from the end of the image.
struct SeekCase {
  long long position;  // before the seek
  long long offset;
  int whence;
  int result;
  long long after;
};

class OggSeekTest : public OggSourceTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(OggSeekTest, StaysInsideTheImage) {
  WriteTone("tone.ogg", 1, 22050, 2000);
  COggMemSource source("tone.ogg");
  ASSERT_TRUE(source.IsOpen());
  const long long size = source.GetSize();
  const SeekCase& c = GetParam();
  // -1 resolves to the size itself and -5 to size - 4, which is where SEEK_END with offset -4
  // lands.
  auto resolve = [size](long long v) { return v < 0 ? size + v + 1 : v; };  // -1 is the size itself
  // The image is first placed at the case's start position, so each case begins from a known
  // place.
  ASSERT_EQ(COggMemSource::MemSeek(&source, resolve(c.position), SEEK_SET), 0);
  EXPECT_EQ(COggMemSource::MemSeek(&source, c.offset, c.whence), c.result);
  EXPECT_EQ(source.GetPosition(), resolve(c.after));
  EXPECT_EQ(COggMemSource::MemTell(&source), resolve(c.after));
}

// The failing cases pin the position: a seek below 0 leaves it at 0, one past the end leaves it at
// the size, and an unknown whence (7) leaves it at 10. Offsets of 2^32 and more must fail rather
// than wrap to a small value.
INSTANTIATE_TEST_SUITE_P(
    Seeks, OggSeekTest,
    ::testing::Values(SeekCase{10, 5, SEEK_SET, 0, 5}, SeekCase{10, 5, SEEK_CUR, 0, 15},
                      SeekCase{10, -4, SEEK_END, 0, -5}, SeekCase{10, -11, SEEK_CUR, -1, 0},
                      SeekCase{10, 1, SEEK_END, -1, -1}, SeekCase{10, 3, 7, -1, 10},
                      // Beyond 32 bits: not cut down to a small offset.
                      SeekCase{10, (1LL << 32) + 5, SEEK_SET, -1, -1},
                      SeekCase{10, -(1LL << 32), SEEK_CUR, -1, 0}));

// MemRead counts whole elements: with 10 bytes left, 4 elements of 4 bytes return 2 and move the
// position by 8, leaving 2 bytes that a byte-sized read then returns before the end gives 0.
TEST_F(OggSourceTest, ReadCallbackCopiesWholeElementsOnly) {
  WriteTone("tone.ogg", 1, 22050, 2000);
  COggMemSource source("tone.ogg");
  ASSERT_TRUE(source.IsOpen());
  const long long size = source.GetSize();
  ASSERT_EQ(COggMemSource::MemSeek(&source, -10, SEEK_END), 0);
  char out[16] = {};
  // A null destination returns no elements.
  EXPECT_EQ(COggMemSource::MemRead(nullptr, 1, 4, &source), 0u);
  EXPECT_EQ(COggMemSource::MemRead(out, 4, 4, &source), 2u);  // 10 bytes hold two 4-byte elements
  EXPECT_EQ(source.GetPosition(), size - 2);
  EXPECT_EQ(COggMemSource::MemRead(out, 1, 16, &source), 2u);
  EXPECT_EQ(COggMemSource::MemRead(out, 1, 16, &source), 0u);
  EXPECT_EQ(COggMemSource::MemClose(&source), 0);
}

// An empty music file: the decoder asks the empty image for bytes, which it
// has none of, not even a buffer to copy nothing from.
TEST_F(OggSourceTest, EmptyFileIsRefusedWithoutReadingTheImage) {
  // A zero-length file is refused at open, and a later MemRead on its empty image returns 0
  // instead of copying.
  ASSERT_TRUE(writers::WriteBytes("zero.ogg", Bytes()));
  COggMemSource source("zero.ogg");
  EXPECT_FALSE(source.IsOpen());
  EXPECT_EQ(source.GetSize(), 0);
  char out[4] = {};
  EXPECT_EQ(COggMemSource::MemRead(out, 1, sizeof out, &source), 0u);
}

}  // namespace
