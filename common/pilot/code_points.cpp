#include "common/pilot/code_points.h"

// Out of line, exported, kept: netpilot finds each by name and stops on its
// first byte. The empty asm with a memory clobber tells the compiler the body
// may read and write anything, so that no caller (not even with link-time
// optimisation) treats a call as removable or its result as known.
#if defined(__clang__)
#define VQ3_PILOT_POINT extern "C" __attribute__((noinline, used, visibility("default")))
#else
#define VQ3_PILOT_POINT extern "C" __attribute__((noipa, noinline, noclone, used, visibility("default")))
#endif
#define VQ3_PILOT_OPAQUE(...) __asm__ volatile("" : : __VA_ARGS__ : "memory")

extern "C" {
__attribute__((used)) const char vq3_pilot_marker[VQ3_PILOT_MARKER_SIZE] = VQ3_PILOT_MARKER;
}

VQ3_PILOT_POINT void vq3_pilot_settings_loaded(uint8_t* bytes, size_t length) {
  VQ3_PILOT_OPAQUE("r"(bytes), "r"(length));
}

VQ3_PILOT_POINT void vq3_pilot_store_frame_rate(int32_t* frame_rate_word, int32_t frame_rate) {
  VQ3_PILOT_OPAQUE("r"(frame_rate_word), "r"(frame_rate));
  *frame_rate_word = frame_rate;
}

VQ3_PILOT_POINT void vq3_pilot_records_loaded(uint8_t* bytes, size_t length) {
  VQ3_PILOT_OPAQUE("r"(bytes), "r"(length));
}

VQ3_PILOT_POINT void vq3_pilot_input_gathered(int32_t* held, int32_t players, int32_t inputs) {
  VQ3_PILOT_OPAQUE("r"(held), "r"(players), "r"(inputs));
}

VQ3_PILOT_POINT uint32_t vq3_pilot_random_advance(uint32_t position, uint32_t count) {
  VQ3_PILOT_OPAQUE("r"(position), "r"(count));
  return position + 1 >= count ? 0 : position + 1;
}

VQ3_PILOT_POINT uint32_t vq3_pilot_random_seed(uint32_t position, uint32_t seeded_position) {
  VQ3_PILOT_OPAQUE("r"(position), "r"(seeded_position));
  return seeded_position;
}
