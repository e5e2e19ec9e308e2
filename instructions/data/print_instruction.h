// The PRINT instruction: lists series side by side with the entry labels in front.
#pragma once
#include <string>

namespace quob::datainstr {

//! Handler of PRINT.
void InstrPRI();

//! The printf picture of a "#" picture (asterisk: free digits, "." starts the decimals);
//! simple is set when the picture holds only "#" and at most one ".".
std::string PictureFromPIC(const char* pic, bool* simple);

}  // namespace quob::datainstr
