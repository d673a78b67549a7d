#include "virelquand4/game/net/net_info.h"

#include <cstring>
#include <string>

namespace vq4 {

namespace {

constexpr int kEnd = -1;

// Character reading as the runtime's text mode does it, with the position of
// the current line for messages.
class TextReader {
 public:
  TextReader(const BYTE* data, std::size_t size) : data_(data), size_(size) {}

  int Get() {
    if (pos_ >= size_) return kEnd;
    int c = data_[pos_++];
    if (c == '\r' && pos_ < size_ && data_[pos_] == '\n') c = data_[pos_++];
    if (c == '\n') ++line_;
    return c;
  }
  int Peek() {
    std::size_t saved = pos_;
    int line = line_;
    int c = Get();
    pos_ = saved;
    line_ = line;
    return c;
  }
  int Line() const { return line_; }

  // True when the next n characters are exactly `word`; they are read either way.
  bool Expect(const char* word) {
    bool ok = true;
    for (const char* p = word; *p; ++p)
      if (Get() != static_cast<unsigned char>(*p)) ok = false;
    return ok;
  }

  void SkipLine() {
    for (int c = Get(); c != kEnd && c != '\n'; c = Get()) {
    }
  }

  void SkipSpace() {
    for (int c = Peek(); c == ' ' || (c >= '\t' && c <= '\r'); c = Peek()) Get();
  }

  // "%d": 1 read, 0 no number here, kEnd when the text ended before one.
  int ScanInt(int& out) {
    SkipSpace();
    int c = Peek();
    if (c == kEnd) return kEnd;
    bool negative = false;
    if (c == '+' || c == '-') {
      negative = c == '-';
      Get();
      c = Peek();
    }
    if (c < '0' || c > '9') return 0;
    long long v = 0;
    while (c >= '0' && c <= '9') {
      if (v < 10000000000LL) v = v * 10 + (c - '0');
      Get();
      c = Peek();
    }
    if (negative) v = -v;
    if (v > 2147483647LL) v = 2147483647LL;
    if (v < -2147483648LL) v = -2147483648LL;
    out = static_cast<int>(v);
    return 1;
  }

  // Reads up to `max` characters of the line into `out` (terminated); a longer
  // line is skipped to its end. False when the text ends before a line feed
  // and `needLineFeed` is set.
  bool ReadLineText(char* out, int max, bool needLineFeed) {
    int n = 0;
    for (;;) {
      int c = Get();
      if (c == kEnd) {
        out[n] = '\0';
        return !needLineFeed;
      }
      if (c == '\n') break;
      out[n++] = static_cast<char>(c);
      if (n == max) {
        SkipLine();
        break;
      }
    }
    out[n] = '\0';
    return true;
  }

 private:
  const BYTE* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

int BoundNetPort(int port) {
  unsigned u = static_cast<unsigned>(port);
  return (u < 1024u || u >= 49152u) ? kNetDefaultPort : port;
}

NetInfoError ParseNetInfo(const BYTE* data, std::size_t size, NetInfo& out) {
  std::memset(out.name, 0, sizeof out.name);
  std::memset(out.comment, 0, sizeof out.comment);
  out.port = 0;
  out.boost = 0;
  out.peers.clear();
  out.skippedLines.clear();
  TextReader in(data, size);

  if (!in.Expect("NAME=") || !in.ReadLineText(out.name, kNetNameSize - 1, true)) return NetInfoError::kName;
  if (out.name[0] == '\0') std::strcpy(out.name, "(unknown)");

  if (!in.Expect("PORT=")) return NetInfoError::kPort;
  int port = 0;
  if (in.ScanInt(port) == 1) in.SkipSpace();
  out.port = BoundNetPort(port);

  if (!in.Expect("COMMENT=") || !in.ReadLineText(out.comment, kNetCommentSize - 1, true))
    return NetInfoError::kComment;

  if (!in.Expect("BOOST=")) return NetInfoError::kBoost;
  if (in.ScanInt(out.boost) == 1) in.SkipSpace();

  while (out.peers.size() < static_cast<std::size_t>(kNetMaxPeers)) {
    int v[5] = {0, 0, 0, 0, 0};
    int matched = 0;
    int r = in.ScanInt(v[0]);
    if (r == kEnd) break;
    int line = in.Line();
    if (r == 1) {
      matched = 1;
      static const char kSeparators[4] = {'.', '.', '.', ':'};
      for (int i = 1; i < 5; ++i) {
        if (in.Peek() != kSeparators[i - 1]) break;
        in.Get();
        if (in.ScanInt(v[i]) != 1) break;
        matched = i + 1;
      }
    }
    if (matched < 5) {
      // Not "a.b.c.d:port": skip the line rather than stop or loop on it.
      out.skippedLines.push_back(line);
      if (in.Peek() != '\n') in.SkipLine();
      continue;
    }
    for (int i = 0; i < 4; ++i)
      if (static_cast<unsigned>(v[i]) > 255u) return NetInfoError::kAddress;
    NetInfoPeer peer;
    for (int i = 0; i < 4; ++i) peer.address[i] = static_cast<BYTE>(v[i]);
    peer.port = BoundNetPort(v[4]);
    in.ReadLineText(peer.label, kNetLabelSize - 1, false);
    out.peers.push_back(peer);
  }
  return NetInfoError::kNone;
}

}  // namespace vq4
