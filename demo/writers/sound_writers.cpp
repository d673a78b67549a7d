/*
 * Produces test audio and the system.dat voice tables as whole file images in vectors. ToneSamples
 * makes an interleaved 16-bit sine. PcmBytes turns those samples into the data chunk for
 * BuildWave, while BuildOggVorbis feeds the same samples through the libvorbis encoder and
 * collects the Ogg pages it yields. BuildSystemDat writes the voice/value table.
 * BuildEarlierSystemDat writes the same table with an offset word before it and the staff-roll
 * bytes after it. WaveOptions and the count overrides let declared sizes and counts disagree with
 * the data, to imitate damaged files.
 */
#include "demo/writers/sound_writers.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "demo/writers/byte_io.h"

namespace writers {
namespace {

// Always writes four bytes: a short id is padded with spaces ("ab" gives "ab  ") and a longer one
// is cut.
void PutId(std::vector<std::uint8_t>& out, const std::string& id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(i < static_cast<int>(id.size()) ? id[i] : ' '));
}

void Append(std::vector<std::uint8_t>& out, const unsigned char* p, long n) { out.insert(out.end(), p, p + n); }

}  // namespace

// Sample i is sin(2 pi hz i / rate) x amplitude x 32767. For example, with hz = rate / 4 and
// amplitude 0.5, sample 1 is 16383.5, which lround makes 16384.
std::vector<std::int16_t> ToneSamples(int channels, int rate, int frames, double hz, double amplitude) {
  std::vector<std::int16_t> out;
  out.reserve(static_cast<std::size_t>(frames) * channels);
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < frames; ++i) {
    const double v = std::sin(2.0 * pi * hz * i / rate) * amplitude * 32767.0;
    // Every channel gets the same value, so the result holds frames x channels samples.
    for (int c = 0; c < channels; ++c) out.push_back(static_cast<std::int16_t>(std::lround(v)));
  }
  return out;
}

std::vector<std::uint8_t> PcmBytes(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> out;
  out.reserve(samples.size() * 2);
  // The cast keeps the two's-complement bits, so -1 is stored as 0xFFFF.
  for (std::int16_t s : samples) PutU16(out, static_cast<std::uint16_t>(s));
  return out;
}

