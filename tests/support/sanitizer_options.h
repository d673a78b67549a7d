#pragma once
// The sanitizer options of every test program and of every program of ours a
// test starts. VQ_LSAN_SUPPRESSIONS names tests/lsan.supp.
//
// intercept_tls_get_addr=0: the leak checker then keeps no record of the
// thread-local blocks of libraries loaded at run time (the GL driver and its
// compiler). Its record guesses each block's extent from the 16 bytes in front
// of the block, and a block that glibc's malloc places 16 bytes into a page
// is read as one of "start, size" that is really the allocator's own header:
// the check at exit then scans a wild range and dies ("Tracer caught signal
// 11"), in one run in a few hundred, as the heap happens to fall. Those
// blocks belong to third-party libraries only (our code is linked into the
// programs, whose thread-locals are scanned as before); leaving them out can
// only make the checker report more, never hide a leak of ours.
#define VQ_ASAN_OPTIONS "fast_unwind_on_malloc=1:intercept_tls_get_addr=0"
#define VQ_LSAN_OPTIONS "suppressions=" VQ_LSAN_SUPPRESSIONS ":print_suppressions=0"
#define VQ_UBSAN_OPTIONS "print_stacktrace=1:halt_on_error=1"
