// Stand-in for the interpreter's batch entry until the run loop exists: every line of
// INPUT that is not blank and not a comment is reported as an unknown instruction.
#include <cctype>
#include <string>

#include "interpreter/interpreter_entry.h"
#include "runtime/error_report.h"
#include "runtime/formatter.h"
#include "runtime/standard_units.h"
#include "runtime/unit_output.h"

namespace quob::interp {

namespace {

constexpr int kUnknownInstruction = 301;

// Reads one line of the unit (without its line end); false at the end of input.
bool ReadUnitLine(runtime::UNIT* unit, std::string& line) {
  line.clear();
  bool at_line_start = true;
  for (;;) {
    const int c = unit->device->GetChar(at_line_start);
    if (c < 0) return !line.empty();
    if (c == '\n') return true;
    line.push_back(static_cast<char>(c));
    at_line_start = false;
  }
}

// The first word of a line, or empty for a blank line or a comment ("*" first).
std::string FirstWord(const std::string& line) {
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line[start] == '*') return {};
  std::size_t end = line.find_first_of(" \t(;", start);
  return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

int RunInterpreterOnInput() {
  runtime::UNIT* input =
      runtime::ResolveUnitAlias(runtime::FindUnit(runtime::GetUnitTable(), "INPUT", runtime::kFindOrCreate));
  std::string line;
  try {
    while (ReadUnitLine(input, line)) {
      std::string word = FirstWord(line);
      if (word.empty()) continue;
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      runtime::ReportError(kUnknownInstruction, word.c_str());
    }
  } catch (int) {
    runtime::FlushOutputLine();
    return 1;  // in a batch run the first error ends the run
  }
  runtime::FlushOutputLine();
  return 0;
}

}  // namespace quob::interp
