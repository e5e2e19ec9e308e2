// OPEN binds a unit to a file, REWIND sets one back to its start, ENV reads a settings line.
#include "instructions/data/unit_instructions.h"

#include <cctype>
#include <cstring>
#include <string>

#include "datafiles/dedit/dedit.h"
#include "datafiles/format_codes.h"
#include "instructions/data/unit_argument.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/blocks/block_compiler.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/source_stack.h"
#include "runtime/errors/error_report.h"
#include "runtime/units/required_open.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/standard_units.h"
#include "runtime/text/text_source.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"
#include "runtime/units/window_device.h"

namespace quob::datainstr {
namespace {

constexpr std::size_t kValueSize = 512;  // room of a value read from the line
constexpr std::size_t kEnvLineLimit = 255;  // characters of the ENV line that are read

// Options of OPEN.
enum OpenOption { kAPP, kBIN, kWIN, kIMM, kSTA, kWRI, kFOR };

// One settings key of ENV and what its value is read as.
enum class ValueKind { kSwitch, kFile, kInteger, kWord, kEqualsOnly };
struct EnvKey {
  const char key[4];
  ValueKind kind;
  void (*action)(bool on, const char* value);
};

// Graph export keywords of the auto-save format (four letters tried first, then three).
struct GraphFormatWord {
  const char* word;
  std::int32_t code;
};
constexpr GraphFormatWord kGraphFormats[] = {
    {"QGFZ", 214}, {"LPDF", 210}, {"JPEG", 212}, {"QGF", 201}, {"EPS", 203}, {"POR", 203}, {"LAN", 202},
    {"PDF", 209}, {"WMF", 206}, {"PNG", 211}, {"JPG", 212}, {"GIF", 213},
};

// A program run from a project opens its files among the project's items: the unit takes
// the project's location; outside such a run a location left from one is dropped.
void InheritProjectLocation(runtime::UNIT* unit) {
  runtime::UnitFileSpec spec;
  interp::EUnitSource* current = interp::GetSourceStack().Current();
  if (current != nullptr && current->NearestFileSpec(&spec) && spec.kind == runtime::kDeviceProject) {
    unit->location = spec;
  } else if (unit->location.kind == runtime::kDeviceProject) {
    unit->location = runtime::UnitFileSpec{};
  }
}

void BindUnit(const char* unit_name, const char* path, int mode) {
  runtime::UnitTable* table = runtime::GetUnitTable();
  runtime::OpenUnitFile(table, unit_name, path, mode);
  runtime::SetupStandardUnits(table, false);
}

void CopyText(char* out, std::size_t size, const char* text) {
  std::size_t n = std::strlen(text);
  if (n >= size) n = size - 1;
  std::memcpy(out, text, n);
  out[n] = '\0';
}

void GraphFormat(bool, const char* word) {
  for (std::size_t length : {std::size_t{4}, std::size_t{3}})
    for (const GraphFormatWord& g : kGraphFormats)
      if (std::strlen(g.word) == length && std::strncmp(word, g.word, length) == 0 &&
          std::strlen(word) >= length) {
        Environment().graph_save_format = g.code;
        return;
      }
  runtime::ReportError(datafiles::kErrorUnknownFormat, word);
}

// QUO: the file becomes the DEDIT file, and DATA reads from it.
void EditDataFile(bool, const char* path) {
  if (!datafiles::OpenDeditFile(path, false, false)) return;
  runtime::UnitTable* table = runtime::GetUnitTable();
  runtime::AliasUnit(table, "DATA", "DEDIT", true);
  runtime::SetupStandardUnits(table, false);
}

constexpr EnvKey kEnvKeys[] = {
    {"DAT", ValueKind::kFile, [](bool, const char* v) { BindUnit("DATA", v, 0); }},
    {"COP", ValueKind::kFile, [](bool, const char* v) { BindUnit("COPY", v, 3); }},
    {"PLO", ValueKind::kFile, [](bool, const char* v) { BindUnit("PLOT", v, 7); }},
    {"PAT", ValueKind::kFile,
     [](bool, const char* v) { CopyText(runtime::Settings().path, sizeof runtime::Settings().path, v); }},
    {"SHO", ValueKind::kSwitch, [](bool on, const char*) { Environment().show_graphs = on; }},
    {"GSH", ValueKind::kSwitch, [](bool on, const char*) { Environment().show_graphs = on; }},
    {"PRI", ValueKind::kSwitch, [](bool on, const char*) { Environment().print_graphs = on; }},
    {"GPR", ValueKind::kSwitch, [](bool on, const char*) { Environment().print_graphs = on; }},
    {"COL", ValueKind::kInteger,
     [](bool, const char* v) {
       const long n = std::strtol(v, nullptr, 10);
       Environment().output_width = static_cast<std::int16_t>(n < 80 ? 80 : n > 135 ? 135 : n);
     }},
    {"TRA", ValueKind::kSwitch,
     [](bool on, const char*) { runtime::SetErrorMode(on ? runtime::kErrorModeSilent : runtime::kErrorModeNormal); }},
    {"ECH", ValueKind::kSwitch, [](bool on, const char*) { interp::GetInterpreterState().echo = on; }},
    {"GSA", ValueKind::kFile,
     [](bool, const char* v) {
       CopyText(Environment().graph_save_pattern, sizeof Environment().graph_save_pattern, v);
       if (Environment().graph_save_format == 0) Environment().graph_save_format = 201;
     }},
    {"GFO", ValueKind::kWord, &GraphFormat},
    {"PRO", ValueKind::kFile,
     [](bool, const char* v) {
       CopyText(runtime::Settings().proc, sizeof runtime::Settings().proc, v);
       interp::GetInterpreterState().procedure_library_pending = true;
     }},
    {"DEF", ValueKind::kEqualsOnly, [](bool, const char*) { runtime::GetRunState().interactive = true; }},
    {"QUO", ValueKind::kFile, &EditDataFile},
};

bool IsWordChar(int c) { return std::isalnum(c) || c == '%' || c == '@' || c == '_'; }

bool EndsFileName(int c) {
  return c <= ' ' || std::strchr("\"[]|<>+=;,", c) != nullptr;
}

// Reads a value of a kind from the text at position p; the value never overruns its buffer.
std::size_t ReadValue(const std::string& s, std::size_t p, ValueKind kind, std::string& value) {
  value.clear();
  if (kind == ValueKind::kInteger) {
    while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p])) && value.size() < kValueSize - 1)
      value += s[p++];
    if (value.empty()) value.push_back('0');
    return p;
  }
  if (kind == ValueKind::kWord) {
    while (p < s.size() && std::isalnum(static_cast<unsigned char>(s[p]))) {
      if (value.size() < kValueSize - 1) value += static_cast<char>(std::toupper(static_cast<unsigned char>(s[p])));
      ++p;
    }
    return p;
  }
  if (p < s.size() && (s[p] == '\'' || s[p] == '"')) {
    const char quote = s[p++];
    while (p < s.size() && s[p] != quote) {
      if (value.size() < kValueSize - 1) value += s[p];
      ++p;
    }
    return p < s.size() ? p + 1 : p;  // an unclosed quote takes the rest of the line
  }
  while (p < s.size() && !EndsFileName(static_cast<unsigned char>(s[p]))) {
    if (value.size() < kValueSize - 1) value += s[p];
    ++p;
  }
  return p;
}

}  // namespace

