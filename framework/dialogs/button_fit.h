// The width a plain check box or radio button is given for its caption.
#pragma once
#include <string_view>

namespace quob::framework::dialogs {

//! 16 dialog units (the box and its gap) + the caption's width without its last
//! character, in the dialog font + 4 pixels.
int FitButtonWidth(std::string_view caption);

}  // namespace quob::framework::dialogs
