#pragma once
// One headless device and Direct3D environment (800 x 600) for a whole test
// program, for the objects that need a device to exist (attack managers,
// planes) but whose drawing the test does not look at.
#include "tests/support/d3d_test_env.h"
#include "virelquand4/engine/draw/manage_d3d.h"

// Test code names the later edition's classes as the game does.
using namespace vq4;

namespace vq::test {

class SharedDevice {
 public:
  // Null when no device could be made.
  static CManageD3D* Environment() {
    static SharedDevice shared;
    return shared.ok_ ? &shared.environment_ : nullptr;
  }

 private:
  SharedDevice() {
    ok_ = device_.device() && SUCCEEDED(environment_.Create(device_.device(), 32, 0xFF00FF, 0, 800.0f, 600.0f));
  }
  TestDevice device_;
  CManageD3D environment_;
  bool ok_ = false;
};

}  // namespace vq::test
