// Options that take a STRING or a VECTOR of STRING: the texts they hold, in order.
#pragma once
#include <string>
#include <vector>

namespace quob::datainstr {

//! The texts of option k: one for a STRING, every element for a VECTOR of STRING (along the
//! row when the array has one row); none when the option is not given. A null array is
//! error 615, an array without data error 601 with its name, and an array of another element
//! type error 601 as well.
std::vector<std::string> StringListOption(int k);

}  // namespace quob::datainstr
