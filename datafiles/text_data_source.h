// The token source of the text data readers: fields of a line under three delimiter rules,
// quoted fields kept together, every token left in the shared text buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "runtime/units/file_device.h"
#include "runtime/text/text_source.h"
#include "runtime/units/unit_source.h"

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
  //! Warning 4140 for a field of the line cut short (counted against the 49).
  void WarnCutField(std::int64_t line);
  //! The number of the line being read, for messages (0 when unknown).
  virtual std::int64_t LineNumber() { return 0; }

 protected:
  //! The characters that ReadChar would give next as plain bytes, when the source holds
  //! them in memory: no line end among those it counts, nothing pushed back. Fields are cut
  //! there without a call per character. False when there are none at hand.
  virtual bool PlainBytes(const char*& begin, const char*& end) { (void)begin; (void)end; return false; }
  //! Takes n bytes of those PlainBytes showed, as n ReadChar calls would.
  virtual void ConsumePlain(std::size_t n) { (void)n; }

 private:
  //! The field's characters while they lie in memory as plain bytes; false when the field
  //! must go on character by character (n and quote move on, a stop is left in stop).
  bool ReadPlainField(std::size_t& n, int& quote, int& stop, bool& cut, bool tab_mode);
  //! PeekNonBlank, without reading when the next byte in memory is no blank.
  void PeekFieldStart();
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
  ~TextDataUnitSource() override;
  TextDataUnitSource(const TextDataUnitSource&) = delete;
  TextDataUnitSource& operator=(const TextDataUnitSource&) = delete;

  //! The unit the characters come from.
  void SetUnit(runtime::UNIT* unit);
  runtime::UNIT* Unit() const { return unit_; }
  //! Rewinds the unit, resets its line counters and the push-back state.
  void Rewind();
  //! The unit is read on from where it stands (the lines that follow an instruction in the
  //! program being read): Rewind then resets the source's own state only.
  void SetReadOn(bool read_on) { read_on_ = read_on; }
  //! The unit's next character (line ends folded), -1 at the end or without a unit.
  int ReadChar() override;
  std::int64_t LineNumber() override;

  bool TabDelimited() override { return tab_delimited; }
  bool CommaSeparates() override { return comma_separates; }
  bool BlankSeparates() override { return blank_separates; }

  bool comma_separates = true;
  bool tab_delimited = false;
  bool blank_separates = true;

  //! The size of the blocks a file is read in (tests set small ones; at least 1).
  static void SetBlockSize(std::size_t bytes);
  static std::size_t BlockSize();

  // Reading the stream's bytes as they are, for a reader that cuts whole files itself.
  //! The source reads a file's stream and nothing has been read since Rewind.
  bool AtStreamStart() const { return stream_ != nullptr && untouched_; }
  //! The stream's position of the next byte.
  std::int64_t StreamPosition() const { return block_offset_ + static_cast<std::int64_t>(block_pos_); }
  //! The size of the stream's file (0 when unknown).
  std::int64_t StreamSize() const;
  //! The stream can be set back to a position (a file, not a pipe).
  bool StreamSeekable() const { return stream_ != nullptr && seekable_; }
  //! Up to size bytes of the stream into bytes; fewer only at its end.
  std::size_t ReadRaw(char* bytes, std::size_t size);
  //! After ReadRaw gave the whole stream, in which line_ends line ends were passed, the last
  //! one ending just before last_line_end (-1: none): the unit and the source are left at
  //! the end as reading character by character leaves them.
  void EndRawRead(std::int64_t line_ends, std::int64_t last_line_end);
  //! After ReadRaw read past the line a reader stops on: line_ends line ends were passed up to
  //! the end of that line, the last one ending just before last_line_end (-1: none), and the
  //! next line starts at next (-1: that line was the stream's last, without line end). The
  //! unit, the stream and the source are left as reading character by character to the
  //! line's end and passing it leaves them, so that whoever reads on finds the next line.
  void StopRawRead(std::int64_t line_ends, std::int64_t last_line_end, std::int64_t next);

 protected:
  bool PlainBytes(const char*& begin, const char*& end) override;
  void ConsumePlain(std::size_t n) override;

 private:
  //! ReadChar from the stream of a file unit read from its start: the characters, line
  //! counts and end state the unit source gives, without its per-character device calls.
  //! The stream is read a block at a time.
  int ReadStreamChar();
  //! The next byte of the stream (EOF at its end), the next block read when needed.
  int NextByte();
  //! The next bytes of the stream into the block; false at its end. A pipe's are added to
  //! those of the block while it has room.
  bool FillBlock();
  //! Gives up the stream: one the device still holds is set back to the position of the
  //! next byte, so that whoever reads it next finds what the block read ahead. A stream that
  //! cannot be set back (a pipe) is given the bytes back instead; to_start gives back all
  //! that were read since the last Rewind, while the block still holds them.
  void ReleaseStream(bool to_start = false);

  runtime::UNIT* unit_ = nullptr;
  std::optional<runtime::UnitSource> unit_source_;
  runtime::UNIT* stream_unit_ = nullptr;  //!< the resolved unit whose stream is read directly
  std::FILE* stream_ = nullptr;           //!< its stream; null: characters come through unit_source_
  runtime::FILEDEVICE* file_ = nullptr;   //!< the device that holds the stream
  bool seekable_ = true;                  //!< the stream can be set back (not a pipe)
  bool held_from_start_ = false;          //!< a pipe: the block holds every byte since Rewind
  std::vector<char> block_;               //!< bytes of the stream read ahead
  std::size_t block_pos_ = 0, block_end_ = 0;
  std::int64_t block_offset_ = 0;         //!< the stream's position of block_[0]
  bool stream_ended_ = false;             //!< a read came short: the stream is at its end
  bool untouched_ = false;                //!< nothing read from the stream since Rewind
  bool read_on_ = false;                  //!< the unit is never rewound
};

}  // namespace quob::datafiles
