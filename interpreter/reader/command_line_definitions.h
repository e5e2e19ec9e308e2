// Global constants defined on the command line ("-dNAME=VALUE"), declared again after
// every reset of the interpreter.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quob::interp {

inline constexpr std::size_t kDefinitionSize = 256;  //!< one definition text with its terminator

//! The definitions list: one text per switch, the switch text after its leading D.
const std::vector<std::string>& CommandLineDefinitions();
//! Appends a definition text (cut to 255 characters).
void AddCommandLineDefinition(std::string_view text);
//! Empties the definitions list (tests).
void ClearCommandLineDefinitions();

//! Declares one global constant per definition, in order: a name alone is the INTEGER 1,
//! a value that reads wholly as a number an INTEGER or REAL, any other value a STRING
//! without its quote characters. Definitions with a malformed name are skipped silently.
void ApplyCommandLineDefinitions();
//! Declares the constant of one definition text; false when it defines nothing.
bool ApplyCommandLineDefinition(std::string_view text);

}  // namespace quob::interp
