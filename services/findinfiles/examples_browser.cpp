// Listing the files, matching their lines, the results' lines and opening a result.
#include "services/findinfiles/examples_browser.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "framework/choosers/file_list.h"
#include "runtime/application_hooks.h"
#include "runtime/progress_hooks.h"
#include "services/findinfiles/find_in_files_hooks.h"
#include "services/findinfiles/program_line_reader.h"

namespace quob::services::findinfiles {

namespace {

// The files of the chosen kinds.
class ExamplesListGenerator : public framework::choosers::FileList {
 public:
  // Keeps a reference to the settings, which must outlive the list.
  explicit ExamplesListGenerator(const FindInFilesSettings& settings) : settings_(settings) {}
  bool AcceptFile(const std::string& path) override { return KeepExampleFile(path, settings_); }

 private:
  const FindInFilesSettings& settings_;
};

// Changes bytes one for one, so a position found in the upper-cased text is also the position in
// the original line. The cast to unsigned char is needed because toupper is undefined for negative
// values.
void UpperInto(std::string_view text, std::string& out) {
  out.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
}

}  // namespace

// One shared record, created at the first call; whoever can open program windows fills it in, and
// OpenItem copes with an empty hook.
FindInFilesHooks& GetFindInFilesHooks() {
  static FindInFilesHooks hooks;
  return hooks;
}

// For a match at column 100 of a 200-character line the copy starts at offset 59 and takes 79
// characters, so the match stands after 40 characters of lead. Up to column 41 the excerpt starts
// at the line's beginning.
void ExcerptOf(std::string_view line, std::int64_t column, char (&excerpt)[kExcerptLength + 1]) {
  std::size_t from = column <= kExcerptLead ? 0 : static_cast<std::size_t>(column - 1 - kExcerptLead);
  // Keeps the subtraction below from wrapping around when the column lies past the line's end.
  if (from > line.size()) from = line.size();
  std::size_t n = line.size() - from < kExcerptLength ? line.size() - from : kExcerptLength;
  for (std::size_t i = 0; i < n; ++i) excerpt[i] = line[from + i] == '\t' ? ' ' : line[from + i];
  excerpt[n] = '\0';
}

// Builds the file list, copies its paths and leaves the matching to SearchFiles. Progress is ended
// on both ways out, and the title is set even when no line matched.
bool ExamplesBrowser::Search(const FindInFilesSettings& settings) {
  runtime::ProgressBegin("File Search");
  runtime::ProgressText("Building file list");
  ExamplesListGenerator list(settings);
  list.AddFolder(settings.folder, settings.subfolders);
  if (list.Count() == 0) {
    runtime::AlertBox("No matching files");
    runtime::ProgressEnd();
    return false;
  }
  std::vector<std::string> paths;
  paths.reserve(static_cast<std::size_t>(list.Count()));
  for (std::int64_t i = 0; i < list.Count(); ++i) paths.emplace_back(list.PathAt(i));
  const bool found = SearchFiles(paths, settings.text, settings.case_sensitive);
  runtime::ProgressEnd();
  SetTitle("Search Results: " + settings.text);
  return found;
}

// Uses the compiled expression when there is one, otherwise a plain search for needle_. Column is
// set only on a match and counts from 1, so an offset of 0 becomes column 1.
bool ExamplesBrowser::MatchLine(std::string_view line, std::int64_t& column) {
  if (expression_ != nullptr) {
    std::size_t start = 0, end = 0;
    if (!expression_->Execute(line.data(), line.size(), start, end)) return false;
    column = static_cast<std::int64_t>(start) + 1;
    return true;
  }
  // An empty needle would be found at the start of every line, so it counts as no match.
  if (line.empty() || needle_.empty()) return false;
  std::string_view searched = line;
  if (!case_sensitive_) {
    UpperInto(line, folded_);
    // The view points into folded_, which is overwritten by the next line; it must not be kept
    // beyond this call.
    searched = folded_;
  }
  const std::size_t at = searched.find(needle_);
  if (at == std::string_view::npos) return false;
  column = static_cast<std::int64_t>(at) + 1;
  return true;
}

bool ExamplesBrowser::SearchFiles(const std::vector<std::string>& paths, const std::string& text,
                                  bool case_sensitive) {
  case_sensitive_ = case_sensitive;
  if (case_sensitive) needle_ = text;
  else UpperInto(text, needle_);
  runtime::ProgressRange(1, static_cast<double>(paths.size()));
  for (std::size_t p = 0; p < paths.size(); ++p) {
    runtime::ProgressStep(static_cast<double>(p));
    runtime::ProgressText(paths[p].c_str());
    std::FILE* file = std::fopen(paths[p].c_str(), "rb");
    // A file that cannot be opened is passed over, and the search goes on with the next.
    if (file == nullptr) continue;
    bool file_listed = false;
    ProgramLineReader reader(file);
    while (reader.Next()) {
      std::int64_t column = 0;
      if (!MatchLine(reader.Line(), column)) continue;
      // A file is entered at its first matching line, so files_ holds only files with results and
      // its last element is the one the hit refers to.
      if (!file_listed) {
        const std::size_t slash = paths[p].find_last_of('/');
        // The slash stays with the folder: "/a/b.prg" splits into "/a/" and "b.prg", and a path
        // without one gets an empty folder. Joining the two gives the path back, as OpenItem does.
        const std::size_t cut = slash == std::string::npos ? 0 : slash + 1;
        files_.push_back(ExampleFile{paths[p].substr(0, cut), paths[p].substr(cut)});
        file_listed = true;
      }
      ExampleHit hit{static_cast<std::uint32_t>(files_.size() - 1), reader.Number(), column, {}};
      ExcerptOf(reader.Line(), column, hit.excerpt);
      hits_.push_back(hit);
    }
    std::fclose(file);
  }
  expression_ = nullptr;  // the expression lives only as long as the search
  if (hits_.empty()) return false;
  Reserve(static_cast<std::int64_t>(hits_.size()), false);
  // Each list item's key is the index of its hit, which GetLine and OpenItem use to get from a
  // shown line back to the result.
  for (std::size_t i = 0; i < hits_.size(); ++i) AddItem(i, true);
  return true;
}

bool ExamplesBrowser::GetLine(std::int64_t i, std::string& text, bool& selected) const {
  if (i < 0 || i >= Count()) return false;
  const ExampleHit& hit = hits_[KeyAt(i)];
  char number[32];
  std::snprintf(number, sizeof number, "(%lld)\t", static_cast<long long>(hit.line));
  text = files_[hit.file].name + number + hit.excerpt;
  selected = false;
  return true;
}

bool ExamplesBrowser::OpenItem(long line) {
  if (line < 0 || line >= Count()) return false;
  const ExampleHit& hit = hits_[KeyAt(line)];
  const ExampleFile& file = files_[hit.file];
  auto open = GetFindInFilesHooks().open_program_at;
  // Without a hook the result is false, just as for a line outside the list.
  return open != nullptr && open(file.folder + file.name, hit.line, hit.column);
}

}  // namespace quob::services::findinfiles
