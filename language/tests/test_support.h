// Shared helpers of the language tests: the number of a raised error and a
// fixture that rebuilds the process-wide tables around each case.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/errors/error_report.h"

namespace quob::language::testing {

//! Collects the texts the error reporter composes during a test.
inline std::string& CapturedMessages() {
  static std::string text;
  return text;
}

inline int CaptureMessage(const char* text) {
  CapturedMessages() += text;
  CapturedMessages() += '\n';
  return 0;
}

//! Runs the code and returns the number of the error it raised, or 0.
inline long ErrorNumberOf(const std::function<void()>& code) {
  runtime::LastErrorNumber = 0;
  try {
    code();
  } catch (int) {
    return static_cast<long>(runtime::LastErrorNumber);
  }
  return 0;
}

}  // namespace quob::language::testing
