// Reading the FRED service's XML replies line by line, and the attributes of a line.
#pragma once
#include <cstddef>
#include <string>

namespace quob::runtime {
class WebPage;
}

namespace quob::services::browsers {

//! The next line of the reply whole (any length); false at the end.
bool ReadReplyLine(runtime::WebPage& page, std::string& line);

//! The value of the first " name=" of the line (name without regard to case), entities
//! decoded, at most n characters; empty when absent.
std::string LineAttribute(const std::string& line, const char* name, std::size_t n);

//! The service's address: FREDSERVICE, the path, then each query key with its escaped
//! value and the escaped key as "api_key".
std::string FREDAddress(const std::string& path, const char* query_key, const std::string& value);

}  // namespace quob::services::browsers
