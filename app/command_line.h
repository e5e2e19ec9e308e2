// The main program's command line: switches begin with "-" and match without case; every
// other token is a file name and keeps its case.
#pragma once
#include <span>
#include <string>
#include <vector>

namespace quob::app {

//! What the command line asks for.
struct CommandLine {
  bool batch = false;                    //!< "-run": run the files as programs unattended; else the desktop
  bool help = false;                     //!< "-help": print the usage and do nothing else
  bool proc_given = false;               //!< a "-proc=FILE" switch was seen
  std::string proc;                      //!< its file, quotes removed
  std::vector<std::string> definitions;  //!< "-dNAME=VALUE" switches, the text after the d
  std::vector<std::string> files;        //!< the file names, in order
  std::string fault;                     //!< why the line cannot be run; empty when it can
};

//! Splits the arguments after the program name: "-run" (any case) selects a batch start;
//! the first "-proc=FILE" names the procedure library; every switch whose first letter is
//! D keeps a definition. A switch that is none of these (a file name beginning with "-"
//! among them), a definition without a well-formed name, and "-run" without program files
//! leave the fault set.
CommandLine ParseCommandLine(std::span<const char* const> arguments);

//! The usage text that "-help" prints.
const char* CommandLineUsage();

//! The text with every single and double quote character removed.
std::string RemoveQuotes(std::string_view text);

}  // namespace quob::app
