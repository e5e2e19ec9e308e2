// The replacement of a unit's file by one instruction's output, dropped on an error.
#pragma once
#include <exception>

#include "runtime/units/unit.h"

namespace quob::datainstr {

//! A file a writer opens with kModeReplace is written beside the old one, which it replaces
//! once it is whole (Commit); an instruction that ends on an error drops it and leaves the
//! old file as it was.
class ReplacementScope {
 public:
  explicit ReplacementScope(runtime::UNIT* unit) : unit_(unit), exceptions_(std::uncaught_exceptions()) {}
  ~ReplacementScope() {
    if (std::uncaught_exceptions() > exceptions_) unit_->device->DiscardReplacement();
  }
  ReplacementScope(const ReplacementScope&) = delete;
  ReplacementScope& operator=(const ReplacementScope&) = delete;
  void Commit() { unit_->device->CommitReplacement(); }

 private:
  runtime::UNIT* unit_;
  int exceptions_;
};

}  // namespace quob::datainstr
