/*
 * Checks the game program file before anything runs and returns where its six code points lie. It
 * reads the ELF header, then the program and section header tables. It refuses, with a size error,
 * a file whose tables or loaded segments reach past its end. It refuses, with a version error, a
 * file that is not a little-endian x86-64 program with a loaded segment at file offset 0.
 * FindSymbols looks up the six point names and the marker in the static symbol table first and the
 * dynamic one second. Each point must be a function inside an executable segment, and the marker's
 * bytes, read from its section, must equal VQ3_PILOT_MARKER.
 */
#include "tools/netpilot/game_program.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "common/pilot/code_points.h"
#include "tools/netpilot/failure.h"

namespace netpilot {

// Indexed by CodePoint; CheckGameExe looks these up together with kMarkerName, which it appends at
// index kCodePoints.
const std::array<const char*, kCodePoints> kCodePointNames = {
    "vq3_pilot_settings_loaded", "vq3_pilot_store_frame_rate", "vq3_pilot_records_loaded",
    "vq3_pilot_input_gathered",  "vq3_pilot_random_advance",   "vq3_pilot_random_seed",
};

namespace {

constexpr char kMarkerName[] = "vq3_pilot_marker";

// Reads the program file in pieces, every piece checked against its size.
class ElfFile {
 public:
  explicit ElfFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st {};
    // When fstat fails or the path is not a regular file, size_ stays 0, so every later read of a
    // nonzero count fails and the caller sees a size error rather than a failed open.
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) size_ = static_cast<uint64_t>(st.st_size);
  }
  ~ElfFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ElfFile(const ElfFile&) = delete;
  ElfFile& operator=(const ElfFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  uint64_t Size() const { return size_; }
  // Written as count <= size_ - offset so offset + count cannot wrap: with size 120, offset 100
  // and count 30, 30 > 20 and the range is refused.
  bool Holds(uint64_t offset, uint64_t count) const { return offset <= size_ && count <= size_ - offset; }
  // The bytes [offset, offset + count) when the file holds them all.
  bool Read(uint64_t offset, uint64_t count, void* out) const {
    if (offset > size_ || count > size_ - offset) return false;
    auto* p = static_cast<uint8_t*>(out);
    while (count > 0) {
      // pread may return fewer bytes than asked; the loop goes on from where it stopped, and an
      // error or end of file (n <= 0) fails the whole read.
      const ssize_t n = ::pread(fd_, p, count, static_cast<off_t>(offset));
      if (n <= 0) return false;
      p += n;
      offset += static_cast<uint64_t>(n);
      count -= static_cast<uint64_t>(n);
    }
    return true;
  }
  bool ReadAll(uint64_t offset, uint64_t count, std::vector<uint8_t>* out) const {
    if (offset > size_ || count > size_ - offset) return false;
    out->resize(count);
    // A zero count succeeds with an empty vector without touching the file.
    return count == 0 || Read(offset, count, out->data());
  }

 private:
  int fd_;
  uint64_t size_ = 0;
};

struct Symbol {
  uint64_t value = 0;
  uint16_t section = 0;
  uint8_t type = 0;
  bool found = false;
};

// Looks the names up in every symbol table of one kind (SHT_SYMTAB or
// SHT_DYNSYM); false when a table or its names lie outside the file.
bool FindSymbols(const ElfFile& file, const std::vector<Elf64_Shdr>& sections, uint32_t kind,
                 const std::vector<std::string>& names, std::vector<Symbol>* symbols) {
  for (const Elf64_Shdr& table : sections) {
    if (table.sh_type != kind) continue;
    // sh_link names the table's string section; an entry size other than Elf64_Sym would misplace
    // every memcpy below.
    if (table.sh_link >= sections.size() || table.sh_entsize != sizeof(Elf64_Sym)) return false;
    const Elf64_Shdr& strings = sections[table.sh_link];
    std::vector<uint8_t> symbolBytes, stringBytes;
    if (!file.ReadAll(table.sh_offset, table.sh_size, &symbolBytes) ||
        !file.ReadAll(strings.sh_offset, strings.sh_size, &stringBytes))
      return false;
    // A trailing partial entry is ignored.
    const size_t count = symbolBytes.size() / sizeof(Elf64_Sym);
    for (size_t i = 0; i < count; ++i) {
      Elf64_Sym sym;
      std::memcpy(&sym, symbolBytes.data() + i * sizeof sym, sizeof sym);
      // Undefined symbols are references, not definitions in this file, so they give no address.
      if (sym.st_name >= stringBytes.size() || sym.st_shndx == SHN_UNDEF) continue;
      const char* name = reinterpret_cast<const char*>(stringBytes.data() + sym.st_name);
      const size_t room = stringBytes.size() - sym.st_name;
      for (size_t k = 0; k < names.size(); ++k) {
        // A name already found keeps its first value, so a SYMTAB hit wins over a later DYNSYM
        // one. Requiring size < room keeps the terminating byte inside the string table, and
        // comparing size + 1 bytes makes the match exact: a 16-character name needs 17 bytes from
        // st_name on and does not match a longer symbol that begins with it.
        if ((*symbols)[k].found || names[k].size() >= room) continue;
        if (std::memcmp(name, names[k].c_str(), names[k].size() + 1) != 0) continue;
        (*symbols)[k] = Symbol{sym.st_value, sym.st_shndx, static_cast<uint8_t>(ELF64_ST_TYPE(sym.st_info)), true};
      }
    }
  }
  return true;
}

}  // namespace

