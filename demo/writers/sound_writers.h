#pragma once
// Writers of the sound formats: RIFF wave files, Ogg Vorbis pieces (encoded
// with libvorbisenc) and "dat/system.dat", for tests and demo data; and
// generated tones to fill them.
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

// A sine tone as interleaved signed 16-bit samples (the same on every channel).
std::vector<std::int16_t> ToneSamples(int channels, int rate, int frames, double hz, double amplitude = 0.5);
// Little-endian bytes of 16-bit samples.
std::vector<std::uint8_t> PcmBytes(const std::vector<std::int16_t>& samples);

struct WaveOptions {
  int fmtSize = 16;               // size of the "fmt " chunk; bytes past 16 are written as 0
  bool factChunk = false;         // a 4-byte "fact" chunk between "fmt " and "data"
  std::string extraChunkId;       // any other chunk put there (4 characters), empty for none
  std::vector<std::uint8_t> extraChunkData;
  long long declaredDataSize = -1;  // >= 0: written as the data chunk's size instead of the real one
  std::uint16_t formatTag = 1;
};

// "RIFF", size, "WAVE", "fmt " with size, format tag, channels, rate, average
// bytes per second, block alignment, bits; optional chunks; "data", size, data.
std::vector<std::uint8_t> BuildWave(int channels, int rate, int bits, const std::vector<std::uint8_t>& data,
                                    const WaveOptions& options = {});

// An Ogg Vorbis stream of the given interleaved samples; empty on failure.
std::vector<std::uint8_t> BuildOggVorbis(int channels, int rate, const std::vector<std::int16_t>& samples,
                                         float quality = 0.4f);

struct SystemDatEntry {
  std::uint16_t voice;
  std::uint16_t value;
};

// "sys0" (or the given magic), a little-endian int32 count, then per entry
// the voice number and the value as little-endian 16-bit words.
// countOverride >= 0 writes that count instead of the number of entries.
std::vector<std::uint8_t> BuildSystemDat(const std::vector<SystemDatEntry>& entries, const char* magic = "sys0",
                                         long long countOverride = -1);

// The earlier edition's "dat/system.dat": "sys0" (or the given magic), the
// byte offset of the staff-roll section, a little-endian uint32 count, the
// entries as above, then the staff-roll section's bytes (the offset points at
// them). countOverride >= 0 writes that count instead.
std::vector<std::uint8_t> BuildEarlierSystemDat(const std::vector<SystemDatEntry>& entries,
                                                const std::vector<std::uint8_t>& staffRoll = {},
                                                const char* magic = "sys0", long long countOverride = -1);

}  // namespace writers
