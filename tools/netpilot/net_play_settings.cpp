/*
 * Builds the fourteen settings words a match starts with. ReadGameFile loads "config.dat" and
 * "record2.dat" whole and checks their size and magic, then TakeConfigWords and TakeRecordWords
 * copy little-endian words from fixed offsets into the settings. NormalizeHostWords pulls the
 * host's rule and selection words into range before they are sent, and IsAdoptable checks the
 * words a guest receives. Encode and Decode move the words into and out of the 56 bytes of an
 * ACCEPT. One kWordRanges table drives both normalizing and checking, so its entries must stay in
 * the order of words 3 to 13.
 */
#include "tools/netpilot/net_play_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "tools/netpilot/failure.h"

namespace netpilot {

namespace {

// One word's allowed values, inclusive at both ends.
struct Range {
  int32_t low, high;
  int32_t fallback;  // what the host sends for a value outside
};

// Words 3 to 13 in order: rounds, life setting, game speed, level; the last
// characters of both sides, their variants, their colours, the last stage.
constexpr std::array<Range, 11> kWordRanges = {{
    {1, 3, 2}, {0, 2, 0}, {0, 2, 1}, {0, 3, 1},
    {0, 12, 0}, {0, 12, 1}, {0, 1, 0}, {0, 1, 0}, {0, 3, 0}, {0, 3, 0}, {0, 9, 0},
}};

// Assembles four bytes, least significant first. The uint32_t casts keep the shift by 24 out of
// signed int, and the final cast gives negative values back, so bytes FF FF FF FF read as -1.
int32_t ReadLe32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Writes the two's-complement bits least significant byte first, the inverse of ReadLe32: -1
// becomes FF FF FF FF.
void WriteLe32(uint8_t* p, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace

void NetPlaySettings::Encode(uint8_t out[kBytes]) const {
  // Word i goes to bytes 4*i to 4*i+3, so the fourteen words fill all 56 bytes.
  for (int i = 0; i < kWords; ++i) WriteLe32(out + 4 * i, words[i]);
}

NetPlaySettings NetPlaySettings::Decode(const uint8_t in[kBytes]) {
  NetPlaySettings s;
  for (int i = 0; i < kWords; ++i) s.words[i] = ReadLe32(in + 4 * i);
  return s;
}

std::vector<uint8_t> ReadGameFile(const std::string& path, const std::string& name, const char magic[4],
                                  const std::string& kind, size_t minSize) {
  // O_CLOEXEC closes this descriptor in any program started by exec while it is open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Failure("Can not open " + name + ".");
  struct stat st {};
  std::vector<uint8_t> bytes;
  // Only a regular file between minSize and kGameFileMaxSize bytes is read. A failed fstat, a
  // non-regular file or a size outside the range all end as the same size error; for "record2.dat"
  // the range would be 2724 to 8192 bytes.
  bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= static_cast<off_t>(minSize) &&
               st.st_size <= static_cast<off_t>(kGameFileMaxSize);
  if (sized) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // read may return fewer bytes than asked, so the loop repeats until the buffer is full. End of
    // file or an error (n <= 0) stops it early, and the size check then fails.
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    sized = got == bytes.size();
  }
  ::close(fd);
  // The descriptor is closed before any of these throws. The size check comes before the magic
  // check, so a short file with the wrong magic reports a size error.
  if (!sized) throw Failure(name + " size error.");
  if (std::memcmp(bytes.data(), magic, 4) != 0) throw Failure(name + " is Not a valid " + kind + " file.");
  return bytes;
}

void TakeConfigWords(const std::vector<uint8_t>& config, NetPlaySettings& settings) {
  // Word 2 (frame rate) comes from offset 12, then words 3 to 6 from kConfigOffsets in order. The
  // offsets are not ascending, so the level at offset 32 lands in word 6.
  settings.words[NetPlaySettings::kFrameRate] = ReadLe32(config.data() + kConfigFrameRateOffset);
  for (size_t i = 0; i < kConfigOffsets.size(); ++i)
    settings.words[NetPlaySettings::kFirstConfigWord + i] = ReadLe32(config.data() + kConfigOffsets[i]);
}

void TakeRecordWords(const std::vector<uint8_t>& record, NetPlaySettings& settings) {
  // Words 7 to 13 follow kRecordOffsets in order, so the last stage at offset 2660 lands in word
  // 13.
  for (size_t i = 0; i < kRecordOffsets.size(); ++i)
    settings.words[NetPlaySettings::kFirstRecordWord + i] = ReadLe32(record.data() + kRecordOffsets[i]);
}

void NormalizeHostWords(NetPlaySettings& settings) {
  for (size_t i = 0; i < kWordRanges.size(); ++i) {
    // Entry i of kWordRanges belongs to word 3 + i: i = 0 is rounds and i = 10 the last stage.
    int32_t& w = settings.words[NetPlaySettings::kFirstConfigWord + i];
    // An out-of-range word is replaced, not clamped: rounds of 7 become the fallback 2, not the
    // high bound 3.
    if (w < kWordRanges[i].low || w > kWordRanges[i].high) w = kWordRanges[i].fallback;
  }
}

// Uses the same ranges as NormalizeHostWords but rejects instead of replacing. It also checks
// frame skip 0 to 4 and frame rate 1 to 60.
bool IsAdoptable(const NetPlaySettings& settings) {
  if (settings.FrameSkip() < 0 || settings.FrameSkip() > NetPlaySettings::kMaxFrameSkip) return false;
  if (settings.FrameRate() < 1 || settings.FrameRate() > NetPlaySettings::kMaxFrameRate) return false;
  for (size_t i = 0; i < kWordRanges.size(); ++i) {
    const int32_t w = settings.words[NetPlaySettings::kFirstConfigWord + i];
    if (w < kWordRanges[i].low || w > kWordRanges[i].high) return false;
  }
  return true;
}

}  // namespace netpilot
