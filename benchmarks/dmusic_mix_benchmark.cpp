// Mixing cost of the DirectMusic performance: one looping piece of music and
// four secondary segments over it (mixed rates and formats, looping so they
// last), mixed into 44.1 kHz stereo in the 256-frame pieces the audio output
// asks for. core_percent is the share of one core that real-time playback takes.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "demo/writers/sound_writers.h"
#include "platform/dmusic/dmusic.h"

namespace {

// One generated tone file: its name, channel count, sample rate, bits per sample, length in
// seconds and tone frequency.
struct Piece {
  const wchar_t* name;
  int channels, rate, bits;
  double seconds, hz;
};

void BM_MusicOneLoopFourSecondaries(benchmark::State& state) {
  char folder[] = "/tmp/vq_dmusic_bench_XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no scratch folder");
    return;
  }
  // The first entry plays as the primary segment and the other four as secondaries over it; the
  // mixed rates and the 8-bit entry all need converting to the 44.1 kHz output.
  const Piece pieces[] = {{L"bgm.wav", 2, 44100, 16, 4.0, 220.0},
                          {L"se1.wav", 1, 22050, 16, 0.7, 440.0},
                          {L"se2.wav", 2, 48000, 16, 0.5, 660.0},
                          {L"se3.wav", 1, 11025, 8, 0.9, 330.0},
                          {L"se4.wav", 1, 44100, 16, 0.3, 550.0}};
  std::vector<std::string> files;
  for (const Piece& p : pieces) {
    // Length in frames, for example 22050 * 0.7 = 15435.
    const int frames = static_cast<int>(p.rate * p.seconds);
    std::vector<std::uint8_t> data;
    if (p.bits == 16) {
      data = writers::PcmBytes(writers::ToneSamples(p.channels, p.rate, frames, p.hz, 0.2));
    } else {
      for (std::int16_t s : writers::ToneSamples(p.channels, p.rate, frames, p.hz, 0.2))
        data.push_back(static_cast<std::uint8_t>((s >> 8) + 128));
    }
    const std::vector<std::uint8_t> wave = writers::BuildWave(p.channels, p.rate, p.bits, data);
    std::wstring wide(p.name);
    // The wide name is narrowed one character at a time, which holds because every name here is
    // ASCII.
    files.push_back(std::string(folder) + "/" + std::string(wide.begin(), wide.end()));
    std::ofstream(files.back(), std::ios::binary)
        .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
  }

  // Manual mixing is switched on before any sound object exists and back off only after all are
  // released.
  platform::SetDirectSoundManualMixing(true);
  CoInitialize(nullptr);
  IDirectMusicLoader8* loader = nullptr;
  IDirectMusicPerformance8* performance = nullptr;
  CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8,
                   reinterpret_cast<void**>(&loader));
  CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC, IID_IDirectMusicPerformance8,
                   reinterpret_cast<void**>(&performance));
  performance->InitAudio(nullptr, nullptr, nullptr, DMUS_APATH_DYNAMIC_STEREO, 96, DMUS_AUDIOF_ALL, nullptr);
  const std::string f = folder;
  const std::wstring wideFolder(f.begin(), f.end());
  loader->SetSearchDirectory(GUID_DirectMusicAllTypes, wideFolder.c_str(), FALSE);
  std::vector<IDirectMusicSegment8*> segments;
  // A failed load marks the run as an error and stops loading; the timed loop then does not run.
  for (std::size_t i = 0; i < std::size(pieces); ++i) {
    IDirectMusicSegment8* s = nullptr;
    if (FAILED(loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, pieces[i].name,
                                          reinterpret_cast<void**>(&s)))) {
      state.SkipWithError("a piece did not load");
      break;
    }
    s->Download(performance);
    // Infinite repeats keep every segment playing for the whole measurement, however many
    // iterations run.
    s->SetRepeats(DMUS_SEG_REPEAT_INFINITE);
    performance->PlaySegmentEx(s, nullptr, nullptr, i == 0 ? DMUS_SEGF_DEFAULT : DMUS_SEGF_DEFAULT | DMUS_SEGF_SECONDARY,
                               0, nullptr, nullptr, nullptr);
    segments.push_back(s);
  }
  LONG volume = 300;
  performance->SetGlobalParam(GUID_PerfMasterVolume, &volume, sizeof(volume));

  constexpr std::size_t kPiece = 256;
  // 172 pieces of 256 frames is 44,032 frames, just under one second at 44,100 Hz.
  constexpr std::size_t kPieces = 172;  // about one second of output
  // Interleaved stereo: two samples per frame.
  std::vector<std::int16_t> out(kPiece * 2);
  double busy = 0;
  std::size_t frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < kPieces; ++i) platform::MixDirectSound(nullptr, out.data(), kPiece);
    // Only the mixing calls are timed by this clock, separately from the library's own timing.
    busy += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += kPiece * kPieces;
    benchmark::DoNotOptimize(out.data());
  }
  // Mixing time over the audio time it produced: 0.01 s spent on 1 s of audio gives 1 percent.
  state.counters["core_percent"] = 100.0 * busy / (static_cast<double>(frames) / platform::kMixRate);
  // The number still playing after the loop shows whether all five segments lasted.
  state.counters["playing"] = platform::PlayingDirectMusicSegments();

  performance->Stop(nullptr, nullptr, 0, 0);
  for (IDirectMusicSegment8* s : segments) {
    s->Unload(performance);
    s->Release();
  }
  performance->CloseDown();
  performance->Release();
  loader->Release();
  CoUninitialize();
  platform::SetDirectSoundManualMixing(false);
  // The scratch files go first, so the folder is empty for rmdir.
  for (const std::string& file : files) unlink(file.c_str());
  rmdir(folder);
}
BENCHMARK(BM_MusicOneLoopFourSecondaries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
