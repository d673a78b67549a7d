/*
 * Sets up one headless environment per process, built before the first input and kept until exit.
 * It makes a scratch folder on /dev/shm when that directory exists, else on /tmp, and sets the
 * video, audio and message-box variables unless they are already set. It also installs a log sink
 * that drops every line and points the global archive reader at plain files. WriteInput puts each
 * input into that folder, Expect aborts on a broken promise, and Run checks the heap peak when it
 * ends. At exit the static's destructor clears both globals and removes the folder.
 */
#include "tests/fuzz/fuzz_support.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "common/core/log.h"
#include "common/files/ext_file.h"
#include "platform/core/messagebox.h"

namespace fuzz {
namespace {

class QuietLog : public vq::LogSink {
 public:
  void OnLog(int, int, const char*) override {}
};

std::string MakeScratchFolder() {
  // mkdtemp fills in the six X's in place, so the pattern must stay writable until its result is
  // copied into the returned string.
  std::string pattern = (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
  pattern += "/vq_fuzz_XXXXXX";
  const char* made = ::mkdtemp(pattern.data());
  if (!made) {
    std::perror("vq fuzz: mkdtemp");
    std::abort();
  }
  return made;
}

struct Environment {
  Environment() : scratch(MakeScratchFolder()) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("VQ_NO_MESSAGEBOX", "1", 0);
    vq::SetLogSink(&quiet);
    // No archive added: names are read as plain files.
    g_pExtFile = &plainFiles;
  }
  ~Environment() {
    g_pExtFile = nullptr;
    vq::SetLogSink(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  }

  std::string scratch;
  QuietLog quiet;
  CExtFile plainFiles;
};

Environment& TheEnvironment() {
  static Environment environment;
  return environment;
}

// Made before the first input, so that a target may rely on it at once.
[[maybe_unused]] const bool g_ready = (TheEnvironment(), true);

}  // namespace

std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = TheEnvironment().scratch + "/" + name;
  // Plain system calls: no stream buffers to allocate on every input.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::size_t written = 0;
  while (fd >= 0 && written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    // A zero or negative return ends the loop, and the check below then turns the short write into
    // an abort.
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  if (fd < 0 || ::close(fd) != 0 || written != size) {
    std::fprintf(stderr, "vq fuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
  return path;
}

void Expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "vq fuzz: broken promise: %s\n", what);
  std::abort();
}

Run::Run(std::size_t inputSize, std::size_t perByte, std::size_t fixed) : limit_(inputSize * perByte + fixed) {}

Run::~Run() {
  platform::ClearShownBoxes();
  if (!vq::test::HeapPeak::Available()) return;
  const std::size_t used = peak_.Bytes();
  // Boxes are cleared before this check, so an aborted run has still forgotten them.
  if (used <= limit_) return;
  std::fprintf(stderr, "vq fuzz: the heap held %zu bytes at once, more than the %zu this input allows\n", used,
               limit_);
  std::abort();
}

}  // namespace fuzz
