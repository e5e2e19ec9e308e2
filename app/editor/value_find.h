// The value-find dialog's model: "NA" (any case) is the missing value, anything else must
// be a number.
#pragma once
#include <string_view>

namespace quob::editor {

//! Reads the field into value; false when it is neither "NA" nor a well-formed number.
bool ReadFindValue(std::string_view field, double& value);

}  // namespace quob::editor
