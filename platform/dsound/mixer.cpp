/*
 * Resamples the voice of each secondary buffer into a float stereo accumulator by linear
 * interpolation, using 32.32 fixed-point source positions advanced by a per-voice step. StoreMix
 * then clamps and rounds the accumulator into 16-bit output. The two level functions map
 * DirectSound attenuation and pan values to linear gains. MixKernel updates a voice's position and
 * playing state in place, so the next mix, or a cursor read between mixes, continues from where
 * this one stopped.
 */
#include "platform/dsound/mixer.h"

#include <cmath>
#include <cstring>

namespace platform::dsound {
namespace {

// Turns the low 32 bits of a position into a fraction in [0, 1).
constexpr float kFracScale = 1.0f / 4294967296.0f;

// For mono, Channels - 1 is 0, so both sides get the same sample; memcpy reads 16-bit samples
// without relying on alignment.
template <int Bits, int Channels>
inline void Fetch(const BYTE* data, std::uint32_t frame, float& left, float& right) {
  if constexpr (Bits == 16) {
    std::int16_t s[Channels];
    std::memcpy(s, data + static_cast<std::size_t>(frame) * 2 * Channels, sizeof(s));
    left = s[0];
    right = s[Channels - 1];
  } else {
    const BYTE* p = data + static_cast<std::size_t>(frame) * Channels;
    // 8-bit samples are unsigned around 128; scaled to the 16-bit range.
    left = static_cast<float>((static_cast<int>(p[0]) - 128) * 256);
    right = static_cast<float>((static_cast<int>(p[Channels - 1]) - 128) * 256);
  }
}

template <int Bits, int Channels>
void MixKernel(Voice& v, float* acc, std::size_t n) {
  const BYTE* data = v.data->bytes.data();
  const std::uint64_t frames = v.data->frames;
  const std::uint64_t end = frames << 32;
  const float gl = v.gainLeft;
  const float gr = v.gainRight;
  std::uint64_t pos = v.pos;
  for (std::size_t i = 0; i < n; ++i) {
    // Checked before every output frame, so a non-looping voice stops partway through a mix and
    // leaves the rest of `acc` untouched.
    if (pos >= end) {
      if (!v.looping) {
        v.playing = false;
        v.pos = 0;
        return;
      }
      // The modulo keeps the fractional part and works even when one step is longer than the whole
      // buffer.
      pos %= end;
    }
    const std::uint32_t idx = static_cast<std::uint32_t>(pos >> 32);
    std::uint32_t next = idx + 1;
    // At the last frame, a looping voice interpolates toward frame 0 and a non-looping one repeats
    // its last frame.
    if (next >= frames) next = v.looping ? 0 : idx;
    // A low half of 0x80000000 gives f = 0.5, which is the midpoint between idx and next.
    const float f = static_cast<float>(static_cast<std::uint32_t>(pos)) * kFracScale;
    float l0, r0, l1, r1;
    Fetch<Bits, Channels>(data, idx, l0, r0);
    Fetch<Bits, Channels>(data, next, l1, r1);
    acc[2 * i] += (l0 + (l1 - l0) * f) * gl;
    acc[2 * i + 1] += (r0 + (r1 - r0) * f) * gr;
    pos += v.step;
  }
  if (pos >= end) {
    if (!v.looping) {
      // The last frame has been played: the buffer stops and rewinds.
      v.playing = false;
      v.pos = 0;
      return;
    }
    // Kept inside the buffer, so that the cursors read between mixes are too.
    pos %= end;
  }
  v.pos = pos;
}

}  // namespace

// For 22050 Hz this gives (22050 << 32) / 44100 = 0x80000000, which is half a source frame per
// output frame; 44100 gives exactly 1 << 32. The division truncates.
std::uint64_t StepForRate(DWORD sourceRate) {
  return (static_cast<std::uint64_t>(sourceRate) << 32) / kMixRate;
}

void MixVoice(Voice& voice, float* acc, std::size_t frames) {
  // Stopped, dataless or empty voices add nothing and keep their state.
  if (!voice.playing || !voice.data || voice.data->frames == 0) return;
  const WAVEFORMATEX& f = voice.data->format;
  // Any channel count other than 2 is mixed as mono, and any depth other than 16 bits as 8-bit.
  const bool stereo = f.nChannels == 2;
  if (f.wBitsPerSample == 16) {
    stereo ? MixKernel<16, 2>(voice, acc, frames) : MixKernel<16, 1>(voice, acc, frames);
  } else {
    stereo ? MixKernel<8, 2>(voice, acc, frames) : MixKernel<8, 1>(voice, acc, frames);
  }
}

// `samples` counts values, which is two per stereo frame. Clamping first keeps the rounded value
// inside the int16 range.
void StoreMix(const float* acc, std::int16_t* out, std::size_t samples) {
  for (std::size_t i = 0; i < samples; ++i) {
    float s = acc[i];
    if (s > 32767.0f) s = 32767.0f;
    if (s < -32768.0f) s = -32768.0f;
    out[i] = static_cast<std::int16_t>(std::lrintf(s));
  }
}

}  // namespace platform::dsound

namespace platform {

// Dividing by 2000 converts hundredths of a decibel to the decimal exponent: -2000 gives 0.1 and
// -600 gives about 0.5.
float AttenuationToGain(LONG hundredths) {
  if (hundredths <= DSBVOLUME_MIN) return 0.0f;
  if (hundredths >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

// Pan 10000 gives left = AttenuationToGain(-10000) = 0 and right = 1; pan 0 leaves both at 1.
void PanToGains(LONG pan, float* left, float* right) {
  *left = pan > 0 ? AttenuationToGain(-pan) : 1.0f;
  *right = pan < 0 ? AttenuationToGain(pan) : 1.0f;
}

}  // namespace platform
