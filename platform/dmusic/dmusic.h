#pragma once
// The part of DirectMusic the earlier edition's music manager calls: a loader
// that reads RIFF wave files as segments, and a performance that plays them on
// the DirectSound mixer (platform/dsound). One primary segment plays at a
// time, further primary segments queue behind it, secondary segments are laid
// over it; a segment repeats (between its loop points when set) without a gap.
// Interface and class identifiers are this layer's own: nothing outside the
// program sees them.
#include <cstddef>
#include <cstdint>

#include "platform/core/com.h"
#include "platform/core/win32_types.h"
#include "platform/dsound/dsound.h"

using WCHAR = wchar_t;
using MUSIC_TIME = LONG;
using REFERENCE_TIME = LONGLONG;
using REFCLSID = const GUID&;

// COM start-up and the creation of the two DirectMusic classes.
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC = 0x3;
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object);

inline constexpr GUID CLSID_DirectMusicLoader = {0x5E1C0A01, 0x7B31, 0x4C2D, {0x9A, 0x10, 0x56, 0x71, 0x30, 0x01, 0x00, 0x01}};
inline constexpr GUID CLSID_DirectMusicPerformance = {0x5E1C0A01, 0x7B31, 0x4C2D, {0x9A, 0x10, 0x56, 0x71, 0x30, 0x01, 0x00, 0x02}};
inline constexpr GUID CLSID_DirectMusicSegment = {0x5E1C0A01, 0x7B31, 0x4C2D, {0x9A, 0x10, 0x56, 0x71, 0x30, 0x01, 0x00, 0x03}};
inline constexpr IID IID_IDirectMusicLoader8 = {0x5E1C0A01, 0x7B31, 0x4C2D, {0x9A, 0x10, 0x56, 0x71, 0x30, 0x02, 0x00, 0x01}};
inline constexpr IID IID_IDirectMusicPerformance8 = {0x5E1C0A01, 0x7B31, 0x4C2D, {0x9A, 0x10, 0x56, 0x71, 0x30, 0x02, 0x00, 0x02}};
inline constexpr IID IID_IDirectMusicSegment8 = {0x5E1C0A01, 0x7B31, 0x4C2D, {0x9A, 0x10, 0x56, 0x71, 0x30, 0x02, 0x00, 0x03}};
inline constexpr GUID GUID_DirectMusicAllTypes = {0x5E1C0A01, 0x7B31, 0x4C2D, {0x9A, 0x10, 0x56, 0x71, 0x30, 0x03, 0x00, 0x01}};
inline constexpr GUID GUID_PerfMasterVolume = {0x5E1C0A01, 0x7B31, 0x4C2D, {0x9A, 0x10, 0x56, 0x71, 0x30, 0x03, 0x00, 0x02}};

// Result codes.
constexpr HRESULT DMUS_E_LOADER_FAILEDOPEN = static_cast<HRESULT>(0x887811A0u);
constexpr HRESULT DMUS_E_UNSUPPORTED_STREAM = static_cast<HRESULT>(0x887811F0u);
constexpr HRESULT DMUS_E_NOT_INIT = static_cast<HRESULT>(0x88781181u);
constexpr HRESULT DMUS_E_NOT_DOWNLOADED_TO_PORT = static_cast<HRESULT>(0x8878110Bu);

// Play flags of PlaySegmentEx.
constexpr DWORD DMUS_SEGF_SECONDARY = 0x80;
constexpr DWORD DMUS_SEGF_QUEUE = 0x100;
constexpr DWORD DMUS_SEGF_DEFAULT = 0x4000;
constexpr DWORD DMUS_SEG_REPEAT_INFINITE = 0xFFFFFFFFu;
// Music time: ticks of a quarter note; the performance's tempo is 120.
constexpr MUSIC_TIME DMUS_PPQ = 768;
// InitAudio.
constexpr DWORD DMUS_APATH_SHARED_STEREOPLUSREVERB = 1;
constexpr DWORD DMUS_APATH_DYNAMIC_STEREO = 8;
constexpr DWORD DMUS_AUDIOF_ALL = 0x3F;
// Master volume of GUID_PerfMasterVolume, hundredths of a decibel.
constexpr LONG DMUS_VOLUME_MIN = -20000;
constexpr LONG DMUS_VOLUME_MAX = 2000;

