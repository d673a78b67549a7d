#pragma once
// The six moments at which a network-play controller may take over the game's
// own values (settings and records bytes as read, the frame rate, the input
// of a frame, the random table's position). Each hook is called at exactly
// its moment, every time, when set; unset, the game does what the comment
// says it does alone. The signatures are those of the controller's points,
// so the program can hand them over as they are.
#include <cstddef>
#include <cstdint>

namespace vq3 {

struct CodePointHooks {
  // "config.dat" has been read whole into `bytes` and closed; nothing of it
  // has been interpreted yet. Alone: nothing.
  void (*settingsLoaded)(std::uint8_t* bytes, std::size_t length) = nullptr;
  // Instead of the one store of the frame rate taken from the file (30 or 60)
  // into the settings block's frame-rate word. Alone: *word = rate.
  void (*storeFrameRate)(std::int32_t* word, std::int32_t rate) = nullptr;
  // "record2.dat" has been read whole into `bytes` and closed (only when the
  // file exists); nothing of it has been interpreted yet. Alone: nothing.
  void (*recordsLoaded)(std::uint8_t* bytes, std::size_t length) = nullptr;
  // Inside the input manager's update, after both players' held values have
  // been gathered and before the triggered flags are derived
  // (CManageInput::SetGatheredHook). Alone: nothing.
  void (*inputGathered)(std::int32_t* held, std::int32_t players, std::int32_t inputs) = nullptr;
  // The random table's next position (CManageRandom::advanceHook). Alone:
  // position + 1, 0 at the count.
  std::uint32_t (*randomAdvance)(std::uint32_t position, std::uint32_t count) = nullptr;
  // The position a seed stores (CManageRandom::seedHook). Alone: seeded.
  std::uint32_t (*randomSeed)(std::uint32_t position, std::uint32_t seeded) = nullptr;
};

}  // namespace vq3
