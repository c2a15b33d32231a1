#pragma once
// The robot for GoogleTest tests: every robot failure becomes a test failure (ADD_FAILURE) where
// it happens, and an unconsumed script fails the test when the robot goes away.

#include <gtest/gtest.h>

#include "vcl/Robot.h"

namespace vcl {

class TTestRobot : public TRobot {
 public:
  TTestRobot() {
    OnFailure = [](const std::string& Message) { ADD_FAILURE() << Message; };
  }
};

}  // namespace vcl