EnvironmentSettings& Environment() {
  static EnvironmentSettings settings;
  return settings;
}

void ResetEnvironment() { Environment() = EnvironmentSettings{}; }

void ParseEnvironmentLine(const char* text) {
  const std::string s = text != nullptr ? text : "";
  std::size_t p = 0;
  while (p < s.size()) {
    if (!std::isalnum(static_cast<unsigned char>(s[p]))) {
      ++p;
      continue;
    }
    bool on = true;
    if (p + 1 < s.size() && std::toupper(static_cast<unsigned char>(s[p])) == 'N' &&
        std::toupper(static_cast<unsigned char>(s[p + 1])) == 'O') {
      on = false;
      p += 2;
    }
    char key[4] = {};
    for (int i = 0; i < 3 && p < s.size() && std::isalnum(static_cast<unsigned char>(s[p])); ++i, ++p)
      key[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[p])));
    while (p < s.size() && IsWordChar(static_cast<unsigned char>(s[p]))) ++p;
    const EnvKey* found = nullptr;
    for (const EnvKey& k : kEnvKeys)
      if (std::strcmp(k.key, key) == 0) found = &k;
    if (found == nullptr) continue;
    std::string value;
    if (found->kind != ValueKind::kSwitch) {
      while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
      if (p >= s.size() || s[p] != '=') runtime::ReportError(105);
      ++p;
      if (found->kind != ValueKind::kEqualsOnly) {
        while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
        p = ReadValue(s, p, found->kind, value);
      }
    }
    found->action(on, value.c_str());
  }
}

