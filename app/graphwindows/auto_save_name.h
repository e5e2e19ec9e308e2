// The file an automatic graph save writes.
#pragma once
#include <string>

namespace quob::graphwindows {

//! The pattern with every '*' replaced by the counter's digits ("a*b*" and 12: "a12b12").
std::string AutoSaveName(const char* pattern, long counter);

//! That name joined to the folder (a name with a leading separator stands alone).
std::string AutoSavePath(const char* pattern, long counter, const char* folder);

}  // namespace quob::graphwindows
