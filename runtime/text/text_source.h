// Character sources of program text: a push-back stack, "$" line continuation, a held
// line end, comments between statements and the token readers of the language.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "runtime/memory/object_memory.h"

namespace quob::runtime {

// Character codes: bytes 0x00-0x7F and 0xFD-0xFF arrive as themselves, bytes 0x80-0xFC as
// signed characters (so 0xA0 arrives as -96); below are the special codes.
inline constexpr int kEndOfInput = -1;         //!< end of input; sets the end flag
inline constexpr int kStartMarker = -2;        //!< start of a new or reset source; a blank
inline constexpr int kNoInputNow = -3;         //!< no further input at present
inline constexpr int kNonBreakingSpace = -96;  //!< the byte 0xA0
inline constexpr int kLetterOrDigit = 0xFFFF;  //!< PeekAfterBlanks: a letter or digit follows
//! Codes the push-back stack holds (the start marker included).
inline constexpr std::size_t kPushBackCapacity = 500;

//! The character code a byte of text arrives as: bytes 0x80-0xFC as signed characters,
//! 0xFD-0xFF as themselves so that they never read as one of the special codes.
inline int CharCodeOf(unsigned char byte) {
  return byte >= 0x80 && byte < 0xFD ? static_cast<int>(byte) - 256 : byte;
}

//! Abstract character source with the readers of the language.
class TextSource : public virtual EObject {
 public:
  TextSource();
  ~TextSource() override = default;

  //! Empties the stack down to the start marker; clears the end and continuation flags.
  virtual void Reset();
  //! Next raw character code.
  virtual int ReadChar() = 0;
  //! True when the character ends a statement.
  virtual bool EndsStatement(int c);
  //! Maps the character that stops a skip before it is pushed back.
  virtual int Translate(int c);
  //! End of input.
  virtual bool AtEnd();

  // Reading and pushing back.
  int GetChar();  //!< next code (continuation, held line end, upper case)
  //! Pushes back a code as GetChar gives it; no line feed onto a line feed. More than
  //! kPushBackCapacity pending codes is an internal fault (ProgramBug).
  void UngetChar(int c);
  int PeekChar();                                      //!< next code, left unread
  void PushString(const char* text);                   //!< pushes a text back, read in its order
  bool SetUpperCase(bool flag);                        //!< returns the previous value
  bool SetContinuation(bool flag);                     //!< returns the previous value
  bool SetLineEndHold(bool flag);                      //!< returns the previous value
  bool UpperCase() const { return upper_case_; }       //!< characters are upper-cased
  bool Continuation() const { return continuation_; }  //!< '$' joins the next line
  bool LineEndHold() const { return line_end_hold_; }  //!< a line feed stays until passed
  bool EndFlag() const { return end_flag_; }           //!< -1 has been read

  // Skipping.
  int PeekNonBlank();          //!< skips blank, tab, 0xA0, -2; -1 and -3 are not pushed back
  int PeekNonSeparator();      //!< skips tab, line feed, CR, blank, ';', 0xA0
  int PeekAfterBlanks();       //!< with continuation; kLetterOrDigit for a letter or digit
  int SkipName();              //!< skips letters, digits, '%', '@', '_'
  int SkipLine(bool logical);  //!< to the end of the (logical) line; the stop is consumed
  void SkipStatement();        //!< to ';' or the line end, left unread
  int NextStatement();         //!< first character of the next statement, left unread

  // Token readers.
  bool ReadName(char* buffer);         //!< identifier into 17 bytes, upper-cased
  bool ReadWord16(char* buffer);       //!< word into 17 bytes, upper-cased
  void PeekWord(char* buffer, int n);  //!< up to n letters/digits (n + 1 bytes), nothing consumed
  void ReadKeyword3(char* buffer);     //!< first three letters (4 bytes); the word is consumed
  //! A number: 1 integer, 2 real, 0 nothing read (mode 2 only); error 114 otherwise.
  //! Modes: 0 expressions (look-ahead after a point), 1 compiled code, 2 silent. The
  //! integer is the language's 32-bit one: a larger number reads as a real.
  int ReadNumber(int mode, double* real, long* integer);
  bool ReadField(char* buffer);        //!< field into 256 bytes; always true
  bool ReadLine(char* buffer, int n);  //!< rest of the line (n + 1 bytes); true when a 0 stopped it

 protected:
  //! Code that lies below the pushed-back codes without a raw read (a text in memory),
  //! or kNoPending.
  virtual int PeekPending() { return kNoPending; }
  //! Takes the code PeekPending shows.
  virtual int TakePending() { return kNoPending; }
  static constexpr int kNoPending = -0x10000;  //!< no code is pending
  //! Leaves the push-back stack empty (a source whose start marker lies below its text).
  void DropStack() { depth_ = 0; }
  //! Codes have been pushed back (the next GetChar takes one of them).
  bool HasPushedBack() const { return depth_ > 0; }

 private:
  int Pop();
  int Top();
  void Push(int c);
  void ClearStack() { depth_ = 0; }
  int SkipBlockComment();
  //! Skips the codes skip accepts; the stop is pushed back translated (see the source).
  int PeekPast(bool (*skip)(int), bool stop_at_input_end);

  std::int16_t stack_[kPushBackCapacity];
  std::size_t depth_ = 0;
  bool end_flag_ = false;
  bool line_end_hold_ = false;
  bool upper_case_ = false;
  bool continuation_ = false;
};

//! A source over an open C stream, which it closes when destroyed.
class FileSource : public TextSource, public ETempObject {
 public:
  explicit FileSource(std::FILE* stream);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  int ReadChar() override;  //!< next byte (CR LF as one line feed), -1 at the end
  bool AtEnd() override;    //!< end of the stream

 private:
  std::FILE* stream_;
};

//! A source over a text in memory (copied at creation): its characters, with runs of
//! line feeds collapsed, then the start marker, then line feeds without end.
class StringSource : public TextSource, public ETempObject {
 public:
  explicit StringSource(const char* text);
  StringSource(const StringSource&) = delete;
  StringSource& operator=(const StringSource&) = delete;

  void Reset() override;    //!< also drops the text not yet read
  int ReadChar() override;  //!< always a line feed

 protected:
  int PeekPending() override;
  int TakePending() override;

 private:
  const char* text_ = nullptr;  // copy of the text in the object's temporary level
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  bool marker_pending_ = true;
};

}  // namespace quob::runtime
