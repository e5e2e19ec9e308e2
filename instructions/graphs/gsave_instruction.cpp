// GSAVE sets the state that the graph windows' end of a graph reads: pattern and format
// (shared with ENV GSA and GFO), the omit flags and the output colour setting.
#include "instructions/graphs/gsave_instruction.h"

#include <cstring>
#include <string>

#include "graphics/graph_file_keywords.h"
#include "graphics/graph_source.h"
#include "graphics/graph_windows.h"
#include "instructions/data/unit_argument.h"
#include "instructions/data/unit_instructions.h"
#include "instructions/transform/handler_arguments.h"
#include "runtime/errors/error_report.h"
#include "runtime/settings/settings_table.h"

namespace quob::graphinstr {
namespace {

constexpr int kNotAChoice = 404;
constexpr int kExtensionMismatch = 1854;
constexpr int kPatternTooLong = 4820;
constexpr std::size_t kLongestText = 255;  // the most a text of the language holds

// Options of GSAVE, in the order of its option list.
enum GsaveOption { kFOR = 0, kFOO = 1, kHEA = 2, kPAT = 3 };

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool SamePrefix(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

struct FormatExtensions {
  int code;
  const char* extensions;  // blank-separated, lower case
};

constexpr FormatExtensions kExtensions[] = {
    {201, "qgf"}, {214, "qgfz"}, {202, "ps eps"}, {203, "eps ps"}, {209, "pdf"}, {210, "pdf"},
    {206, "wmf emf"}, {211, "png"}, {212, "jpg jpeg"}, {213, "gif"}};

}  // namespace

int GraphFormatCode(const char* word, int default_code) {
  if (word == nullptr || word[0] == '\0') return default_code;
  for (std::size_t length : {std::size_t{4}, std::size_t{3}})
    for (const graphics::GraphFileKeyword& k : graphics::kGraphFileKeywords)
      if (std::strlen(k.keyword) == length && std::strlen(word) >= length &&
          SamePrefix(word, k.keyword, length))
        return k.code;
  runtime::ReportError(kNotAChoice, word, graphics::kGraphFileKeywordText);
  return default_code;
}

bool ExtensionFits(const char* name, int format_code) {
  const char* dot = std::strrchr(name, '.');
  const char* slash = std::strrchr(name, '/');
  if (dot == nullptr || (slash != nullptr && slash > dot)) return false;
  std::string ext;
  for (const char* p = dot + 1; *p != '\0'; ++p) ext.push_back(static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p + 32 : *p));
  for (const FormatExtensions& f : kExtensions) {
    if (f.code != format_code) continue;
    const std::string list = std::string(" ") + f.extensions + " ";
    return list.find(" " + ext + " ") != std::string::npos;
  }
  return true;
}

void InstrGSAVE() {
  unsigned omit = 0;
  if (!transform::OptionSwitch(kHEA)) omit |= 1u;
  if (!transform::OptionSwitch(kFOO)) omit |= 2u;
  graphics::GraphSaveOmitFlags() = omit;
  if (transform::OptionGiven(kPAT)) graphics::SetOutputColourSetting(transform::OptionSwitch(kPAT) ? 0 : 1);
  datainstr::EnvironmentSettings& env = datainstr::Environment();
  char label[17];
  const char* pattern = datainstr::TextParameter(1, label);
  if (pattern == nullptr || pattern[0] == '\0') {
    env.graph_save_format = 0;
    return;
  }
  // A text is cut at its longest length, so a pattern of that length may have lost its end
  // (and with it its extension or counter): refused, the earlier pattern kept.
  if (std::strlen(pattern) >= kLongestText) runtime::ReportError(kPatternTooLong, static_cast<long>(kLongestText));
  const char* word = transform::OptionText(kFOR);
  // Without FORMAT the graph is saved in the graph file format GRPARM(QGF) chose.
  const int code = word != nullptr ? GraphFormatCode(word, graphics::kZippedGraphCode) : runtime::Settings().qgf_format;
  std::strncpy(env.graph_save_pattern, pattern, sizeof env.graph_save_pattern - 1);
  env.graph_save_pattern[sizeof env.graph_save_pattern - 1] = '\0';
  env.graph_save_format = code;
  if (!ExtensionFits(pattern, code)) {
    const char* dot = std::strrchr(pattern, '.');
    runtime::ReportWarning(kExtensionMismatch, dot != nullptr ? dot + 1 : "");
  }
}

}  // namespace quob::graphinstr
