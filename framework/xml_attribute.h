// Reading an attribute value as written in XML text.
#pragma once
#include <cstddef>

namespace quob::framework {

//! Copies the value at the source (quoted with '"' or '\'', or unquoted to the end of the
//! text) into the destination, at most n - 1 characters and a zero. The entities quot,
//! amp, apos, lt and gt give their character, any other entity a blank.
void CopyXmlAttribute(char* destination, const char* source, std::size_t n);

}  // namespace quob::framework
