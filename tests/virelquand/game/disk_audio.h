#pragma once
// What a run plays, recorded by SDL's disk audio driver: while a recording
// lives, every audio device the program opens writes its mix (44,100 Hz,
// stereo, signed 16 bit, the mixer's output format) into a file as it plays
// it, so a file's length is how far that device's sound has got. Each device
// gets a file of its own ("<stem>.0.raw", "<stem>.1.raw", ... in the order
// they open): the game opens two, the sound bank's and the music
// performance's, and two writers of one file would write over each other.
// The driver names its file in a log line as it opens it; that line points
// the next device at the next file.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace vq3::test {

class DiskAudioRecording {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kFrameBytes = 4;  // two 16-bit channels

  explicit DiskAudioRecording(std::filesystem::path stem) : stem_(std::move(stem)) {
    Keep("SDL_AUDIODRIVER", driver_);
    Keep("SDL_DISKAUDIOFILE", fileName_);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    PointAt(0);
    SDL_LogGetOutputFunction(&previous_, &previousData_);
    SDL_LogSetOutputFunction(&Logged, this);
  }
  ~DiskAudioRecording() {
    SDL_LogSetOutputFunction(previous_, previousData_);
    Restore("SDL_AUDIODRIVER", driver_);
    Restore("SDL_DISKAUDIOFILE", fileName_);
  }
  DiskAudioRecording(const DiskAudioRecording&) = delete;
  DiskAudioRecording& operator=(const DiskAudioRecording&) = delete;

  // Devices opened so far.
  int Devices() const { return opened_.load(); }
  std::filesystem::path File(int device) const { return stem_.string() + "." + std::to_string(device) + ".raw"; }
  // Frames a device has handed to its file so far.
  std::int64_t Frames(int device) const {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(File(device), error);
    return error ? 0 : static_cast<std::int64_t>(bytes / kFrameBytes);
  }
  // The most any device has recorded.
  std::int64_t Frames() const {
    std::int64_t most = 0;
    for (int d = 0; d < Devices(); ++d) most = std::max(most, Frames(d));
    return most;
  }
  // Waits until some device has recorded `frames`, at most `limit`; the
  // frames then.
  std::int64_t WaitFor(std::int64_t frames, std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::int64_t now = Frames();
    while (now < frames && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      now = Frames();
    }
    return now;
  }

  // Reads every device's file once the devices are closed.
  void Load() {
    samples_.assign(static_cast<std::size_t>(Devices()), {});
    for (int d = 0; d < Devices(); ++d) {
      std::ifstream in(File(d), std::ios::binary);
      const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      std::vector<std::int16_t>& s = samples_[static_cast<std::size_t>(d)];
      s.resize(bytes.size() / 2);
      for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    }
  }
  std::int64_t LoadedFrames(int device) const {
    return device < static_cast<int>(samples_.size())
               ? static_cast<std::int64_t>(samples_[static_cast<std::size_t>(device)].size() / 2)
               : 0;
  }
  // The loudest sample of either channel in frames [from, to) of a loaded
  // device's recording (nothing beyond its end).
  int Peak(int device, std::int64_t from, std::int64_t to) const {
    int peak = 0;
    const std::vector<std::int16_t>& s = samples_[static_cast<std::size_t>(device)];
    const std::int64_t end = std::min(to, LoadedFrames(device));
    for (std::int64_t i = 2 * std::max<std::int64_t>(from, 0); i < 2 * end; ++i)
      peak = std::max(peak, std::abs(static_cast<int>(s[static_cast<std::size_t>(i)])));
    return peak;
  }

 private:
  static void Keep(const char* name, std::optional<std::string>& kept) {
    if (const char* value = std::getenv(name)) kept = value;
  }
  static void Restore(const char* name, const std::optional<std::string>& kept) {
    if (kept)
      ::setenv(name, kept->c_str(), 1);
    else
      ::unsetenv(name);
  }
  void PointAt(int device) { ::setenv("SDL_DISKAUDIOFILE", File(device).c_str(), 1); }
  // Runs on the thread that opens the device, inside the open.
  static void Logged(void* self, int category, SDL_LogPriority priority, const char* message) {
    auto* r = static_cast<DiskAudioRecording*>(self);
    if (category == SDL_LOG_CATEGORY_AUDIO && std::strstr(message, "file [")) r->PointAt(++r->opened_);
    if (r->previous_) r->previous_(r->previousData_, category, priority, message);
  }

  std::filesystem::path stem_;
  std::optional<std::string> driver_, fileName_;
  std::atomic<int> opened_{0};
  SDL_LogOutputFunction previous_ = nullptr;
  void* previousData_ = nullptr;
  std::vector<std::vector<std::int16_t>> samples_;
};

}  // namespace vq3::test
