// The static tables and default texts filled before the main program starts.
#include "runtime/settings/startup_tables.h"

#include <cctype>

namespace quob::runtime {

namespace {

// Holds constant look-up tables and a pair of changeable default texts, and hands them out as
// spans or by reference. Words are looked up without regard to case, and text replacement works
// with whichever table the caller passes. The spans refer to static arrays and stay valid for the
// whole run, while a change to the default texts is seen by every holder of the reference.
constexpr GraphExportFormat kGraphExportFormats[] = {
    {"QGF", 201}, {"QGFZ", 214}, {"EPS", 203}, {"POR", 203}, {"LAN", 202},  {"PDF", 209},
    {"LPDF", 210}, {"WMF", 206}, {"PNG", 211}, {"JPEG", 212}, {"JPG", 212}, {"GIF", 213},
};

constexpr CharReplacement kXmlEscapes[] = {
    {'<', "&lt;"}, {'>', "&gt;"}, {'&', "&amp;"}, {'\'', "&apos;"}, {'"', "&quot;"},
};

// The blank after a command word ends the command in LaTeX: without it a\b would turn into the
// single unknown command \textbackslashb.
constexpr CharReplacement kLatexEscapes[] = {
    {'\\', "\\textbackslash "}, {'~', "\\textasciitilde "}, {'^', "\\textasciicircum "},
    {'<', "\\textless "},       {'>', "\\textgreater "},    {'|', "\\textbar "},
    {'#', "\\#"},               {'&', "\\&"},               {'{', "\\{"},
    {'}', "\\}"},               {'$', "\\$"},               {'_', "\\_"},
    {'%', "\\%"},
};

constexpr CharReplacement kUrlEscapes[] = {{' ', "%20"}};
constexpr CharReplacement kTabToBlank[] = {{'\t', " "}};

constexpr const char* kOptimizerMethodNames[] = {"", "SIMPLEX", "GENETIC", "ANNEALING", "GA", "BFGS", "BHHH"};

DefaultTexts g_default_texts;

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    // The casts matter for bytes above 127: where char is signed they are negative, and toupper is
    // undefined for negative values other than EOF.
    if (std::toupper(static_cast<unsigned char>(a[k])) != std::toupper(static_cast<unsigned char>(b[k]))) return false;
  }
  return true;
}

}  // namespace

std::span<const GraphExportFormat> GraphExportFormats() { return kGraphExportFormats; }

int FindGraphExportFormat(std::string_view word) {
  for (const GraphExportFormat& f : kGraphExportFormats) {
    if (SameWord(word, f.word)) return f.file_type;
  }
  return 0;
}

std::span<const CharReplacement> XmlEscapes() { return kXmlEscapes; }
std::span<const CharReplacement> LatexEscapes() { return kLatexEscapes; }
std::span<const CharReplacement> UrlEscapes() { return kUrlEscapes; }
std::span<const CharReplacement> TabToBlank() { return kTabToBlank; }

std::string ReplaceByTable(std::string_view text, std::span<const CharReplacement> table) {
  std::string out;
  out.reserve(text.size());
  // One pass over the input only: inserted text is not scanned again, so the & in the "&lt;" made
  // from < is not escaped a second time.
  for (char c : text) {
    const char* replacement = nullptr;
    for (const CharReplacement& r : table) {
      // The search runs on after a match, so the last row would win if a table listed a character
      // twice.
      if (r.character == c) replacement = r.text;
    }
    if (replacement != nullptr) out += replacement;
    else out += c;
  }
  return out;
}

std::span<const char* const> OptimizerMethodNames() { return kOptimizerMethodNames; }

DefaultTexts& GetDefaultTexts() { return g_default_texts; }
void ResetDefaultTexts() { g_default_texts = DefaultTexts{}; }

}  // namespace quob::runtime
