// What find in files looks for and where: kept while the program runs.
#pragma once
#include <string>
#include <string_view>

namespace quob::services::findinfiles {

struct FindInFilesSettings {
  std::string text;    //!< at most 255 characters
  std::string folder;  //!< at most 255 characters
  bool case_sensitive = false;
  bool regular_expression = false;
  bool subfolders = false;
  bool program_files = true;     //!< QPF
  bool procedure_files = false;  //!< SRC
  bool old_program_files = false;  //!< PRG
  bool text_files = false;       //!< TXT
};

//! The process-wide settings.
FindInFilesSettings& FindSettings();

//! Whether a file of the name is searched: its extension (after the last "." behind the
//! last "/" or "\", a leading drive skipped) is, ignoring case, one of the chosen kinds.
bool KeepExampleFile(std::string_view name, const FindInFilesSettings& settings);

}  // namespace quob::services::findinfiles