struct IDirectMusic;
struct DMUS_AUDIOPARAMS;
struct IDirectMusicSegmentState;

// An audio path; the game never makes one, it only releases what a node holds.
struct IDirectMusicAudioPath8 : IUnknown {
 protected:
  ~IDirectMusicAudioPath8() = default;
};

struct IDirectMusicSegment : IUnknown {
  virtual HRESULT SetLength(MUSIC_TIME length) = 0;
  virtual HRESULT SetRepeats(DWORD repeats) = 0;
  virtual HRESULT SetLoopPoints(MUSIC_TIME start, MUSIC_TIME end) = 0;

 protected:
  ~IDirectMusicSegment() = default;
};

struct IDirectMusicSegment8 : IDirectMusicSegment {
  // To and from the performance (or an audio path): a segment plays only while downloaded.
  virtual HRESULT Download(IUnknown* target) = 0;
  virtual HRESULT Unload(IUnknown* target) = 0;

 protected:
  ~IDirectMusicSegment8() = default;
};

struct IDirectMusicLoader8 : IUnknown {
  // Relative names are looked up from this folder.
  virtual HRESULT SetSearchDirectory(REFGUID objectClass, const WCHAR* path, BOOL clear) = 0;
  // Reads a RIFF wave file (PCM, 8 or 16 bit, mono or stereo) as a segment.
  virtual HRESULT LoadObjectFromFile(REFGUID classId, REFIID iid, const WCHAR* path, void** object) = 0;

 protected:
  ~IDirectMusicLoader8() = default;
};

struct IDirectMusicPerformance : IUnknown {
  // Stops every playing instance of the segment (null: everything); the other
  // arguments are accepted and not used.
  virtual HRESULT Stop(IDirectMusicSegment* segment, IDirectMusicSegmentState* state, MUSIC_TIME time,
                       DWORD flags) = 0;
  virtual HRESULT CloseDown() = 0;
  virtual HRESULT SetGlobalParam(REFGUID type, void* param, DWORD size) = 0;

 protected:
  ~IDirectMusicPerformance() = default;
};

struct IDirectMusicPerformance8 : IDirectMusicPerformance {
  // Opens the performance's output on a DirectSound object of its own;
  // directMusic and directSound must be null (nothing is handed out).
  virtual HRESULT InitAudio(IDirectMusic** directMusic, IDirectSound8** directSound, HWND window, DWORD pathType,
                            DWORD channels, DWORD flags, DMUS_AUDIOPARAMS* params) = 0;
  // Starts a segment at once: DMUS_SEGF_SECONDARY lays it over the primary;
  // DMUS_SEGF_QUEUE starts it when the primaries before it have ended; else it
  // replaces the primary. Only the segment, the flags and the name/transition
  // /state/from/path being null are looked at.
  virtual HRESULT PlaySegmentEx(IUnknown* source, WCHAR* name, IUnknown* transition, DWORD flags,
                                REFERENCE_TIME start, IDirectMusicSegmentState** state, IUnknown* from,
                                IUnknown* audioPath) = 0;

 protected:
  ~IDirectMusicPerformance8() = default;
};

namespace platform {

// Test surface: the next creations of each kind fail (CoCreateInstance of the
// loader or of the performance, InitAudio, Download) while their count is above 0.
struct DirectMusicFaults {
  int loader = 0;
  int performance = 0;
  int initAudio = 0;
  int download = 0;
};
void SetDirectMusicFaults(const DirectMusicFaults& faults);
// Segments playing (primary, queued and secondary) on live performances.
int PlayingDirectMusicSegments();
// Live loaders, performances and segments, for leak checks.
int LiveDirectMusicObjects();

}  // namespace platform
