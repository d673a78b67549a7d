// A library with a thread-local block, loaded at run time as the GL driver's
// libraries are: its block is allocated by glibc's malloc on first use.
extern "C" __attribute__((visibility("default"))) long* TouchThreadBlock() {
  static thread_local long block[3];
  block[0] = 1;
  return block;
}
