// The states of the buttons of a program window's "SimpleText" tool bar that a run changes.
#pragma once
#include <array>

namespace quob::app::runs {

inline constexpr int kRunStopButton = 9;     //!< "Execute Instructions", alternate "Stop"
inline constexpr int kReadyModeButton = 10;  //!< "Switch to Local Edit Mode", alternate "Switch to Ready Mode"
inline constexpr int kClearMemoryButton = 15;

//! One button: enabled, and showing its alternate picture and tip.
struct ToolButtonState {
  bool enabled = true;
  bool alternate = false;
  bool operator==(const ToolButtonState&) const = default;
};

//! The buttons by tool code (1 to 16); codes a run does not change stay enabled.
struct ToolStates {
  std::array<ToolButtonState, 17> buttons{};
  ToolButtonState& operator[](int code) { return buttons[static_cast<std::size_t>(code)]; }
  const ToolButtonState& operator[](int code) const { return buttons[static_cast<std::size_t>(code)]; }
  //! The tool tip of a button in its present picture (codes 9 and 10).
  const char* Tip(int code) const;
};

}  // namespace quob::app::runs
