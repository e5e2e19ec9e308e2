// A zip archive of one entry holding a JSON document: graph files and report files.
#pragma once
#include <json/value.h>

#include <string_view>

namespace quob::graphics {

//! Graph and report documents nest a few levels; a deeper text from outside is refused
//! before the parser's recursion can exhaust the stack.
inline constexpr int kJsonNestingLimit = 64;
//! Parses a JSON text under that limit; false when it is not valid JSON.
bool ParseJsonDocument(const char* begin, const char* end, Json::Value& document);

class JSONZip {
 public:
  virtual ~JSONZip() = default;
  //! The text the document's "filetype" member must hold.
  virtual const char* FileType() const = 0;
  //! The name of the one entry.
  virtual const char* EntryName() const { return "Json"; }

  //! Writes the document as the archive's one entry (deflated, dated now) into a new file
  //! that then replaces the file at path; false, the old file untouched, when the new file
  //! cannot be made or any write or the close of the archive fails.
  bool Write(const char* path, const Json::Value& document) const;
  //! The same with the text of the document's member (a name of letters, null in the
  //! document) taken from the JSON text given, which is written as it is.
  bool Write(const char* path, const Json::Value& document, const char* member, std::string_view text) const;
  //! 1 read; 0 the file cannot be opened; -1 not a zip archive; -2 no entry of that exact
  //! name, or its contents cannot be read in full or are not valid JSON.
  int Read(const char* path, Json::Value& document) const;
};

//! Zipped JSON graph files.
class JSONGraphFile : public JSONZip {
 public:
  const char* FileType() const override { return "QUOBQGFZ"; }
};

}  // namespace quob::graphics
