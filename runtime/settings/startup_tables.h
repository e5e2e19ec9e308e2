// Start-up tables: graph export format words, character replacement tables, optimiser names, default texts.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace quob::runtime {

//! A graph export format word and its file-type code.
struct GraphExportFormat {
  const char* word;
  int file_type;
};

//! The twelve graph export format words.
std::span<const GraphExportFormat> GraphExportFormats();
//! File-type code of a format word (case ignored); 0 when the word is unknown.
int FindGraphExportFormat(std::string_view word);

//! A character and the text that replaces it.
struct CharReplacement {
  char character;
  const char* text;
};

std::span<const CharReplacement> XmlEscapes();
std::span<const CharReplacement> LatexEscapes();
std::span<const CharReplacement> UrlEscapes();
std::span<const CharReplacement> TabToBlank();
//! Every listed character of the text replaced by its text, every other one copied.
std::string ReplaceByTable(std::string_view text, std::span<const CharReplacement> table);

//! Optimisation method names; entry 0 holds no name (an empty text).
std::span<const char* const> OptimizerMethodNames();

//! Default texts that later code may change.
struct DefaultTexts {
  char graph_autosave_pattern[512] = "*.QGF";  //!< pattern of automatically saved graph files
  char x11_output_file[512] = "TELQA.out";     //!< default output file of the X-11 instruction
};
DefaultTexts& GetDefaultTexts();
//! Restores the start values (tests).
void ResetDefaultTexts();

}  // namespace quob::runtime
