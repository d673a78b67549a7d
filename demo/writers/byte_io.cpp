/*
 * Moves whole files between disk and byte vectors in binary mode.
 */
#include "demo/writers/byte_io.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace writers {

bool WriteBytes(const std::string& path, const ByteVector& bytes) {
  std::error_code ec;
  std::filesystem::path p(path);
  // Errors from creating the folders go into ec and are not checked, so a failure shows up as the
  // open below failing.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The flush result decides success.
  return static_cast<bool>(f.flush());
}

ByteVector ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector.
  return ByteVector(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace writers
