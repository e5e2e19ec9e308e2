// Setting keyword tables: each row ties a keyword to its variable and its parse and format operations.
#pragma once
#include <cstddef>
#include <span>

namespace quob::runtime {

//! Size of the text a format operation writes into: room for the longest text setting.
inline constexpr std::size_t kSettingTextSize = 512;

//! Turns stored text into the variable (at most max_length characters); true when taken.
using ParseSettingFunction = bool (*)(const char* text, void* variable, std::size_t max_length);
//! Turns the variable into stored text (a buffer of kSettingTextSize or more).
using FormatSettingFunction = bool (*)(char* buffer, std::size_t size, const void* variable);

//! One setting keyword.
struct SettingRow {
  const char* keyword;  //!< also the name of its stored value
  void* variable;
  ParseSettingFunction parse;
  FormatSettingFunction format;
  std::size_t max_length;  //!< the text variable's capacity less its terminator; 0 for integers
};

//! The variables that hold the settings, with their start values.
struct StartupSettings {
  int accessible = 1;
  char batch[13] = "";
  int buffer_out = 1;
  char pliv[512] = "";
  char citibase[512] = "";
  int colorize_in = 0;
  int colorize_out = 0;
  char crsp[512] = "";
  int comment_width = 80;
  int display_size = 11;
  char edit_face[65] = "";
  int edit_size = 12;
  char fred[256] = "";  //!< key of the FRED web service; none is built in
  char haver[512] = "";
  int indent = 3;
  int lexer = 1;
  int light_mode = 0;
  int line_numbers = 1;
  int line_numbers_out = 1;
  int new_wind = 1;
  int new_output = 0;
  int one_graph = 0;
  char path[512] = "";
  char proc[256] = "";
  int qgf_format = 214;
  char search[512] = "";
  int series = 0;
  int data_format = 2;
  int export_format = 122;
  int graph_format = 214;  //!< starts as QGFFORMAT's start value
  char fame_db_local[512] = "";
  char fame_server[512] = "";
  char fame_db_server[512] = "";
  char oecd_directory[512] = "";
  char fred_service[512] = "https://api.stlouisfed.org";  //!< base address of the FRED service
  char oecd_service[512] = "https://sdmx.oecd.org";       //!< base address of the OECD data service
  char maker_server[512] = "";  //!< the maker's web server; no default
  char web_ca_file[512] = "";   //!< CA file of the web requests; empty: the system store
  int project_limit = 1024;     //!< megabytes one entry of a project file may hold
};

//! The process-wide settings.
StartupSettings& Settings();
//! Restores every setting to its start value.
void ResetSettings();
//! The program start-up's own values, set before the stored settings are read.
void ApplyProgramStartSettings();

//! The main keyword table.
std::span<const SettingRow> SettingsTable();
//! The second keyword table (data formats, FAME and OECD locations).
std::span<const SettingRow> SettingsTable2();
//! The one row SEARCH, stored as a list of folders.
std::span<const SettingRow> SearchSettingTable();
//! The row of either main table with the keyword, or null.
const SettingRow* FindSettingRow(const char* keyword);

bool ParseIntSetting(const char* text, void* variable, std::size_t max_length);
bool ParseTextSetting(const char* text, void* variable, std::size_t max_length);
bool FormatIntSetting(char* buffer, std::size_t size, const void* variable);
bool FormatTextSetting(char* buffer, std::size_t size, const void* variable);

}  // namespace quob::runtime
