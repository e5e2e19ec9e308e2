// The setting keyword tables, their variables and the integer and text operations.
#include "runtime/settings/settings_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "runtime/text/formatter.h"

namespace quob::runtime {

namespace {

// Ties setting keywords to the members of one process-wide struct, so that stored text can be read
// into them and written back without code for each setting. A row holds the address of its member,
// which stays valid because a reset assigns over the same object. Callers take a row from a table
// or by keyword, then pass its variable and length limit to its parse operation, or its variable
// and a text buffer to its format operation.
StartupSettings g_settings;

// N is deduced from the array, so the limit follows the declared size: char batch[13] gives 12,
// which leaves one byte for the terminator.
template <std::size_t N>
constexpr SettingRow TextRow(const char* keyword, char (&variable)[N]) {
  return {keyword, variable, ParseTextSetting, FormatTextSetting, N - 1};
}
constexpr SettingRow IntRow(const char* keyword, int& variable) {
  return {keyword, &variable, ParseIntSetting, FormatIntSetting, 0};
}

StartupSettings& s = g_settings;

const SettingRow kSettingsTable[] = {
    IntRow("ACCESSIBLE", s.accessible),     TextRow("BATCH", s.batch),
    IntRow("BUFFEROUT", s.buffer_out),      TextRow("PLIV", s.pliv),
    TextRow("CITIBASE", s.citibase),        IntRow("COLORIZEIN", s.colorize_in),
    IntRow("COLORIZEOUT", s.colorize_out),  TextRow("CRSP", s.crsp),
    IntRow("COMMENTWIDTH", s.comment_width), IntRow("DISPLAYSIZE", s.display_size),
    TextRow("EDITFACE", s.edit_face),       IntRow("EDITSIZE", s.edit_size),
    TextRow("FRED", s.fred),                TextRow("HAVER", s.haver),
    IntRow("INDENT", s.indent),             IntRow("LEXER", s.lexer),
    IntRow("LIGHTMODE", s.light_mode),      IntRow("LINENUMBERS", s.line_numbers),
    IntRow("LINENUMBERSOUT", s.line_numbers_out), IntRow("NEWWIND", s.new_wind),
    IntRow("NEWOUTPUT", s.new_output),      IntRow("ONEGRAPH", s.one_graph),
    TextRow("PATH", s.path),                TextRow("PROC", s.proc),
    IntRow("QGFFORMAT", s.qgf_format),      TextRow("SEARCH", s.search),
    IntRow("SERIES", s.series),
};

const SettingRow kSettingsTable2[] = {
    IntRow("DATAFORMAT", s.data_format),          IntRow("EXPORTFORMAT", s.export_format),
    IntRow("GRAPHFORMAT", s.graph_format),        TextRow("FAMEDBLOCAL", s.fame_db_local),
    TextRow("FAMESERVER", s.fame_server),         TextRow("FAMEDBSERVER", s.fame_db_server),
    TextRow("OECDDIRECTORY", s.oecd_directory),   TextRow("FREDSERVICE", s.fred_service),
    TextRow("OECDSERVICE", s.oecd_service),       TextRow("MAKERSERVER", s.maker_server),
    TextRow("WEBCAFILE", s.web_ca_file),          IntRow("PROJECTLIMIT", s.project_limit),
};

// Points at the same variable as the SEARCH row of the main table, so a parse through either row
// is seen through both.
const SettingRow kSearchSettingTable[] = {TextRow("SEARCH", s.search)};

}  // namespace

StartupSettings& Settings() { return g_settings; }

void ResetSettings() { g_settings = StartupSettings{}; }

void ApplyProgramStartSettings() {
  // The copies are unchecked and rely on the literals fitting: "Courier New" takes 12 of the 65
  // bytes of edit_face, "out" 4 of the 13 of batch.
  std::strcpy(g_settings.edit_face, "Courier New");
  g_settings.edit_size = 10;
  std::strcpy(g_settings.batch, "out");
}

std::span<const SettingRow> SettingsTable() { return kSettingsTable; }
std::span<const SettingRow> SettingsTable2() { return kSettingsTable2; }
std::span<const SettingRow> SearchSettingTable() { return kSearchSettingTable; }

// The match is exact, case included. The result points into a static table, so it may be kept.
const SettingRow* FindSettingRow(const char* keyword) {
  for (auto table : {SettingsTable(), SettingsTable2()}) {
    for (const SettingRow& row : table) {
      if (std::strcmp(row.keyword, keyword) == 0) return &row;
    }
  }
  return nullptr;
}

bool ParseIntSetting(const char* text, void* variable, std::size_t) {
  int value;
  // Only a leading number is needed: "14pt" gives 14, while "large" converts nothing and leaves
  // the variable untouched.
  if (std::sscanf(text, "%d", &value) != 1) return false;
  *static_cast<int*>(variable) = value;
  return true;
}

bool ParseTextSetting(const char* text, void* variable, std::size_t max_length) {
  // Empty text is refused, so an empty stored value keeps the current text instead of clearing it.
  if (text[0] == 0) return false;
  auto* target = static_cast<char*>(variable);
  // The cut keeps the terminator inside the array: for BATCH a text of 21 characters is cut to 12
  // and the zero goes to index 12, the last byte.
  const std::size_t n = std::min(std::strlen(text), max_length);
  std::memcpy(target, text, n);
  target[n] = 0;
  return n > 0;
}

bool FormatIntSetting(char* buffer, std::size_t size, const void* variable) {
  FormatString(buffer, size, "%d", *static_cast<const int*>(variable));
  return false;
}

bool FormatTextSetting(char* buffer, std::size_t size, const void* variable) {
  FormatString(buffer, size, "%s", static_cast<const char*>(variable));
  return false;
}

}  // namespace quob::runtime
