// The entry variable T and the panel rule for the time of one instruction: saved on entry,
// restored at the end and, through a clean-up handler, when an error unwinds.
#pragma once
#include <cstdint>

#include "language/language_hooks.h"

namespace quob::transform {

//! Saves T and the panel flag; Set moves T; the destructor restores both.
class EntryScope {
 public:
  //! With panel on, series references are confined to the individual of T on a panel calendar.
  explicit EntryScope(bool panel = false);
  ~EntryScope();
  EntryScope(const EntryScope&) = delete;
  EntryScope& operator=(const EntryScope&) = delete;

  //! T := entry (both the machine's entry and the variable T).
  void Set(std::int64_t entry);

 private:
  struct Saved {
    std::int64_t machine_entry;
    std::int64_t cell_entry;
    bool panel;
    bool (*formula_entry)(std::int64_t*);
  };
  static void Restore(void* saved);
  Saved saved_;
  int handler_depth_;
};

}  // namespace quob::transform
