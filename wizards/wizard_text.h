// The text a wizard writes: one insertion into the input window (one undo step, the
// inserted lines left selected and run when "Paste AND Execute" is on), instruction lines
// broken at 100 characters with "$", comment lines, and the option and parameter lists.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quob::wizards {

class WizardInputWindow;

//! The open end of an entry range.
inline constexpr std::int64_t kOpenEnd = -32766;
//! The running length past which an instruction line is continued with "$".
inline constexpr std::size_t kBreakLength = 100;
//! The longest instruction line.
inline constexpr std::size_t kLineLimit = 255;
//! The longest option or parameter: it fits a continuation line (one blank before it, a
//! separator and a "$" after it). A dialog refuses a longer one on its field.
inline constexpr std::size_t kLongestPart = kLineLimit - 3;

using TextList = std::vector<std::string>;

class WizardText {
 public:
  virtual ~WizardText() = default;

  //! Opens the insertion into the input window; false (nothing written) without one.
  bool BeginInsertion();
  //! Selects what was written, closes the undo step and runs the lines when "Paste AND
  //! Execute" is on.
  void EndInsertion();
  //! Writes text at the caret (nothing outside an insertion).
  void Write(const std::string& text);
  //! One instruction line: name, options in parentheses, parameters. No line written
  //! passes kLineLimit: a part that would carry it past starts a "$" continuation line.
  void WriteInstruction(const std::string& name, const TextList* options, const TextList* parameters, int level);
  void WriteIndent(int level);
  void WriteComment(const std::string& text, int level);
  //! An empty comment line, "* Check data", an empty comment line and "TABLE".
  void WriteCheckData();
  //! Appends prefix + value when the value is not empty; answers whether it appended.
  static bool AddPrefixed(const std::string& value, const std::string& prefix, TextList& list);
  //! Appends the entry range to the parameters: "/" for two open ends, else the two labels
  //! in the workspace calendar ("*" for an open end).
  void AddRange(std::int64_t start, std::int64_t end);

  TextList wizard_options;
  TextList wizard_parameters;
  std::int64_t insertion_start = 0;
  std::int64_t insertion_end = 0;
  std::int16_t run_flag = 0;
  std::int16_t saved_state = 0;

 private:
  WizardInputWindow* window_ = nullptr;
};

//! The label of an entry of the workspace calendar without its blanks.
std::string WorkspaceEntryLabel(std::int64_t entry);

}  // namespace quob::wizards
