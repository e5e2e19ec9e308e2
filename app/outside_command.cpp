// Outside programs for the OS instruction: the command line split into words, the
// program started directly, its output printed line by line.
#include "app/outside_command.h"

#include <cerrno>

#include "platform/child_process.h"
#include "runtime/application_hooks.h"
#include "runtime/text/formatter.h"

namespace quob::app {

namespace {

void Tick() { runtime::PumpMessages(0); }  // raises error 1 on a stop request

bool RunCaptured(std::vector<std::string>& words, const char* folder) {
  std::string collected;
  const int failure = platform::RunAndCollect(words, folder, collected, &Tick);
  if (failure != 0) {
    errno = failure;
    return false;
  }
  for (const std::string& line : SplitOutputLines(collected)) runtime::FormatOutput("%s\n", line.c_str());
  return true;
}

bool RunDetached(std::vector<std::string>& words, const char* folder) {
  const int failure = platform::StartDetached(words, folder);
  if (failure != 0) {
    errno = failure;
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> SplitCommandWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  char quote = 0;
  for (char c : text) {
    if (quote != 0) {
      if (c == quote) quote = 0;
      else word.push_back(c);
    } else if (c == ' ' || c == '\t') {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      in_word = true;
      if (c == '"' || c == '\'') quote = c;
      else word.push_back(c);
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

std::vector<std::string> SplitValueWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c != ' ' && c != '\t') {
      word.push_back(c);
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::vector<std::string> SplitOutputLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  char terminator = 0;
  bool just_cut = false;  // the line was cut at its length: its line end adds no empty line
  for (char c : bytes) {
    if (c == '\r' || c == '\n') {
      if (terminator == 0) terminator = c;
      if (c != terminator) continue;
      if (!(just_cut && line.empty())) lines.push_back(line);
      line.clear();
      just_cut = false;
      continue;
    }
    line.push_back(c);
    just_cut = false;
    if (line.size() == kOutputLineLength) {
      lines.push_back(line);
      line.clear();
      just_cut = true;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

bool RunExternalCommand(const char* command_line, const char* folder, bool capture) {
  const std::string_view text = command_line != nullptr ? command_line : "";
  if (text.size() > kCommandLineLength) {
    errno = E2BIG;
    return false;
  }
  return RunCommandWords(SplitCommandWords(text), folder, capture);
}

bool RunCommandWords(std::vector<std::string> words, const char* folder, bool capture) {
  if (words.empty()) {
    errno = ENOENT;
    return false;
  }
  return capture ? RunCaptured(words, folder) : RunDetached(words, folder);
}

}  // namespace quob::app
