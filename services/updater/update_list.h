// The maker's list of offered procedure files: read whole from the server's XML reply.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace quob::services::updater {

inline constexpr std::size_t kRecordFieldLength = 255;

//! One offered file; each field at most 255 characters.
struct ProcedureRecord {
  std::string short_name;   //!< the file name written in the target folder
  std::string long_address;  //!< host and path, without a scheme
  std::string description;
  std::string categories;
};

enum class UpdateListResult { kRead, kNotXml, kNoRoot };

//! Parses the whole reply (carriage-return line ends read as line feeds): from the first
//! "File" element of the top-level "Root" on, every element whose "Procedure" text is
//! exactly "TRUE" gives a record.
UpdateListResult ParseUpdateList(const char* text, std::size_t length, std::vector<ProcedureRecord>& records);

}  // namespace quob::services::updater
