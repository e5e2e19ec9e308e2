// Reading the main program's command line.
#include "app/command_line.h"

#include <cctype>

#include "framework/command_tokens.h"

namespace quob::app {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The name part of a definition (before "=") is a name: a letter, "_" or "%", then
// letters, digits, "$", "%" and "_", blanks only after it.
bool IsDefinitionName(std::string_view text) {
  std::string_view part = text.substr(0, text.find('='));
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
  if (part.empty()) return false;
  const auto first = static_cast<unsigned char>(part[0]);
  if (!std::isalpha(first) && first != '_' && first != '%') return false;
  for (char c : part)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '$' && c != '%' && c != '_') return false;
  return true;
}

void Refuse(CommandLine& line, const char* why, std::string_view text) {
  if (line.fault.empty()) line.fault = std::string(why) + " -" + std::string(text);
}

void TakeSwitch(std::string_view text, CommandLine& line) {
  if (EqualsNoCase(text, "RUN")) {
    line.batch = true;
    return;
  }
  if (EqualsNoCase(text, "HELP") || EqualsNoCase(text, "H") || text == "?") {
    line.help = true;
    return;
  }
  const std::size_t equals = text.find('=');
  if (equals != std::string_view::npos && EqualsNoCase(text.substr(0, equals), "PROC")) {
    if (!line.proc_given) line.proc = RemoveQuotes(text.substr(equals + 1));
    line.proc_given = true;
    return;
  }
  if (!text.empty() && (text[0] == 'D' || text[0] == 'd')) {
    if (IsDefinitionName(text.substr(1))) line.definitions.emplace_back(text.substr(1));
    else Refuse(line, "a definition needs a name:", text);
    return;
  }
  Refuse(line, "unknown switch", text);
}

}  // namespace

std::string RemoveQuotes(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '"' && c != '\'') out.push_back(c);
  return out;
}

CommandLine ParseCommandLine(std::span<const char* const> arguments) {
  CommandLine line;
  for (const framework::CommandToken& token : framework::SplitCommandLine(arguments)) {
    if (token.kind == framework::TokenKind::kSwitch)
      TakeSwitch(token.text, line);
    else
      line.files.push_back(token.text);
  }
  // Without "-run" the desktop starts, with or without files to open.
  if (line.batch && line.files.empty() && !line.help && line.fault.empty()) line.fault = "no program file given";
  return line;
}

const char* CommandLineUsage() {
  return "Usage: quob [switches] [program files]\n"
         "  -run            run the program files unattended; each writes NAME.out beside it\n"
         "  -proc=FILE      run FILE as the procedure library before the first program\n"
         "  -dNAME          define the INTEGER constant NAME as 1\n"
         "  -dNAME=VALUE    define NAME as an INTEGER, REAL or STRING constant\n"
         "  -help           print this text\n"
         "Switches match without case; every other word is a file name (a file name that\n"
         "begins with \"-\" is written with its folder, as ./-name.qpf).\n";
}

}  // namespace quob::app
