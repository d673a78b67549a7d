#pragma once
// The six places where a network-play controller (tools/netpilot) meets the
// game. Each is a function with C linkage that the game calls at that moment
// of its run. Alone, each does exactly what its comment says and nothing else,
// so the game plays as it would without it.
//
// Under netpilot the game runs as a traced child: netpilot finds these
// functions by name in the program's symbol table (also in the dynamic one,
// so a stripped program still offers them), puts a breakpoint on the first
// byte of each, and at each stop reads and writes the arguments (x86-64
// System V: rdi, rsi, rdx, rcx; the result in rax) and returns on the game's
// behalf: the body never runs under netpilot. Hence the rules for the game:
//   - call each function at its moment, on the main thread, every time
//     (also when a device read failed or nothing changed), and never else;
//   - use what the function leaves (result, buffer, array) and nothing that
//     its body computes besides;
//   - keep the pointers valid and the counts true: netpilot writes through
//     them within the counts given.
// The functions are compiled out of line, never inlined, cloned or dropped.
#include <stddef.h>
#include <stdint.h>

// The text that names this interface in the program; netpilot refuses a
// program whose marker differs (another edition or revision of the points).
#define VQ3_PILOT_MARKER "virelquand 3.01a pilot points r1"
#define VQ3_PILOT_MARKER_SIZE 33  // the text and its zero

// The ten logical inputs of one player in the held array of point 4.
#define VQ3_PILOT_INPUTS 10
#define VQ3_PILOT_PLAYERS 2

#ifdef __cplusplus
extern "C" {
#endif

extern const char vq3_pilot_marker[VQ3_PILOT_MARKER_SIZE];

// 1. Settings loaded. "config.dat" has been read whole into `bytes`
// (`length` bytes: the whole file, magic included, offsets counted from the
// file's start) and closed; nothing of it has been interpreted yet, not even
// the magic. The game goes on with the bytes as they are after the call.
// netpilot writes the 32-bit little-endian words at offsets 32, 36, 40 and 48
// (level, rounds, life setting, game speed), only when `length` >= 52.
// Alone: does nothing.
void vq3_pilot_settings_loaded(uint8_t* bytes, size_t length);

// 2. Frame rate chosen. Called instead of the one store of the frame rate
// derived from the file (30 or 60) into the settings block's frame-rate word
// (which becomes the drawing rate): `frame_rate_word` is that word,
// `frame_rate` the derived value. The game reads the word afterwards.
// Alone: *frame_rate_word = frame_rate. netpilot stores the match's rate
// (1 to 60) instead.
void vq3_pilot_store_frame_rate(int32_t* frame_rate_word, int32_t frame_rate);

// 3. Records loaded. "record2.dat" has been read whole into `bytes` (`length`
// bytes, the whole file) and closed, nothing interpreted yet; called only when
// the file exists (not for a new file, not for the take-over of
// "record.dat"). netpilot writes the 32-bit words at offsets 2652, 2656, 2660,
// 2708, 2712, 2716 and 2720 (last selections), only when `length` >= 2724.
// Alone: does nothing.
void vq3_pilot_records_loaded(uint8_t* bytes, size_t length);

// 4. Input gathered. Inside each update of the input manager (the one at its
// creation and the one on the first logic step of every drawn frame), after
// the devices have been read into both players' held values and before the
// triggered flags are derived from them. `held` points to `players` x
// `inputs` 32-bit held values (always 2 x 10), player-major:
// held[player * inputs + input], inputs in the logical order (0 left, 1 right,
// 2 up, 3 down, 4 to 7 buttons 1 to 4, 8 and 9 the function inputs); non-zero
// means held. The game copies its held values in, calls, and takes them back
// (then derives the triggered flags from them). netpilot replaces both
// players' values with 128 or 0; the local player always plays on player 0's
// keys and pads. Alone: does nothing.
void vq3_pilot_input_gathered(int32_t* held, int32_t players, int32_t inputs);

// 5. Random step. The random table's next-value operation asks where its
// position moves: `position` is the current one, `count` the table's size
// (at least 1). Returns the new position, which the game stores and whose
// value it hands out. Alone: position + 1, or 0 at the count. netpilot
// returns that once per exchanged frame and `position` for every further draw
// of the same frame.
uint32_t vq3_pilot_random_advance(uint32_t position, uint32_t count);

// 6. Random seed. The seed operation asks which position to store:
// `position` is the current one, `seeded_position` the new one (the seed
// value modulo the count). Returns the position the game stores. Alone:
// seeded_position. netpilot returns `position`, so both machines keep the
// position they loaded with.
uint32_t vq3_pilot_random_seed(uint32_t position, uint32_t seeded_position);

#ifdef __cplusplus
}
#endif