namespace {

// The rest of the statement's line (at most 255 characters kept); the line end stays unread.
// Run from compiled code, the statement is the text kept in the block.
std::string RestOfLine() {
  runtime::TextSource& source = interp::StatementSource();
  const bool continuation = source.SetContinuation(false);
  std::string text;
  for (int c = source.GetChar(); c != '\n' && c != '\r' && c != runtime::kEndOfInput && c != runtime::kNoInputNow;
       c = source.GetChar()) {
    if (text.size() < kEnvLineLimit) text.push_back(static_cast<char>(c));
  }
  source.UngetChar('\n');
  source.SetContinuation(continuation);
  return text;
}

}  // namespace

void InstrENV() {
  char buffer[17];
  if (const char* text = TextParameter(1, buffer)) return ParseEnvironmentLine(text);
  const std::string line = RestOfLine();
  if (!line.empty()) ParseEnvironmentLine(line.c_str());
}

void InstrOPE() {
  char name_buffer[17];
  char unit_name[17] = {};
  if (const char* n = TextParameter(1, name_buffer)) LabelToName(n, unit_name);
  char path_buffer[17];
  const char* given_path = TextParameter(2, path_buffer);
  const std::string path = given_path != nullptr ? given_path : "";
  runtime::UnitTable* table = runtime::GetUnitTable();
  const bool window = transform::OptionSwitch(kWIN);
  if (unit_name[0] == '\0' ||
      (path.empty() && !window &&
       (runtime::FindUnit(table, unit_name, runtime::kFindWithFile) == nullptr))) {
    runtime::ReportWarning(1853, unit_name);
    if (unit_name[0] == '\0') return;
  }
  const int mode_bits = transform::OptionSwitch(kAPP) ? runtime::kModeAppend
                        : transform::OptionSwitch(kBIN) ? runtime::kModeBinary
                                                        : 0;
  if (window) {
    // Headless builds have no text windows: the unit becomes a fixed write unit titled
    // with the name, and keeps its device.
    runtime::UNIT* unit = runtime::FindUnit(table, unit_name, runtime::kFindOrCreate);
    const int kept = unit->mode & ~(runtime::kModeBinary | runtime::kModeShared);
    unit->Detach(false);
    unit->mode = kept | runtime::kModeFixed | runtime::kModeWrite | runtime::kModeCreate;
    CopyText(unit->file_name, sizeof unit->file_name, path.c_str());
    unit->device->SetMode(unit->mode);
    unit->device->SetName(unit->file_name);
    return;
  }
  runtime::UNIT* unit = runtime::OpenUnitFile(table, unit_name, path.c_str(), mode_bits);
  InheritProjectLocation(unit);
  unit->device->SetMode(unit->mode);
  runtime::SetupStandardUnits(table, false);
  if (!transform::OptionSwitch(kIMM)) return;
  const int code = datafiles::FormatCodeFromKeyword(transform::OptionText(kFOR), datafiles::kFormatFree);
  int open_mode = datafiles::FormatOpensUnitBinary(code) ? runtime::kModeBinary : 0;
  // Written without APPEND, the file is created, or emptied when it exists.
  if (transform::OptionSwitch(kWRI)) {
    open_mode |= runtime::kModeWrite;
    open_mode |= (mode_bits & runtime::kModeAppend) ? runtime::kModeAppend : runtime::kModeCreate;
  }
  runtime::UNIT* target = runtime::ResolveUnitAlias(unit);
  // With a status variable the program decides; without one a file that does not open is
  // an error, which ends a batch run.
  if (std::int64_t* status = static_cast<std::int64_t*>(transform::OptionObject(kSTA))) {
    *status = target->Open(open_mode, code) > 0 && target->device->State() > 0 ? 1 : 0;
    return;
  }
  runtime::OpenUnitOrFail(target, open_mode, code);
}

void InstrREW() {
  char buffer[17];
  const char* text = TextParameter(1, buffer);
  if (text == nullptr) return;
  char name[17];
  LabelToName(text, name);
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), name, runtime::kFindOrError);
  if (unit->mode & runtime::kModeFixed) runtime::ReportError(1805, name, "REWIND");
  unit->Rewind();
}

}  // namespace quob::datainstr
