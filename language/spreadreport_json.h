// The JSON form of report flags; the report's own form is SPREADREPORT::ToJson / FromJson.
#pragma once
#include <cstdint>

#include "language/spreadreport.h"

namespace quob::language {

//! {"box", "justify", "special"} of a flags word into out; returns out.
Json::Value& ModifiersToJson(std::uint32_t flags, Json::Value& out);
//! The flags word of a modifiers object (throws the JSON library's error for a non-string mark).
std::uint32_t ModifiersFromJson(const Json::Value& in);

}  // namespace quob::language
