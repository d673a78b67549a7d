// The console dialogue over scripted input: the address prompt's choice of
// role, numbers asked again until they are in range, and the end of input.
#include "tools/netpilot/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tools/netpilot/failure.h"

namespace netpilot {
namespace {

// A console reading `input` and writing to a buffer.
class Scripted {
 public:
  // Members are initialised in declaration order, so text_ holds the bytes before fmemopen reads
  // them, and out_buf_ and out_size_ exist before open_memstream stores into them.
  explicit Scripted(const std::string& input)
      : text_(input), in_(fmemopen(text_.data(), text_.size(), "r")), out_(open_memstream(&out_buf_, &out_size_)),
        console_(in_, out_) {}
  ~Scripted() {
    // out_ is closed before its buffer is freed; open_memstream leaves freeing that buffer to the
    // caller.
    std::fclose(in_);
    std::fclose(out_);
    std::free(out_buf_);
  }
  Console& console() { return console_; }
  std::string Output() {
    // The flush makes out_buf_ and out_size_ describe everything written so far.
    std::fflush(out_);
    return std::string(out_buf_, out_size_);
  }

 private:
  std::string text_;
  std::FILE* in_;
  char* out_buf_ = nullptr;
  size_t out_size_ = 0;
  std::FILE* out_;
  Console console_;
};

// An empty line means no address, so this side builds the server. The text's first number becomes
// the top byte of the address, words after it are ignored, and an octet over 255, a name or three
// parts gives no address.
TEST(NetpilotConsole, AddressPromptChoosesTheRole) {
  const struct {
    const char* input;
    bool guest;
    uint32_t ip;
  } cases[] = {
      {"\n", false, 0},
      {"127.0.0.1\n", true, 0x7F000001},
      {"  10.1.2.3   \n", true, 0x0A010203},
      {"192.168.0.9 trailing words\n", true, 0xC0A80009},
      {"999.1.1.1\n", false, 0},
      {"localhost\n", false, 0},
      {"1.2.3\n", false, 0},
      {"127.0.0.1", true, 0x7F000001},  // no line end before the input ends
  };
  for (const auto& c : cases) {
    Scripted s(c.input);
    const auto address = s.console().AskHostAddress();
    EXPECT_EQ(address.has_value(), c.guest) << c.input;
    if (address) {
      EXPECT_EQ(*address, c.ip) << c.input;
    }
    // The prompt is written exactly once, whether the answer is accepted or not.
    EXPECT_EQ(s.Output(), "Type an IP address for connect to host,or press ENTER to build a server:\n");
  }
}

TEST(NetpilotConsole, NumbersAreAskedAgainUntilInRange) {
  // Seven lines are refused before " 45 ": 0 and 61 are out of range, abc, 30x and the empty line
  // are not numbers, -5 is negative, and the thousand nines overflow.
  Scripted s("0\n61\nabc\n30x\n-5\n\n" + std::string(1000, '9') + "\n 45 \n");
  EXPECT_EQ(s.console().AskNumber("Type in FPS(0,60]:", "FPS invalid,Type in FPS:", 1, 60), 45);
  std::string expected = "Type in FPS(0,60]:";
  for (int i = 0; i < 7; ++i) expected += "FPS invalid,Type in FPS:";
  EXPECT_EQ(s.Output(), expected);
}

TEST(NetpilotConsole, EndOfInputEndsTheDialogueInsteadOfAskingForEver) {
  // Both 5 and -1 lie outside [0,4], then input ends; AskNumber must throw instead of looping.
  Scripted s("5\n-1\n");
  try {
    s.console().AskNumber("Type in FrameSkip[0,4]:", "FrameSkip invalid,Type in FrameSkip:", 0, 4);
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.Text(), "Console input ended.");
  }
  Scripted empty("");
  // An empty input must not be read as a bare Enter, which would choose the server.
  EXPECT_THROW(empty.console().AskHostAddress(), Failure);
}

TEST(NetpilotConsole, StrictDecimals) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"4", true, 4},    {" 4\t", true, 4}, {"+4", true, 4},  {"-1", true, -1}, {"4.0", false, 0},
      {"0x4", false, 0}, {"", false, 0},    {"+", false, 0},  {"4 4", false, 0},
      {"2147483648", false, 0},
  };
  for (const auto& c : cases) {
    int v = 0;
    EXPECT_EQ(ParseDecimal(c.text, &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace netpilot
