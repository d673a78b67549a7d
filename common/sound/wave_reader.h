#pragma once
// Hands a wave's sample data to a sound buffer when the buffer is filled.
// The game reads its waves from memory: the reader walks over bytes it does
// not own. Also shared by the earlier edition.
#include "platform/dsound/dsound.h"

// Open modes; only reading is offered.
constexpr DWORD WAVEFILE_READ = 1;

class CWaveReader {
 public:
  CWaveReader() = default;
  ~CWaveReader();
  CWaveReader(const CWaveReader&) = delete;
  CWaveReader& operator=(const CWaveReader&) = delete;

  // Keeps the format and the data (both the caller's); 0, or E_NOTIMPL for a
  // mode other than WAVEFILE_READ.
  HRESULT OpenMemory(BYTE* data, DWORD size, WAVEFORMATEX* format, DWORD mode);
  HRESULT Rewind();
  // Copies up to n bytes from the current position; *count gets the number.
  HRESULT Read(BYTE* destination, DWORD n, DWORD* count);
  HRESULT Close();

  WAVEFORMATEX* GetFormat() const { return format; }
  DWORD GetSize() const { return size; }

 private:
  WAVEFORMATEX* format = nullptr;
  BYTE* data = nullptr;
  BYTE* position = nullptr;
  DWORD size = 0;
  int memoryMode = 0;
};

// The parts of a RIFF wave image the sound banks use.
struct WaveImage {
  WAVEFORMATEX format;
  BYTE* data;
  DWORD size;
};

// Reads the format at its fixed place (byte 20, chunk size at byte 16), skips
// one "fact" chunk and takes the next chunk as the data, whatever its id.
// False when the header or the data chunk's header lies past the end of the
// file; a data chunk that claims more bytes than the file holds is cut to them.
bool ParseWaveImage(BYTE* file, DWORD fileSize, WaveImage* out);
