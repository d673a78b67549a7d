#pragma once
// Ports for tests that run network code on 127.0.0.1. Tests run at once
// (ctest -j, and the tests of other build trees on the same machine) must
// never share one, or a client of one test meets the server of another. Each
// port handed out is claimed for the rest of the process under a name every
// test process looks for, is free now for TCP and UDP on every local address
// (nothing left in TIME_WAIT either), and lies below the range the system
// takes outgoing connections' own ports from, so that no connection takes it
// before its test binds it. Declared here without the system's socket
// headers, so that tests which use the platform's WinSock names can ask too.
#include <vector>

namespace vq::test {

// `count` distinct ports, each this process's until it ends, within the
// range "net.txt" and "netvs.dat" accept. Fewer come back only when every
// port of the range is taken.
std::vector<int> ClaimFreePorts(int count);

// One such port; 0 when none is left.
int ClaimFreePort();

// The range the ports come from, [first, end).
struct PortRange {
  int first;
  int end;
};
PortRange ClaimablePorts();
// ClaimFreePorts with the search starting at `start` (the tests of the
// claims themselves; everyone else starts where chance has it).
std::vector<int> ClaimFreePortsFrom(int start, int count);

}  // namespace vq::test
