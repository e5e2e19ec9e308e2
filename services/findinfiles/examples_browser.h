// The results window of find in files: one line per matching line of a file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/documents/list_document.h"
#include "services/findinfiles/find_in_files_settings.h"
#include "services/findinfiles/re_search.h"

namespace quob::services::findinfiles {

inline constexpr std::size_t kExcerptLength = 79;
inline constexpr std::int64_t kExcerptLead = 40;

//! One matching line.
struct ExampleHit {
  std::uint32_t file;           //!< index into the browser's files
  std::int64_t line;            //!< from 1
  std::int64_t column;          //!< from 1
  char excerpt[kExcerptLength + 1];
};

//! A searched file's folder (with its trailing separator) and name.
struct ExampleFile {
  std::string folder;
  std::string name;
};

//! The excerpt of a line around a match at the column: from column 1 up to column 40,
//! else from 40 characters before the match; tabs become blanks.
void ExcerptOf(std::string_view line, std::int64_t column, char (&excerpt)[kExcerptLength + 1]);

class ExamplesBrowser : public framework::documents::EListDocument {
 public:
  //! The expression is the compiled text when the search uses one (not owned).
  explicit ExamplesBrowser(const RESearch* expression) : expression_(expression) {}

  //! Lists the chosen kinds of files of the settings' folder and searches them; alerts "No
  //! matching files" when there are none. True when a line matched; the title is set.
  bool Search(const FindInFilesSettings& settings);
  //! Searches the files in order; true when a line matched.
  bool SearchFiles(const std::vector<std::string>& paths, const std::string& text, bool case_sensitive);
  //! "name(line)\texcerpt"; false past the last line. Lines are never shown selected.
  bool GetLine(std::int64_t i, std::string& text, bool& selected) const override;
  //! Opens the file of the result in a program window at the match.
  bool OpenItem(long line) override;

  const std::vector<ExampleHit>& Hits() const { return hits_; }
  const std::vector<ExampleFile>& Files() const { return files_; }

 private:
  bool MatchLine(std::string_view line, std::int64_t& column);
  const RESearch* expression_;
  std::vector<ExampleHit> hits_;
  std::vector<ExampleFile> files_;
  std::string needle_;  // the literal text, upper-cased when case does not count
  std::string folded_;  // the line upper-cased, reused
  bool case_sensitive_ = false;
};

}  // namespace quob::services::findinfiles
