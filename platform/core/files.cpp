/*
 * Implements case-insensitive file access on POSIX. Every public entry point first passes its name
 * through ResolvePath, which turns backslashes into slashes and matches each missing path
 * component against directory entries without regard to case. File wraps a stdio stream and checks
 * the process-wide fault list, guarded by g_faultMutex, on Open and on Write.
 */
#include "platform/core/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace platform {
namespace {

std::mutex g_faultMutex;
std::vector<FileFault> g_faults;

// The first fault whose non-empty fragment occurs in the path wins. It is copied out under the
// lock, so the caller can still read it if ClearFileFaults runs on another thread.
const FileFault* FindFault(const std::string& path, FileFault& copy) {
  std::lock_guard<std::mutex> lock(g_faultMutex);
  for (const FileFault& f : g_faults) {
    if (!f.nameFragment.empty() && path.find(f.nameFragment) != std::string::npos) {
      copy = f;
      return &copy;
    }
  }
  return nullptr;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Finds the entry of `dir` whose name equals `part` without regard to case.
bool FindCaseless(const std::string& dir, const std::string& part, std::string& found) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, part.c_str()) == 0) {
      found = e->d_name;
      ok = true;
      break;
    }
  }
  ::closedir(d);
  return ok;
}

}  // namespace

std::string ResolvePath(const std::string& name) {
  std::string n = name;
  for (char& c : n)
    if (c == '\\') c = '/';
  // An empty name, or one that already exists as written, needs no directory scans.
  if (n.empty() || Exists(n)) return n;

  std::string out;
  std::size_t pos = 0;
  if (n[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool missing = false;
  while (pos <= n.size()) {
    std::size_t slash = n.find('/', pos);
    std::string part = n.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (!part.empty()) {
      std::string candidate = out + part;
      // Once one part cannot be found, the remaining parts are appended as written without
      // scanning. With data/maps/a.map on disk, Data\Maps\A.map resolves to data/maps/a.map, and
      // Data\New\x resolves to data/New/x.
      if (!missing && !Exists(candidate)) {
        std::string found;
        if (part != "." && part != ".." && FindCaseless(out.empty() ? "." : out, part, found))
          candidate = out + found;
        else
          missing = true;
      }
      out = candidate;
    }
    if (slash == std::string::npos) break;
    if (!out.empty() && out.back() != '/') out += '/';
    pos = slash + 1;
  }
  return out;
}

bool FileExists(const std::string& name) {
  struct stat st;
  return ::stat(ResolvePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& name) {
  struct stat st;
  return ::stat(ResolvePath(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectory(const std::string& name) {
  std::string path = ResolvePath(name);
  if (::mkdir(path.c_str(), 0755) == 0) return true;
  // mkdir also reports EEXIST when a regular file has the name, so the directory check decides the
  // result.
  return errno == EEXIST && DirectoryExists(path);
}

bool RemoveFile(const std::string& name) { return ::unlink(ResolvePath(name).c_str()) == 0; }

// The moved-from object's stream is nulled so its destructor does not close the file it handed
// over.
File::File(File&& other) noexcept : fp_(other.fp_), path_(std::move(other.path_)), written_(other.written_) {
  other.fp_ = nullptr;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fp_ = other.fp_;
    path_ = std::move(other.path_);
    written_ = other.written_;
    other.fp_ = nullptr;
  }
  return *this;
}

bool File::Open(const std::string& name, Mode mode) {
  Close();
  path_ = ResolvePath(name);
  FileFault fault;
  if (const FileFault* f = FindFault(path_, fault); f && f->failOpen) return false;
  const char* m = mode == kRead ? "rb" : mode == kWrite ? "wb" : "r+b";
  fp_ = std::fopen(path_.c_str(), m);
  written_ = 0;
  return fp_ != nullptr;
}

bool File::Close() {
  bool ok = true;
  if (fp_) ok = std::fclose(fp_) == 0;
  fp_ = nullptr;
  return ok;
}

long long File::Size() {
  if (!fp_) return -1;
  struct stat st;
  if (::fstat(::fileno(fp_), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

bool File::Seek(long long offset) {
  if (!fp_ || offset < 0) return false;
  return ::fseeko(fp_, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool File::Read(void* buffer, std::size_t n) {
  if (!fp_) return false;
  if (n == 0) return true;
  return std::fread(buffer, 1, n, fp_) == n;
}

bool File::Write(const void* buffer, std::size_t n) {
  if (!fp_) return false;
  if (n == 0) return true;
  FileFault fault;
  // The limit counts bytes written through this File since Open. With a limit of 100 and 90 bytes
  // already written, a 20-byte write fails before any of it reaches the file.
  if (const FileFault* f = FindFault(path_, fault); f && f->writeLimit >= 0) {
    if (written_ + static_cast<long long>(n) > f->writeLimit) return false;
  }
  if (std::fwrite(buffer, 1, n, fp_) != n) return false;
  written_ += static_cast<long long>(n);
  return true;
}

bool File::Flush() { return fp_ && std::fflush(fp_) == 0 && ::fsync(::fileno(fp_)) == 0; }

bool ReadWholeFile(const std::string& name, std::vector<BYTE>& out) {
  out.clear();
  File f;
  if (!f.Open(name, File::kRead)) return false;
  long long size = f.Size();
  if (size < 0) return false;
  out.resize(static_cast<std::size_t>(size));
  if (!f.Read(out.data(), out.size())) {
    out.clear();
    return false;
  }
  return true;
}

bool WriteFileReplacing(const std::string& name, const void* data, std::size_t size) {
  std::string target = ResolvePath(name);
  std::string temp = target + ".tmp";
  File f;
  if (!f.Open(temp, File::kWrite)) return false;
  // Close runs even after a failed write, and its result counts because it flushes buffered data.
  // rename replaces the target in one step, and on any failure the temporary file is removed while
  // the old file stays.
  bool ok = f.Write(data, size) && f.Flush();
  ok = f.Close() && ok;
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

void SetFileFault(const FileFault& fault) {
  std::lock_guard<std::mutex> lock(g_faultMutex);
  g_faults.push_back(fault);
}

void ClearFileFaults() {
  std::lock_guard<std::mutex> lock(g_faultMutex);
  g_faults.clear();
}

}  // namespace platform
