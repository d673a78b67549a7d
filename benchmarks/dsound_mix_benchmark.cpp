// Mixing cost of the DirectSound facade: 32 looping buffers at mixed rates
// and formats (a quarter of them duplicates sharing data), mixed into
// 44.1 kHz stereo in the 256-frame pieces the audio output asks for.
// core_percent is the share of one core that real-time playback takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/dsound/dsound.h"

namespace {

// One buffer format: channels, sample rate and bits per sample.
struct Kind {
  WORD channels;
  DWORD rate;
  WORD bits;
};

IDirectSoundBuffer* MakeBuffer(IDirectSound8* ds, const Kind& k, int index) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = k.channels;
  f.nSamplesPerSec = k.rate;
  f.wBitsPerSample = k.bits;
  // Derived from the format: 2 channels of 16 bits at 44100 Hz give 4 bytes per frame and 176,400
  // bytes per second.
  f.nBlockAlign = static_cast<WORD>(k.channels * k.bits / 8);
  f.nAvgBytesPerSec = k.rate * f.nBlockAlign;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;
  // Half of the bytes per second, for example 88,200 bytes for 16-bit stereo at 44.1 kHz.
  desc.dwBufferBytes = f.nAvgBytesPerSec / 2;  // half a second each
  desc.lpwfxFormat = &f;
  IDirectSoundBuffer* b = nullptr;
  ds->CreateSoundBuffer(&desc, &b, nullptr);
  void* p = nullptr;
  DWORD n = 0;
  // The entire buffer comes back as one region, so no second region is requested.
  b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
  auto* bytes = static_cast<BYTE*>(p);
  // The same byte pattern, a sine around 127 that runs faster for higher indexes, is written
  // whatever the format.
  for (DWORD i = 0; i < n; ++i) bytes[i] = static_cast<BYTE>(std::lround(127 + 100 * std::sin(i * 0.01 * (index + 1))));
  b->Unlock(p, n, nullptr, 0);
  // Volume drops 300 per step, from 0 to -1200, and pan steps 400 from -5000, so buffer 23 gets
  // +4200.
  b->SetVolume(-300 * (index % 5));
  b->SetPan(-5000 + 400 * index);
  return b;
}

void BM_Mix32Buffers(benchmark::State& state) {
  platform::SetDirectSoundManualMixing(true);
  IDirectSound8* ds = nullptr;
  DirectSoundCreate8(nullptr, &ds, nullptr);
  ds->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_PRIORITY);
  const Kind kinds[] = {{2, 44100, 16}, {1, 22050, 16}, {1, 11025, 8}, {2, 48000, 16},
                        {1, 32000, 16}, {2, 22050, 8}};
  std::vector<IDirectSoundBuffer*> buffers;
  // 24 buffers cycle the six kinds, four of each.
  for (int i = 0; i < 24; ++i) buffers.push_back(MakeBuffer(ds, kinds[i % 6], i));
  // Eight duplicates of buffers 0, 3, ..., 21 share their data but start at byte 1000, out of step
  // with the originals.
  for (int i = 0; i < 8; ++i) {
    IDirectSoundBuffer* dup = nullptr;
    ds->DuplicateSoundBuffer(buffers[i * 3], &dup);
    dup->SetCurrentPosition(1000);
    buffers.push_back(dup);
  }
  for (IDirectSoundBuffer* b : buffers) b->Play(0, 0, DSBPLAY_LOOPING);

  constexpr std::size_t kPiece = 256;
  constexpr std::size_t kPieces = 172;  // about one second of output
  std::vector<std::int16_t> out(kPiece * 2);
  double busy = 0;
  std::size_t frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < kPieces; ++i) platform::MixDirectSound(ds, out.data(), kPiece);
    busy += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += kPiece * kPieces;
    benchmark::DoNotOptimize(out.data());
  }
  // Mixing time over the audio time it produced: 0.01 s for 1 s of audio gives 1 percent.
  state.counters["core_percent"] = 100.0 * busy / (static_cast<double>(frames) / platform::kMixRate);
  for (IDirectSoundBuffer* b : buffers) b->Release();
  ds->Release();
  platform::SetDirectSoundManualMixing(false);
}
BENCHMARK(BM_Mix32Buffers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
