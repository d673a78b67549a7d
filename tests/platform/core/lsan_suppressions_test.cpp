// The leak suppressions every test program carries (tests/lsan.supp) name only
// third-party code: a leak in our own code still counts when SDL is the one
// that calls it (the event watch of the input layer, the mixer's audio
// callback).
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The block our callback leaks, kept disguised so that the leak checker sees
// nothing pointing at it; the test frees it once the checker has looked.
constexpr std::uintptr_t kDisguise = 0x5A5A5A5A5A5A5A5Au;
std::atomic<std::uintptr_t> g_leaked{0};

void LeakOnce() {
  if (g_leaked.load() != 0) return;
  g_leaked = reinterpret_cast<std::uintptr_t>(std::malloc(40)) ^ kDisguise;
}

void FreeTheLeak() {
  std::free(reinterpret_cast<void*>(g_leaked.exchange(0) ^ kDisguise));
}

int LeakingWatch(void*, SDL_Event* event) {
  if (event->type == SDL_USEREVENT) LeakOnce();
  return 0;
}

void LeakingAudio(void*, Uint8* stream, int length) {
  SDL_memset(stream, 0, static_cast<std::size_t>(length));
  LeakOnce();
}

// True when the leak checker, with the suppressions in force, reports the leak.
bool LeakIsReported() {
#if defined(__SANITIZE_ADDRESS__)
  return __lsan_do_recoverable_leak_check() != 0;
#else
  return false;
#endif
}

class LsanSuppressionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "built without the leak checker";
#endif
  }
  void TearDown() override {
    if (g_leaked.load() != 0) FreeTheLeak();
  }
};

TEST_F(LsanSuppressionsTest, ALeakInOurEventWatchIsReported) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  SDL_AddEventWatch(&LeakingWatch, nullptr);
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);  // the watch runs inside SDL here
  SDL_DelEventWatch(&LeakingWatch, nullptr);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  ASSERT_NE(g_leaked.load(), 0u);
  EXPECT_TRUE(LeakIsReported()) << "the suppressions hide a leak in code SDL calls";
}

TEST_F(LsanSuppressionsTest, ALeakInOurAudioCallbackIsReported) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  SDL_AudioSpec want{};
  want.freq = 22050;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &LeakingAudio;
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  ASSERT_NE(device, 0u) << SDL_GetError();
  SDL_PauseAudioDevice(device, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (g_leaked.load() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  SDL_CloseAudioDevice(device);  // the audio thread has ended after this
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ASSERT_NE(g_leaked.load(), 0u) << "the callback never ran";
  EXPECT_TRUE(LeakIsReported()) << "the suppressions hide a leak in code SDL calls";
}

}  // namespace
