// The check of the game program: the stand-in game (as this tree links
// programs, as a position-independent program, and stripped) passes with its
// six points found; a missing, cut or foreign program is refused with the
// texts the console shows.
#include "tools/netpilot/game_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/pilot/code_points.h"
#include "tests/support/scratch_dir.h"
#include "tools/netpilot/failure.h"

namespace netpilot {
namespace {

// Gives the Failure text for a refused program, or "accepted" if CheckGameExe returns.
std::string Refusal(const std::string& path) {
  try {
    CheckGameExe(path, "virelquand");
  } catch (const Failure& f) {
    return f.Text();
  }
  return "accepted";
}

// A file that cannot be opened gives an empty vector.
std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Save(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(NetpilotGameProgram, StandInGameOffersItsSixPoints) {
  for (const auto& [path, pie] : {std::pair{std::string(NETPILOT_TEST_GAME), false},
                                  std::pair{std::string(NETPILOT_TEST_GAME_PIE), true}}) {
    const GameProgram program = CheckGameExe(path, "virelquand");
    EXPECT_EQ(program.positionIndependent, pie) << path;
    EXPECT_EQ(program.path, path);
    std::set<uint64_t> distinct(program.points.begin(), program.points.end());
    // The set removes duplicates, so this count proves the points are pairwise different.
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kCodePoints)) << path;
    EXPECT_EQ(distinct.count(0), 0u) << path;
    if (pie) {
      EXPECT_EQ(program.firstSegment, 0u);
    }
  }
}

TEST(NetpilotGameProgram, StrippedProgramStillOffersThePoints) {
  fixtures::TempDir dir("netpilot_program");
  const std::string copy = dir.File("virelquand");
  // The paths are quoted for the shell that std::system runs.
  const std::string command = "strip -o '" + copy + "' '" NETPILOT_TEST_GAME "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const GameProgram stripped = CheckGameExe(copy, "virelquand");
  const GameProgram whole = CheckGameExe(NETPILOT_TEST_GAME, "virelquand");
  // Stripping must change none of the points found.
  EXPECT_EQ(stripped.points, whole.points);
}

TEST(NetpilotGameProgram, MissingCutOrForeignProgramsAreRefused) {
  fixtures::TempDir dir("netpilot_program");
  const std::vector<char> game = Bytes(NETPILOT_TEST_GAME);
  // The game must be large enough that half of it is still a real cut.
  ASSERT_GT(game.size(), 4096u);
  EXPECT_EQ(Refusal(dir.File("virelquand")), "Can not open virelquand.");
  // A folder fails the size check, not the open.
  EXPECT_EQ(Refusal(dir.path()), "virelquand size error.") << "a folder";

  Save(dir.File("cut"), std::vector<char>(game.begin(), game.begin() + static_cast<long>(game.size() / 2)));
  EXPECT_EQ(Refusal(dir.File("cut")), "virelquand size error.");
  Save(dir.File("header"), std::vector<char>(game.begin(), game.begin() + 40));
  EXPECT_EQ(Refusal(dir.File("header")), "virelquand size error.");

  // Another revision of the points: the marker's last letter differs.
  std::vector<char> other = game;
  const std::string marker = VQ3_PILOT_MARKER;
  auto at = std::search(other.begin(), other.end(), marker.begin(), marker.end());
  ASSERT_NE(at, other.end());
  *(at + static_cast<long>(marker.size()) - 1) ^= 1;
  Save(dir.File("other"), other);
  EXPECT_EQ(Refusal(dir.File("other")), "virelquand ver not match.");

  // The 200 '#' characters make the script large enough that the version check, not the size
  // check, is what refuses it.
  const std::string text = "#!/bin/sh\necho this is no game\n" + std::string(200, '#');
  Save(dir.File("script"), std::vector<char>(text.begin(), text.end()));
  EXPECT_EQ(Refusal(dir.File("script")), "virelquand ver not match.");
  // A real program without the marker is refused as a version mismatch.
  EXPECT_EQ(Refusal(NETPILOT_PROGRAM), "virelquand ver not match.") << "a program without the points";
}

}  // namespace
}  // namespace netpilot
