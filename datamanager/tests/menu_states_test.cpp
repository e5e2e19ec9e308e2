// The data manager's menu rules as one table of window states and commands.
#include <gtest/gtest.h>

#include "datamanager/menu_states.h"

namespace quob::datamanager {
namespace {

enum class Window { kNone, kOtherWindow, kReadOnlyNoSelection, kReadOnlySelected, kWritableSelected, kWithX };

MenuStates StatesOf(Window window) {
  FileWindowState file;
  switch (window) {
    case Window::kNone: return ComputeMenuStates(false, nullptr);
    case Window::kOtherWindow: return ComputeMenuStates(true, nullptr);
    case Window::kReadOnlyNoSelection: break;
    case Window::kReadOnlySelected: file.selected = true; break;
    case Window::kWritableSelected: file.selected = file.writable = true; break;
    case Window::kWithX: file.selected = file.writable = file.has_scatter_x = true; break;
  }
  return ComputeMenuStates(true, &file);
}

TEST(DataManagerMenuStates, FollowTheWindowsTheSelectionAndWritability) {
  struct Row {
    int command;
    // none, other window, read-only without selection, read-only selected, writable selected, with X
    bool enabled[6];
  };
  const Row rows[] = {
      {10004, {1, 1, 1, 1, 1, 1}},  // New
      {10002, {1, 1, 1, 1, 1, 1}},  // Open
      {10011, {1, 1, 1, 1, 1, 1}},  // Printer Setup
      {10001, {1, 1, 1, 1, 1, 1}},  // Directory
      {10013, {1, 1, 1, 1, 1, 1}},  // Exit
      {10000, {1, 1, 1, 1, 1, 1}},  // About
      {10094, {1, 1, 1, 1, 1, 1}},  // Help Contents
      {10005, {0, 1, 1, 1, 1, 1}},  // Close
      {10006, {0, 1, 1, 1, 1, 1}},  // Save
      {10007, {0, 1, 1, 1, 1, 1}},  // Save As
      {10073, {0, 1, 1, 1, 1, 1}},  // Tile Horizontal
      {10075, {0, 1, 1, 1, 1, 1}},  // Cascade
      {10024, {0, 1, 1, 1, 1, 1}},  // Edit Copy
      {10062, {0, 1, 1, 1, 1, 1}},  // View Time Series Graph
      {10010, {0, 0, 0, 0, 0, 0}},  // Print
      {10008, {0, 0, 0, 0, 0, 0}},  // Export...
      {10201, {0, 0, 0, 0, 1, 1}},  // Import from QUOB: writable
      {10211, {0, 0, 0, 0, 1, 1}},
      {10301, {0, 0, 0, 1, 1, 1}},  // Export to QUOB: a selection
      {10309, {0, 0, 0, 1, 1, 1}},
      {10401, {0, 0, 0, 0, 1, 1}},  // Rename
      {10402, {0, 0, 0, 0, 1, 1}},  // Change Start Date
      {10404, {0, 0, 0, 0, 1, 1}},  // Create
      {10407, {0, 0, 0, 0, 1, 1}},  // Form Panel
      {10408, {0, 0, 0, 0, 1, 1}},  // Redate to Four Digits
      {10403, {0, 0, 0, 1, 1, 1}},  // Edit
      {10405, {0, 0, 0, 1, 1, 1}},  // Print Series
      {10409, {0, 0, 0, 1, 1, 1}},  // Basic Statistics
      {10410, {0, 0, 0, 1, 1, 1}},  // Transformations
      {10501, {0, 0, 0, 1, 1, 1}},  // Time Series
      {10503, {0, 0, 0, 1, 1, 1}},  // Set X
      {10504, {0, 0, 0, 1, 1, 1}},  // Frequency Plot
      {10505, {0, 0, 0, 1, 1, 1}},  // Box Plot
      {10502, {0, 0, 0, 0, 0, 1}},  // Scatter: only after Set X
      {10406, {0, 0, 0, 0, 0, 0}},  // Compact/Expand: always grey
      {10506, {1, 1, 1, 1, 1, 1}},  // Set Labels
      {10507, {1, 1, 1, 1, 1, 1}},  // Set Types
  };
  for (const Row& row : rows) {
    for (int w = 0; w < 6; ++w)
      EXPECT_EQ(StatesOf(static_cast<Window>(w)).Enabled(row.command), row.enabled[w])
          << "command " << row.command << " in state " << w;
  }
}

}  // namespace
}  // namespace quob::datamanager
