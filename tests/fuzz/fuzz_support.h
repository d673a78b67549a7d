#pragma once
// What the fuzz targets share. Every target is one LLVMFuzzerTestOneInput
// over one parser of outside input; it is linked with libFuzzer to fuzz
// (`make fuzz`) and with replay_main.cpp to replay its saved corpus and every
// input that ever showed a fault (`make test`).
//
// A target runs headless (no display, no sound card, no message boxes) with
// the process-wide archive reader set to read plain files, and drops the log
// lines its parser writes for every refusal.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "tests/support/heap_peak.h"

namespace fuzz {

using Bytes = std::vector<std::uint8_t>;

// Writes the input to a file of the given name in this process's scratch
// folder (on a memory file system when there is one) and returns its path.
std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size);

// Aborts with the message when `ok` is false, so that the fuzzer keeps the
// input: for what a successful load promises its users (counts within their
// arrays), which no sanitizer would see.
void Expect(bool ok, const char* what);

// One run of a target. While it lives, the heap may hold at most perByte ×
// input size + fixed bytes at once more than when it began: memory stays
// proportional to the file (checked, and aborted on, at its end; sanitized
// builds only). At its end it also forgets the message boxes the run showed,
// so that every run frees what it allocated (the fuzzer looks for leaks in a
// run that does not).
class Run {
 public:
  Run(std::size_t inputSize, std::size_t perByte, std::size_t fixed);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

 private:
  std::size_t limit_;
  vq::test::HeapPeak peak_;
};

// A T made afresh for every run, always in the same static place: for large
// objects, whose fresh heap pages would each cost a page fault every run.
template <class T>
class Fresh {
 public:
  Fresh() : object_(new (Place()) T) {}
  ~Fresh() { object_->~T(); }
  Fresh(const Fresh&) = delete;
  Fresh& operator=(const Fresh&) = delete;
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }

 private:
  static void* Place() {
    alignas(T) static unsigned char place[sizeof(T)];
    return place;
  }
  T* object_;
};

// The inputs a target starts from, made with the format writers: one list
// per target name (the names of the files in tests/fuzz, without "_fuzz.cpp").
std::vector<Bytes> Seeds(const std::string& target);
// Every target name, in a fixed order.
std::vector<std::string> Targets();

}  // namespace fuzz
