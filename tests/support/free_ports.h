#pragma once
// Free UDP ports for tests that run network code on 127.0.0.1. Declared
// here without the system's socket headers, so that tests which use the
// platform's WinSock names can ask too.
#include <vector>

namespace vq::test {

// `count` distinct UDP ports in the range net.txt accepts that are free now.
// `salt` moves the search, so that runs started at the same moment look in
// different places. Fewer ports come back only when the range is taken.
std::vector<int> FreeUdpPorts(int count, int salt = 0);

}  // namespace vq::test
