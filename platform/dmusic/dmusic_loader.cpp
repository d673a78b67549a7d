// The loader (wave files to segments), the segment and COM creation.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/le_bytes.h"
#include "platform/dmusic/dmusic_segment.h"

namespace platform::dmusic {

// Loader, segment and performance constructors increment this and their destructors decrement it.
std::atomic<int> g_liveObjects{0};
// Each fault counter holds how many upcoming calls of its kind fail; SetDirectMusicFaults sets
// them.
std::atomic<int> g_faultLoader{0};
std::atomic<int> g_faultPerformance{0};
std::atomic<int> g_faultInitAudio{0};
std::atomic<int> g_faultDownload{0};

// Takes one from a fault counter; true when a failure was due.
bool TakeFault(std::atomic<int>& counter) {
  // compare_exchange_weak reloads n when another thread got there first, so each due failure is
  // taken once and the counter never drops below zero; zero or less returns false without writing.
  int n = counter.load();
  while (n > 0)
    if (counter.compare_exchange_weak(n, n - 1)) return true;
  return false;
}

// Defined with the performance.
IDirectMusicPerformance8* NewPerformance();

namespace {

// Ids start at 1 and only grow, so no segment ever has id 0.
std::atomic<std::uint64_t> g_nextSegmentId{1};

// Encodes each WCHAR value as 1 to 4 UTF-8 bytes by range; for example, 0xE9 becomes 0xC3 0xA9. A
// null pointer gives an empty string, and the first zero ends the text.
std::string Narrow(const WCHAR* text) {
  std::string out;
  for (; text && *text; ++text) {
    const auto c = static_cast<std::uint32_t>(*text);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Walks the RIFF chunks for "fmt " and "data"; null for anything but a
// complete PCM wave of 8 or 16 bits, one or two channels, with samples.
std::shared_ptr<dsound::PcmData> ParseWave(const std::vector<BYTE>& file) {
  const std::size_t size = file.size();
  // Needs the 12-byte header RIFF, size, WAVE; the RIFF size field itself is not read.
  if (size < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
    return nullptr;
  auto pcm = std::make_shared<dsound::PcmData>();
  bool haveFormat = false;
  const BYTE* samples = nullptr;
  std::size_t sampleBytes = 0;
  std::size_t at = 12;
  // Each chunk is a 4-byte id and a 32-bit little-endian length, then its body; ids other than fmt
  // and data are skipped.
  while (at + 8 <= size) {
    const BYTE* chunk = file.data() + at;
    const std::size_t length = ReadLe32(chunk + 4);
    const std::size_t body = at + 8;
    const std::size_t available = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // fmt must declare and hold 16 bytes; longer fmt bodies are skipped past, and cbSize is
      // zeroed because no extension is kept.
      if (length < 16 || available < 16) return nullptr;
      WAVEFORMATEX& f = pcm->format;
      f.wFormatTag = ReadLe16(chunk + 8);
      f.nChannels = ReadLe16(chunk + 10);
      f.nSamplesPerSec = ReadLe32(chunk + 12);
      f.nAvgBytesPerSec = ReadLe32(chunk + 16);
      f.nBlockAlign = ReadLe16(chunk + 20);
      f.wBitsPerSample = ReadLe16(chunk + 22);
      f.cbSize = 0;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      samples = chunk + 8;
      sampleBytes = length < available ? length : available;  // a cut file plays what it holds
      // The first data chunk ends the walk, so a fmt chunk placed after it is never seen and the
      // wave is rejected.
      break;
    }
    // A chunk other than data that runs past the file's end rejects the whole file.
    if (length > available) return nullptr;
    // Bodies are padded to even length; for example, length 17 at offset 12 puts the next chunk at
    // 38.
    at = body + length + (length & 1);
  }
  const WAVEFORMATEX& f = pcm->format;
  if (!haveFormat || !samples || f.wFormatTag != WAVE_FORMAT_PCM || (f.nChannels != 1 && f.nChannels != 2) ||
      (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) || f.nSamplesPerSec < DSBFREQUENCY_MIN ||
      f.nSamplesPerSec > DSBFREQUENCY_MAX || f.nBlockAlign != f.nChannels * f.wBitsPerSample / 8)
    return nullptr;
  // Example: 1001 sample bytes of stereo 16-bit give 250 frames and 1000 copied bytes; less than
  // one frame gives null.
  pcm->frames = static_cast<DWORD>(sampleBytes / f.nBlockAlign);
  if (pcm->frames == 0) return nullptr;
  pcm->bytes.assign(samples, samples + static_cast<std::size_t>(pcm->frames) * f.nBlockAlign);
  return pcm;
}

class Loader final : public ComObject<IDirectMusicLoader8> {
 public:
  Loader() { ++g_liveObjects; }
  ~Loader() override { --g_liveObjects; }

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDirectMusicLoader8) {
      AddRef();
      *object = static_cast<IDirectMusicLoader8*>(this);
      return S_OK;
    }
    return E_NOINTERFACE;
  }

  HRESULT SetSearchDirectory(REFGUID objectClass, const WCHAR* path, BOOL) override {
    if (!path) return E_POINTER;
    // The last successful call replaces the folder; the BOOL argument is ignored.
    if (objectClass != GUID_DirectMusicAllTypes && objectClass != CLSID_DirectMusicSegment) return E_INVALIDARG;
    folder_ = Narrow(path);
    return S_OK;
  }

  HRESULT LoadObjectFromFile(REFGUID classId, REFIID iid, const WCHAR* path, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!path) return E_POINTER;
    if (classId != CLSID_DirectMusicSegment || iid != IID_IDirectMusicSegment8) return E_INVALIDARG;
    std::string name = Narrow(path);
    // A leading slash or backslash counts as absolute; any other name is joined to the folder with
    // "/".
    const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\');
    if (!absolute && !folder_.empty()) name = folder_ + "/" + name;
    std::vector<BYTE> file;
    if (!ReadWholeFile(name, file)) return DMUS_E_LOADER_FAILEDOPEN;
    std::shared_ptr<dsound::PcmData> pcm;
    try {
      pcm = ParseWave(file);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    if (!pcm) return DMUS_E_UNSUPPORTED_STREAM;
    // Every load reads and parses the file anew, so two loads of one file give separate segments
    // with different ids.
    auto* segment = new (std::nothrow) Segment(std::move(pcm));
    if (!segment) return E_OUTOFMEMORY;
    *object = static_cast<IDirectMusicSegment8*>(segment);
    return S_OK;
  }

 private:
  std::string folder_;
};

}  // namespace

// DMUS_PPQ ticks, one quarter note, come to rate / 2 frames, that is half a second.
double FramesPerTick(DWORD rate) { return rate / (2.0 * DMUS_PPQ); }

Segment::Segment(std::shared_ptr<const dsound::PcmData> data)
    : data_(std::move(data)), id_(g_nextSegmentId.fetch_add(1)) {
  ++g_liveObjects;
}
Segment::~Segment() { --g_liveObjects; }

HRESULT Segment::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (riid == IID_IUnknown || riid == IID_IDirectMusicSegment8) {
    AddRef();
    *object = static_cast<IDirectMusicSegment8*>(this);
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT Segment::SetLength(MUSIC_TIME length) {
  // Zero, the whole wave, can't be set again here once a length is set.
  if (length <= 0) return E_INVALIDARG;
  length_ = length;
  return S_OK;
}

HRESULT Segment::SetRepeats(DWORD repeats) {
  repeats_ = repeats;
  return S_OK;
}

HRESULT Segment::SetLoopPoints(MUSIC_TIME start, MUSIC_TIME end) {
  // 0, 0 loops the whole segment; otherwise the region must hold a frame.
  if (start == 0 && end == 0) {
    loopStart_ = loopEnd_ = 0;
    return S_OK;
  }
  // Frames are compared after clamping to the wave, so a region lying wholly at or past its end
  // maps to one frame and is rejected.
  if (start < 0 || end <= start || TicksToFrames(end) <= TicksToFrames(start)) return E_INVALIDARG;
  loopStart_ = start;
  loopEnd_ = end;
  return S_OK;
}

HRESULT Segment::Download(IUnknown* target) {
  if (!target) return E_POINTER;
  if (TakeFault(g_faultDownload)) return E_FAIL;
  // Downloads are counted; the target is only checked for null. Downloaded() holds while the count
  // is above zero, so each Download needs its own Unload.
  ++downloads_;
  return S_OK;
}

HRESULT Segment::Unload(IUnknown* target) {
  if (!target) return E_POINTER;
  if (downloads_ == 0) return S_FALSE;
  --downloads_;
  return S_OK;
}

DWORD Segment::TicksToFrames(MUSIC_TIME ticks) const {
  const double frames = ticks * FramesPerTick(data_->format.nSamplesPerSec);
  // Ticks past the wave's end clamp to its frame count.
  return frames >= data_->frames ? data_->frames : static_cast<DWORD>(frames);
}

Segment::Playback Segment::Describe() const {
  Playback p;
  p.data = data_;
  p.id = id_;
  p.repeats = repeats_;
  p.endFrame = length_ > 0 ? TicksToFrames(length_) : data_->frames;
  // A length that maps to frame 0 still plays one frame.
  if (p.endFrame == 0) p.endFrame = 1;
  p.loopStartFrame = 0;
  p.loopEndFrame = p.endFrame;
  // Example: with a 1000-frame wave, a length mapping to 500 and a loop ending at 800 is not
  // looped; repeats then cover frames 0 to 500.
  if (loopEnd_ > loopStart_) {
    const DWORD start = TicksToFrames(loopStart_);
    const DWORD end = TicksToFrames(loopEnd_);
    // A region the (shortened) segment no longer holds is not looped.
    if (start < end && end <= p.endFrame) {
      p.loopStartFrame = start;
      p.loopEndFrame = end;
    }
  }
  return p;
}

}  // namespace platform::dmusic

namespace {
// CoInitialize calls not yet undone; CoCreateInstance refuses while it is zero.
std::atomic<int> g_comUsers{0};
}  // namespace

HRESULT CoInitialize(LPVOID) {
  // S_FALSE: already initialised on this process, as COM answers a second call.
  return g_comUsers.fetch_add(1) == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  int n = g_comUsers.load();
  // Decrements without going below zero, so extra CoUninitialize calls do nothing.
  while (n > 0 && !g_comUsers.compare_exchange_weak(n, n - 1)) {
  }
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD, REFIID iid, LPVOID* object) {
  using namespace platform::dmusic;
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  if (g_comUsers.load() == 0) return CO_E_NOTINITIALIZED;
  if (clsid == CLSID_DirectMusicLoader) {
    if (iid != IID_IDirectMusicLoader8 && iid != IID_IUnknown) return E_NOINTERFACE;
    // A due fault fails the call before anything is allocated.
    if (TakeFault(g_faultLoader)) return E_OUTOFMEMORY;
    auto* loader = new (std::nothrow) Loader;
    if (!loader) return E_OUTOFMEMORY;
    *object = static_cast<IDirectMusicLoader8*>(loader);
    return S_OK;
  }
  if (clsid == CLSID_DirectMusicPerformance) {
    if (iid != IID_IDirectMusicPerformance8 && iid != IID_IUnknown) return E_NOINTERFACE;
    if (TakeFault(g_faultPerformance)) return E_OUTOFMEMORY;
    IDirectMusicPerformance8* performance = NewPerformance();
    if (!performance) return E_OUTOFMEMORY;
    *object = performance;
    return S_OK;
  }
  return REGDB_E_CLASSNOTREG;
}

namespace platform {

void SetDirectMusicFaults(const DirectMusicFaults& faults) {
  // Each count replaces the one left from before, including any not yet taken.
  dmusic::g_faultLoader = faults.loader;
  dmusic::g_faultPerformance = faults.performance;
  dmusic::g_faultInitAudio = faults.initAudio;
  dmusic::g_faultDownload = faults.download;
}

int LiveDirectMusicObjects() { return dmusic::g_liveObjects.load(); }

}  // namespace platform
