// Fetching one procedure file into the target folder: the file name and the address
// checked first, the old file replaced only by a whole download.
#pragma once
#include <string>
#include <string_view>

namespace quob::runtime {
class WebPage;
}

namespace quob::services::updater {

//! A plain file name: not empty, not "." or "..", no "/", "\" or ":" (so no drive).
bool IsPlainFileName(std::string_view name);

//! The download address of a "Long" text: the scheme of the maker's server, then the text
//! when it is a host (letters, digits, "-", ".", an optional ":port") and a path from "/"
//! without blanks, control characters or "\". Empty when the text is not that, or when the
//! address would be neither HTTPS nor loopback HTTP.
std::string ProcedureAddress(std::string_view long_address, std::string_view server);

//! Fetches the address and writes the reply as folder/name through a temporary file in
//! the folder renamed over the old file; alerts (messages 5270 to 5272) and answers false when the
//! record is skipped or the file could not be written, the old file left as it was.
bool DownloadProcedure(runtime::WebPage& page, const std::string& folder, const std::string& name,
                       const std::string& long_address, const std::string& server);

}  // namespace quob::services::updater
