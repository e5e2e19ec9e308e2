/*
 * Carries preference values between the running settings and a plain value struct that can be
 * edited without touching the program. PreferencesFromSettings fills the struct; ApplyPreferences
 * writes it back, running ValidatePreferences before its first store so that a refused value
 * leaves the settings as they were. Search folders travel as one block of text, which
 * DirectoriesAsText builds and DirectoriesFromText splits. A fault holds a message number and its
 * arguments, and PreferenceFaultText turns it into words.
 */
#include "app/preferences/preferences_model.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/preferences/search_list.h"
#include "runtime/errors/error_report.h"
#include "runtime/settings/settings_table.h"
#include "runtime/text/formatter.h"

namespace quob::app {

namespace {

constexpr int kBinaryGraphFormat = 201;
constexpr int kZippedGraphFormat = 214;
constexpr std::string_view kProgramExtensions[] = {"qpf", "prg", "src"};

template <std::size_t N>
void CopyText(char (&target)[N], const std::string& text) {
  // The text goes in as an argument, not as the format, so a percent sign in a path stays literal.
  // N is deduced from the array and bounds the write.
  runtime::FormatString(target, N, "%s", text.c_str());
}

bool SameWithoutCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because this form of std::equal takes no end for b and would read
  // past a shorter one. The casts matter too: std::tolower is undefined for a negative char.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<PreferenceFault> OutOfRange(const char* name, int value, int low, int high) {
  // Both bounds are allowed: a comment width of 20 or 200 passes, 19 or 201 is a fault.
  if (value >= low && value <= high) return std::nullopt;
  return PreferenceFault{kPreferenceOutOfRange, name, low, high};
}

}  // namespace

PreferenceValues PreferencesFromSettings() {
  const runtime::StartupSettings& s = runtime::Settings();
  PreferenceValues v;
  v.new_window = s.new_wind != 0;
  v.new_output = s.new_output != 0;
  v.series_window = s.series != 0;
  v.buffer_output = s.buffer_out != 0;
  v.accessible = s.accessible != 0;
  v.light_mode = s.light_mode != 0;
  v.display_size = s.display_size;
  v.edit_face = s.edit_face;
  // Clamped here and again in ApplyPreferences, since ValidatePreferences does not test this
  // number: a setting of 200 is shown as 127.
  v.edit_size = std::clamp(s.edit_size, 4, 127);
  v.indent = s.indent;
  v.comment_width = s.comment_width;
  v.line_numbers = s.line_numbers != 0;
  v.colorize_in = s.colorize_in != 0;
  v.line_numbers_out = s.line_numbers_out != 0;
  v.colorize_out = s.colorize_out != 0;
  v.path = s.path;
  v.directories_text = DirectoriesAsText(SearchFolders());
  v.procedure_library = s.proc;
  v.pliv = s.pliv;
  v.batch_extension = s.batch;
  // Any number but kBinaryGraphFormat counts as zipped, so a setting of 0 would be applied again
  // as 214.
  v.qgfz_format = s.qgf_format != kBinaryGraphFormat;
  v.one_graph = s.one_graph != 0;
  v.fred_key = s.fred;
  v.haver = s.haver;
  v.crsp = s.crsp;
  v.citibase = s.citibase;
  return v;
}

std::optional<std::string> BatchExtensionFromText(std::string_view text, PreferenceFault* fault) {
  auto refuse = [&](int number) -> std::optional<std::string> {
    // Keeps the text as typed, so the message about ".SRC" still shows the dot.
    if (fault != nullptr) *fault = PreferenceFault{number, std::string(text)};
    return std::nullopt;
  };
  std::string_view extension = text;
  // Only one dot is dropped: ".log" gives "log", but "..log" gives ".log".
  if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
  // An output name is the program's name with this extension: a separator could send it
  // into another folder, a program extension would write over the program itself.
  if (extension.find_first_of("/\\:") != std::string_view::npos) return refuse(kBatchExtensionSeparator);
  if (extension.empty()) return refuse(kBatchExtensionEmpty);
  for (std::string_view program : kProgramExtensions) {
    if (SameWithoutCase(extension, program)) return refuse(kBatchExtensionProgram);
  }
  // Cutting comes after the separator test, so a separator beyond the kept length is still
  // refused. One byte is left for the terminator; sizeof does not evaluate the Settings() call.
  if (extension.size() >= sizeof runtime::Settings().batch) extension = extension.substr(0, sizeof runtime::Settings().batch - 1);
  return std::string(extension);
}