std::vector<std::uint8_t> BuildWave(int channels, int rate, int bits, const std::vector<std::uint8_t>& data,
                                    const WaveOptions& options) {
  std::vector<std::uint8_t> out;
  PutId(out, "RIFF");
  // A placeholder, set at the end once the total size is known.
  PutU32(out, 0);  // patched below
  PutId(out, "WAVE");
  PutId(out, "fmt ");
  PutU32(out, static_cast<std::uint32_t>(options.fmtSize));
  // Bytes per frame: 2 channels of 16 bits give 4, so 44100 Hz gives 176400 bytes per second.
  const std::uint32_t align = static_cast<std::uint32_t>(channels * bits / 8);
  PutU16(out, options.formatTag);
  PutU16(out, static_cast<std::uint32_t>(channels));
  PutU32(out, static_cast<std::uint32_t>(rate));
  PutU32(out, static_cast<std::uint32_t>(rate) * align);
  PutU16(out, align);
  PutU16(out, static_cast<std::uint32_t>(bits));
  // The fixed fields end at 16 bytes. A larger fmtSize is padded with zeros; a smaller one still
  // writes the 16 bytes but declares less.
  for (int i = 16; i < options.fmtSize; ++i) out.push_back(0);
  if (options.factChunk) {
    PutId(out, "fact");
    PutU32(out, 4);
    // The sample frame count is data bytes / align. An align of 0 (for example, one channel of 4
    // bits: 1 x 4 / 8 = 0) writes 0 instead of dividing by zero.
    PutU32(out, align ? static_cast<std::uint32_t>(data.size() / align) : 0);
  }
  if (!options.extraChunkId.empty()) {
    PutId(out, options.extraChunkId);
    PutU32(out, static_cast<std::uint32_t>(options.extraChunkData.size()));
    out.insert(out.end(), options.extraChunkData.begin(), options.extraChunkData.end());
  }
  PutId(out, "data");
  // The declared size may differ from the bytes that follow, but the RIFF size below still counts
  // the real bytes.
  PutU32(out, options.declaredDataSize >= 0 ? static_cast<std::uint32_t>(options.declaredDataSize)
                                           : static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  // The RIFF size is everything after the first 8 bytes. With a 16-byte fmt chunk, no other chunks
  // and 100 data bytes, that is 12 + 24 + 8 + 100 - 8 = 136.
  SetU32(out, 4, static_cast<std::uint32_t>(out.size() - 8));
  return out;
}

std::vector<std::uint8_t> BuildOggVorbis(int channels, int rate, const std::vector<std::int16_t>& samples,
                                         float quality) {
  std::vector<std::uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // If setup fails (for example, on an unsupported rate or channel count), the result is empty,
  // and only `vi` has been initialised so only it is cleared.
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x5651);  // a fixed serial keeps the output reproducible

  ogg_packet header, comments, codebooks;
  // The three header packets must come before any audio. They are flushed at once so that audio
  // data starts on a page after them.
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) {
    Append(out, page.header, page.header_len);
    Append(out, page.body, page.body_len);
  }

  // Takes every block the encoder has ready, analyses it and passes it through the bitrate
  // manager. Pageout yields only full pages, so a partial page waits for the final flush.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) {
          Append(out, page.header, page.header_len);
          Append(out, page.body, page.body_len);
        }
      }
    }
  };

  // A trailing partial frame is ignored (3 stereo samples give 1 frame), and channels must not be
  // 0.
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  constexpr std::size_t kChunk = 1024;
  // Frames are fed in chunks of 1024, so 2500 frames go in as 1024, 1024 and 452.
  for (std::size_t start = 0; start < frames; start += kChunk) {
    const std::size_t n = std::min(kChunk, frames - start);
    float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(start + i) * channels + c] / 32768.0f;
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    drain();
  }
  // Writing zero frames marks the end of input. The drain then emits the last packets, and the
  // flush writes the final partial page.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &page) != 0) {
    Append(out, page.header, page.header_len);
    Append(out, page.body, page.body_len);
  }

  // Cleared in the reverse order of initialisation.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

std::vector<std::uint8_t> BuildSystemDat(const std::vector<SystemDatEntry>& entries, const char* magic,
                                         long long countOverride) {
  std::vector<std::uint8_t> out;
  PutId(out, magic);
  // The override changes only the count word; every entry is still written.
  PutU32(out, countOverride >= 0 ? static_cast<std::uint32_t>(countOverride)
                                : static_cast<std::uint32_t>(entries.size()));
  for (const SystemDatEntry& e : entries) {
    PutU16(out, e.voice);
    // Each entry is 4 bytes, so the file is 8 + 4n bytes.
    PutU16(out, e.value);
  }
  return out;
}

std::vector<std::uint8_t> BuildEarlierSystemDat(const std::vector<SystemDatEntry>& entries,
                                                const std::vector<std::uint8_t>& staffRoll, const char* magic,
                                                long long countOverride) {
  std::vector<std::uint8_t> out;
  PutId(out, magic);
  // The staff-roll offset is 4 (magic) + 4 (offset) + 4 (count) + 4 per entry; 3 entries give 24.
  // It always counts the real entries, whatever countOverride says.
  PutU32(out, static_cast<std::uint32_t>(12 + 4 * entries.size()));
  PutU32(out, countOverride >= 0 ? static_cast<std::uint32_t>(countOverride)
                                : static_cast<std::uint32_t>(entries.size()));
  for (const SystemDatEntry& e : entries) {
    PutU16(out, e.voice);
    PutU16(out, e.value);
  }
  out.insert(out.end(), staffRoll.begin(), staffRoll.end());
  return out;
}

}  // namespace writers
