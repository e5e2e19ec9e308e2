// The token source of the text data readers: fields of a line under three delimiter rules,
// quoted fields kept together, every token left in the shared text buffer.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>

#include "runtime/text_source.h"
#include "runtime/unit_source.h"

namespace quob::datafiles {

//! A character source that cuts lines into fields.
class TextDataSource : public runtime::TextSource {
 public:
  //! A tab outside quotes always ends a field; blanks before a field are kept.
  virtual bool TabDelimited() { return false; }
  //! A comma outside quotes ends a field.
  virtual bool CommaSeparates() { return true; }
  //! A blank (and outside tab-delimited mode a tab) outside quotes ends a field.
  virtual bool BlankSeparates() { return true; }

  //! One field of the current line into the shared text; true when a field was read.
  bool ReadToken(bool continuation);
  //! Skips empty fields and line ends to the next token; false at the end of input.
  bool NextToken(bool continuation);
  //! The number of fields up to the end of the line, which stays unread.
  int CountLineTokens();
  //! The rest of the line (at most 255 characters) into the shared text; moves to the next line.
  bool ReadRestOfLine();
  //! The source answered "no input now" during the last field or skip.
  bool Interrupted() const { return interrupted_; }
  //! The last field was longer than the shared text: its first 255 characters were kept and
  //! the rest passed over (warning 4140).
  bool LastFieldCut() const { return last_field_cut_; }
  //! Long cells are warned about again (at most 49 times in one read).
  void ResetCutWarnings() { cut_warnings_ = 0; }
  //! The number of the line being read, for messages (0 when unknown).
  virtual std::int64_t LineNumber() { return 0; }

 private:
  //! The field reader; tells whether a separator (or, tab-delimited, a tab) ended the field.
  bool ReadField(bool& ended_by_separator);
  //! After a field ended by a blank: skips blanks and one following comma.
  void SkipToNextField();
  bool interrupted_ = false;     //!< the source answered "no input now"
  bool last_field_cut_ = false;  //!< the last field ran over the shared text
  int cut_warnings_ = 0;         //!< long cells warned about since the last rewind
};

//! A token source over an I/O unit, with its delimiter rules held as flags.
class TextDataUnitSource : public TextDataSource, public runtime::ETempObject {
 public:
  TextDataUnitSource() = default;
  TextDataUnitSource(const TextDataUnitSource&) = delete;
  TextDataUnitSource& operator=(const TextDataUnitSource&) = delete;

  //! The unit the characters come from.
  void SetUnit(runtime::UNIT* unit);
  runtime::UNIT* Unit() const { return unit_; }
  //! Rewinds the unit, resets its line counters and the push-back state.
  void Rewind();
  //! The unit's next character (line ends folded), -1 at the end or without a unit.
  int ReadChar() override;
  std::int64_t LineNumber() override;

  bool TabDelimited() override { return tab_delimited; }
  bool CommaSeparates() override { return comma_separates; }
  bool BlankSeparates() override { return blank_separates; }

  bool comma_separates = true;
  bool tab_delimited = false;
  bool blank_separates = true;

 private:
  //! ReadChar from the stream of a file unit read from its start: the characters, line
  //! counts and end state the unit source gives, without its per-character device calls.
  int ReadStreamChar();

  runtime::UNIT* unit_ = nullptr;
  std::optional<runtime::UnitSource> unit_source_;
  runtime::UNIT* stream_unit_ = nullptr;  //!< the resolved unit whose stream is read directly
  std::FILE* stream_ = nullptr;           //!< its stream; null: characters come through unit_source_
};

}  // namespace quob::datafiles