// Reports the first fault found, the numbers before the extension. The names given to OutOfRange
// end up in the message the user reads.
std::optional<PreferenceFault> ValidatePreferences(const PreferenceValues& v) {
  if (auto fault = OutOfRange("Indenting", v.indent, 1, 1000)) return fault;
  if (auto fault = OutOfRange("Comment Length", v.comment_width, 20, 200)) return fault;
  if (auto fault = OutOfRange("Display Font Size", v.display_size, 6, 20)) return fault;
  PreferenceFault fault{};
  if (!BatchExtensionFromText(v.batch_extension, &fault)) return fault;
  return std::nullopt;
}

std::optional<PreferenceFault> ApplyPreferences(const PreferenceValues& v) {
  if (auto fault = ValidatePreferences(v)) return fault;
  runtime::StartupSettings& s = runtime::Settings();
  s.new_wind = v.new_window;
  s.new_output = v.new_output;
  s.series = v.series_window;
  s.buffer_out = v.buffer_output;
  s.accessible = v.accessible;
  s.light_mode = v.light_mode;
  s.display_size = v.display_size;
  CopyText(s.edit_face, v.edit_face);
  s.edit_size = std::clamp(v.edit_size, 4, 127);
  s.indent = v.indent;
  s.comment_width = v.comment_width;
  s.line_numbers = v.line_numbers;
  s.colorize_in = v.colorize_in;
  s.line_numbers_out = v.line_numbers_out;
  s.colorize_out = v.colorize_out;
  CopyText(s.proc, v.procedure_library);
  CopyText(s.path, v.path);
  CopyText(s.pliv, v.pliv);
  SetSearchFolders(DirectoriesFromText(v.directories_text));
  // The dereference relies on ValidatePreferences having accepted this same text above. That check
  // drops the stored form, so it is worked out again here.
  CopyText(s.batch, *BatchExtensionFromText(v.batch_extension));
  s.one_graph = v.one_graph;
  s.qgf_format = v.qgfz_format ? kZippedGraphFormat : kBinaryGraphFormat;
  CopyText(s.fred, v.fred_key);
  CopyText(s.haver, v.haver);
  CopyText(s.crsp, v.crsp);
  CopyText(s.citibase, v.citibase);
  return std::nullopt;
}

bool OfferToMakePermanent(framework::SpecificMenu& store, const std::string& settings_path) {
  // Yes or No, No the default: a slip of the Enter key keeps the registry as it was.
  if (framework::AskYesOrNo(kMakePermanentQuestion, false) != framework::Answer::kYes) return true;
  return store.SavePreferences(settings_path);
}

std::vector<std::string> DirectoriesFromText(std::string_view text) {
  std::vector<std::string> folders;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // On a last line without "\n", end is npos and substr takes all that remains; text then
    // becomes empty, which ends the loop.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Removing "\r" here is what lets CR LF text be split at "\n" alone. "/procs/a;
    // \r\n\r\n/procs/b\r\n" gives "/procs/a" and "/procs/b"; leading blanks and a ";" inside a
    // line stay part of the folder.
    while (!line.empty() && std::string_view("\t\r\n ;").find(line.back()) != std::string_view::npos)
      line.remove_suffix(1);
    if (!line.empty()) folders.emplace_back(line);
  }
  return folders;
}

std::string DirectoriesAsText(const std::vector<std::string>& folders) {
  std::string text;
  // The last folder gets a line end too; DirectoriesFromText makes no extra folder of it, as
  // nothing follows.
  for (const std::string& folder : folders) text += folder + "\r\n";
  return text;
}

std::string PreferenceFaultText(const PreferenceFault& fault) {
  char buffer[512];
  char text[600];
  const char* format = runtime::GetMessageText(fault.number, buffer, sizeof buffer);
  // The range fault passes its bounds as well, so its message needs places for a string and two
  // ints, in that order.
  if (fault.number == kPreferenceOutOfRange)
    runtime::FormatString(text, sizeof text, format, fault.argument.c_str(), fault.low, fault.high);
  else
    runtime::FormatString(text, sizeof text, format, fault.argument.c_str());
  return text;
}

}  // namespace quob::app