GameProgram CheckGameExe(const std::string& path, const std::string& name) {
  const ElfFile file(path);
  if (!file.IsOpen()) throw Failure("Can not open " + name + ".");
  const Failure sizeError(name + " size error.");
  const Failure versionError(name + " ver not match.");

  Elf64_Ehdr header;
  if (!file.Read(0, sizeof header, &header)) throw sizeError;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_machine != EM_X86_64 ||
      (header.e_type != ET_EXEC && header.e_type != ET_DYN))
    throw versionError;
  // The tables are read straight into vectors of Elf64_Phdr and Elf64_Shdr, which is only right
  // when the file's entry sizes equal those structs.
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_shentsize != sizeof(Elf64_Shdr)) throw sizeError;

  std::vector<Elf64_Phdr> segments(header.e_phnum);
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (!file.Read(header.e_phoff, segments.size() * sizeof(Elf64_Phdr), segments.data()) ||
      !file.Read(header.e_shoff, sections.size() * sizeof(Elf64_Shdr), sections.data()))
    throw sizeError;

  GameProgram program;
  program.path = path;
  program.positionIndependent = header.e_type == ET_DYN;
  bool mapsStart = false;
  for (const Elf64_Phdr& s : segments) {
    if (s.p_type != PT_LOAD) continue;
    if (!file.Holds(s.p_offset, s.p_filesz)) throw sizeError;
    // Only the first loaded segment that starts at file offset 0 is kept.
    if (s.p_offset == 0 && !mapsStart) {
      program.firstSegment = s.p_vaddr;
      mapsStart = true;
    }
  }
  if (!mapsStart) throw versionError;
  // NOBITS sections occupy no file bytes and NULL entries describe nothing, so only the others
  // must lie inside the file.
  for (const Elf64_Shdr& s : sections)
    if (s.sh_type != SHT_NOBITS && s.sh_type != SHT_NULL && !file.Holds(s.sh_offset, s.sh_size)) throw sizeError;

  // The six point names, then the marker at index kCodePoints.
  std::vector<std::string> names(kCodePointNames.begin(), kCodePointNames.end());
  names.push_back(kMarkerName);
  std::vector<Symbol> symbols(names.size());
  if (!FindSymbols(file, sections, SHT_SYMTAB, names, &symbols) ||
      !FindSymbols(file, sections, SHT_DYNSYM, names, &symbols))
    throw sizeError;

  // Each point a function inside an executable segment.
  for (int p = 0; p < kCodePoints; ++p) {
    const Symbol& s = symbols[p];
    if (!s.found || s.type != STT_FUNC) throw versionError;
    bool executable = false;
    // The range test is written as a difference so the address plus the segment size cannot wrap.
    for (const Elf64_Phdr& seg : segments)
      executable |= seg.p_type == PT_LOAD && (seg.p_flags & PF_X) && s.value >= seg.p_vaddr &&
                    s.value - seg.p_vaddr < seg.p_memsz;
    if (!executable) throw versionError;
    program.points[p] = s.value;
  }

  // The marker's bytes, from the section that holds them.
  const Symbol& marker = symbols[kCodePoints];
  // The section index must name one of the file's own sections.
  if (!marker.found || marker.type != STT_OBJECT || marker.section >= sections.size()) throw versionError;
  const Elf64_Shdr& holder = sections[marker.section];
  // PROGBITS means the bytes are in the file, and the marker's offset into the section must leave
  // at least VQ3_PILOT_MARKER_SIZE bytes. For a section at address 0x4000 and file offset 0x3000,
  // a marker at 0x4010 is read from file offset 0x3010.
  if (holder.sh_type != SHT_PROGBITS || marker.value < holder.sh_addr ||
      marker.value - holder.sh_addr > holder.sh_size || holder.sh_size - (marker.value - holder.sh_addr) <
                                                            VQ3_PILOT_MARKER_SIZE)
    throw versionError;
  char text[VQ3_PILOT_MARKER_SIZE];
  if (!file.Read(holder.sh_offset + (marker.value - holder.sh_addr), sizeof text, text)) throw sizeError;
  if (std::memcmp(text, VQ3_PILOT_MARKER, VQ3_PILOT_MARKER_SIZE) != 0) throw versionError;
  return program;
}

}  // namespace netpilot
