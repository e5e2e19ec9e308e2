// One entry of a document's tool bar button table and the tool bar description a document
// owns; the table ends with an entry whose command is negative.
#pragma once
#include <cstdint>
#include <string>

namespace quob::framework::menus {

inline constexpr std::uint32_t kButtonEnabled = 1;    //!< flag bit 0: the button can be pressed
inline constexpr std::uint32_t kButtonAlternate = 2;  //!< flag bit 1: the alternate image is shown

//! A button of a tool bar table: a separator when the command is 0, the end when negative.
struct ToolButton {
  std::uint16_t image = 0;      //!< the icon's resource id, also the string id of its tool tip
  std::uint16_t alternate = 0;  //!< the alternate icon and tool tip (0 = none)
  std::int32_t command = 0;
  std::uint32_t flags = kButtonEnabled;
  std::int32_t applied = 0;  //!< 1 once the flags were sent to the tool bar
  std::int32_t image_index = -1;
  std::int32_t alternate_index = -1;
};

//! A document's tool bar: its button table (none: no buttons) and whether the tool bar has
//! loaded its images yet (once, on first show).
struct ToolBarDescription {
  ToolButton* buttons = nullptr;
  std::string name;
  bool images_loaded = false;
};

//! The number of entries before the end entry (0 for no table).
int ButtonCount(const ToolButton* table);

}  // namespace quob::framework::menus
