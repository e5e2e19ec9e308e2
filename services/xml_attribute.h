// The value of an XML attribute found in a line of text.
#pragma once
#include <cstddef>
#include <string>

namespace quob::services {

//! Copies into destination (at most n characters and a terminator) the quoted value that
//! follows source, which points at an attribute's ` name=`; empty when there is no quote.
void CopyXmlAttribute(char* destination, const char* source, std::size_t n);

//! The value of the first attribute ` name=` of the line (name without regard to case),
//! empty when absent.
std::string XmlAttribute(const std::string& line, const char* name);

}  // namespace quob::services
