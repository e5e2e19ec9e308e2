// Running an outside program for the OS instruction, with its output copied to the
// current output unit.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quob::app {

inline constexpr std::size_t kCommandLineLength = 511;  //!< longest command line accepted
inline constexpr std::size_t kOutputLineLength = 511;   //!< longest output line printed as one

//! Starts the command line in the folder (null or empty: the current folder). The line is
//! split into words (SplitCommandWords) and the program is started directly, without a
//! shell. Without capture it answers at once and the program runs on by itself, its
//! standard streams on /dev/null. With capture it waits for the program to end and prints
//! what it wrote to standard output and standard error to the current output unit, line
//! by line; a stop request of the calling thread ends the program and raises error 1.
//! False (with errno set) when the pipe or the process cannot be made, or the line is
//! empty or longer than kCommandLineLength characters.
bool RunExternalCommand(const char* command_line, const char* folder, bool capture);

//! Starts the program words[0] with the other words as its arguments, as RunExternalCommand
//! does once it has split its line. False (errno set) when there are no words or the pipe
//! or the process cannot be made.
bool RunCommandWords(std::vector<std::string> words, const char* folder, bool capture);

//! Words of a command line: blanks and tabs separate words outside quotes; a pair of
//! double or single quotes groups text into a word and is removed.
std::vector<std::string> SplitCommandWords(std::string_view text);

//! Words of a text value put into a command line (&name): blanks and tabs separate them,
//! and quote marks are characters of the words, so that a value cannot regroup the words.
std::vector<std::string> SplitValueWords(std::string_view text);

//! Lines of captured output: the first line-end character met (CR or LF) ends every line,
//! one of the other kind is dropped; a line reaching kOutputLineLength characters is cut
//! into pieces; a last line without a line end is kept.
std::vector<std::string> SplitOutputLines(std::string_view bytes);

}  // namespace quob::app
