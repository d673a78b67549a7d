#pragma once
// A transport in memory for the protocol's tests: the test puts datagrams in
// as if they came from an address, and reads what the object sent where.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "tools/netpilot/transport.h"

namespace netpilot::test {

struct SentDatagram {
  std::vector<uint8_t> bytes;
  PeerAddress to;
};

class MemoryTransport final : public DatagramTransport {
 public:
  // Shared with the test, which keeps a pointer after handing the transport over.
  struct Wire {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<SentDatagram> inbound;  // `to` holds the sender
    std::vector<SentDatagram> sent;
    PeerAddress bound;

    void Deliver(std::vector<uint8_t> bytes, const PeerAddress& from) {
      {
        std::lock_guard<std::mutex> hold(lock);
        inbound.push_back(SentDatagram{std::move(bytes), from});
      }
      changed.notify_all();
    }
    // What was sent so far, once at least `count` datagrams went out (or the
    // time ran out).
    std::vector<SentDatagram> SentWhen(size_t count, std::chrono::milliseconds wait = std::chrono::seconds(5)) {
      std::unique_lock<std::mutex> hold(lock);
      changed.wait_for(hold, wait, [&] { return sent.size() >= count; });
      return sent;
    }
  };

  explicit MemoryTransport(Wire& wire) : wire_(wire) {}
  int Bind(const PeerAddress& local) override {
    std::lock_guard<std::mutex> hold(wire_.lock);
    wire_.bound = local;
    return 0;
  }
  int SendTo(const uint8_t* data, size_t size, const PeerAddress& to) override {
    {
      std::lock_guard<std::mutex> hold(wire_.lock);
      wire_.sent.push_back(SentDatagram{std::vector<uint8_t>(data, data + size), to});
    }
    wire_.changed.notify_all();
    return 0;
  }
  long ReceiveFrom(uint8_t* buffer, size_t capacity, PeerAddress* from, int timeoutMs, int*) override {
    std::unique_lock<std::mutex> hold(wire_.lock);
    if (!wire_.changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return !wire_.inbound.empty(); }))
      return -1;
    SentDatagram d = std::move(wire_.inbound.front());
    wire_.inbound.pop_front();
    const size_t n = std::min(d.bytes.size(), capacity);
    std::copy(d.bytes.begin(), d.bytes.begin() + static_cast<long>(n), buffer);
    *from = d.to;
    return static_cast<long>(n);
  }

 private:
  Wire& wire_;
};

}  // namespace netpilot::test
