// The states of the buttons of a program window's "SimpleText" tool bar that a run changes.
#pragma once
#include <array>
#include <iterator>

namespace quob::app::runs {

inline constexpr int kRunStopButton = 9;     //!< "Execute Instructions", alternate "Stop"
inline constexpr int kReadyModeButton = 10;  //!< "Switch to Local Edit Mode", alternate "Switch to Ready Mode"
inline constexpr int kClearMemoryButton = 15;

//! One entry of the "SimpleText" tool bar: the tool code a click sends (0: a separator),
//! the picture whose number is also its tip's in the string table, and the alternate one.
struct SimpleTextEntry {
  int code;
  int image;
  int alternate;
};

//! The tool bar of every text window, in order: 16 buttons and 5 separators.
inline constexpr SimpleTextEntry kSimpleTextBar[] = {
    {1, 111, 0},   {2, 121, 0},   {3, 131, 0},     {0, 0, 0},       {4, 103, 0},    {5, 104, 0},
    {6, 105, 0},   {7, 102, 0},   {0, 0, 0},       {16, 3007, 0},   {0, 0, 0},      {11, 3004, 0},
    {12, 3005, 0}, {13, 3008, 0}, {14, 3009, 0},   {0, 0, 0},       {8, 151, 0},    {9, 3003, 161},
    {10, 3001, 3002}, {0, 0, 0}, {15, 3006, 0},
};
inline constexpr int kSimpleTextEntries = static_cast<int>(std::size(kSimpleTextBar));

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
