// Options that take a STRING or a VECTOR of STRING: the texts they hold, in order.
#pragma once
#include <string>
#include <vector>

namespace quob::datainstr {

//! The texts of option k: one for a STRING, every element for a VECTOR of STRING, in order;
//! none when the option is not given. A value of another type is error 607 with the option's
//! name, a null array error 615, an array without data error 601 with its name.
std::vector<std::string> StringListOption(int k, const char* option_name);

}  // namespace quob::datainstr
