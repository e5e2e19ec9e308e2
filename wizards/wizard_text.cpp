/*
 * Builds program lines and puts them into the input window. BeginInsertion fixes the place and
 * opens an undo step, the Write methods add text at the caret, and EndInsertion selects the
 * result, closes the step and may run it. Outside that pair Write does nothing. The option and
 * parameter lists are filled separately and reach the window when handed to WriteInstruction.
 */
#include "wizards/wizard_text.h"

#include "language/working_calendar.h"
#include "runtime/calendar/calendar.h"
#include "runtime/settings/settings_table.h"
#include "wizards/wizard_input_window.h"

namespace quob::wizards {
namespace {

void TrimTrailingBlanks(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

}  // namespace

std::string WorkspaceEntryLabel(std::int64_t entry) {
  char buffer[runtime::kCalendarLabelSize + 20] = {};
  std::string label = language::WorkingCalendar().EntryLabel(entry, buffer, true);
  const auto first = label.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  label.erase(0, first);
  TrimTrailingBlanks(label);
  return label;
}

bool WizardText::BeginInsertion() {
  window_ = CurrentWizardInputWindow();
  if (window_ == nullptr) return false;
  run_flag = 1;
  saved_state = window_->InsertionFlag() ? 1 : 0;
  window_->SetInsertionFlag(true);
  // Held-back output goes in before the positions are read and the undo step opens, so it neither
  // shifts the insertion point nor belongs to that step.
  window_->FlushPendingOutput();
  window_->BeginUndoGroup("Wizard Insertion");
  const std::int64_t from = window_->SelectionStart(), to = window_->SelectionEnd();
  if (from < to) {
    // The lines follow the selection, which stays as it is.
    std::int64_t line = window_->LineFromPosition(to);
    if (window_->PositionFromLine(line) != to) ++line;
    const std::int64_t start = line < window_->LineCount() ? window_->PositionFromLine(line) : -1;
    if (start < 0) {
      window_->AppendText("\n");
      window_->SetSelection(window_->Length(), window_->Length());
    } else {
      window_->SetSelection(start, start);
    }
  } else {
    // Collapsing the selection makes the first ReplaceSelection insert without replacing anything.
    window_->SetSelection(window_->Caret(), window_->Caret());
  }
  insertion_start = window_->Caret();
  return true;
}

void WizardText::EndInsertion() {
  if (window_ == nullptr) return;
  insertion_end = window_->Caret();
  window_->SetSelection(insertion_start, insertion_end);
  window_->EndUndoGroup();
  window_->SetInsertionFlag(saved_state != 0);
  WizardInputWindow* window = window_;
  // Cleared before the run, so a Write or a second EndInsertion on this object during it has no
  // effect.
  window_ = nullptr;
  if (PasteAndExecute() && insertion_end > insertion_start) window->ExecuteSelection();
}

void WizardText::Write(const std::string& text) {
  if (window_ != nullptr && !text.empty()) window_->ReplaceSelection(text);
}

void WizardText::WriteIndent(int level) {
  if (level < 1) return;
  const int indent = runtime::Settings().indent > 0 ? runtime::Settings().indent : 0;
  Write(std::string(static_cast<std::size_t>(level) * static_cast<std::size_t>(indent), ' '));
}

void WizardText::WriteInstruction(const std::string& name, const TextList* options, const TextList* parameters,
                                  int level) {
  const int indent = runtime::Settings().indent > 0 ? runtime::Settings().indent : 0;
  // The indentation counts toward the line's length.
  std::string line(level < 1 ? 0 : static_cast<std::size_t>(level) * static_cast<std::size_t>(indent), ' ');
  line += name;
  // Counts name and parts without the indentation; line.size() includes it and is what past_limit
  // tests.
  std::size_t running = name.size();
  auto break_line = [&] {
    line += "$";
    Write(line + "\n");
    line = " ";
    running = 1;
  };
  // Whether a part of this length leaves no room for the two characters a break after it
  // adds (",$", ")$" or " $"); a fresh continuation line takes any part.
  auto past_limit = [&](std::size_t part) { return line.find_first_not_of(' ') != std::string::npos && line.size() + part + 2 > kLineLimit; };
  if (options != nullptr && !options->empty()) {
    for (std::size_t i = 0; i < options->size(); ++i) {
      line += i == 0 ? "(" : ",";
      // The break is decided before a part is added. A name of 6 and two options of 50 bring
      // running to 6 + 51 + 51 = 108, so a third option moves to a new line and the old one ends
      // in ",$".
      if (running > kBreakLength || past_limit((*options)[i].size())) break_line();
      line += (*options)[i];
      running += (*options)[i].size() + 1;
    }
    line += ")";
  }
  if (parameters != nullptr) {
    const TextList& p = *parameters;
    for (std::size_t i = 0; i < p.size(); ++i) {
      // A "/" with nothing or "=" after it is dropped, so the "/" AddRange adds for two open ends
      // shows only when another parameter follows.
      if (p[i] == "/" && (i + 1 == p.size() || p[i + 1] == "=")) continue;
      TrimTrailingBlanks(line);
      // The extra 1 is the blank written before the parameter.
      if (running > kBreakLength || past_limit(p[i].size() + 1)) {
        line += " ";
        break_line();
        // Removes the blank break_line starts with, as the next step adds its own.
        TrimTrailingBlanks(line);
      }
      line += " ";
      line += p[i];
      running += p[i].size() + 1;
    }
  }
  Write(line + "\n");
}

void WizardText::WriteComment(const std::string& text, int level) {
  if (text.empty()) return;
  const std::string indent =
      level < 1 ? std::string() : std::string(static_cast<std::size_t>(level) * static_cast<std::size_t>(runtime::Settings().indent), ' ');
  const std::string prefix = indent + "* ";
  const std::size_t width = runtime::Settings().comment_width > 0 ? static_cast<std::size_t>(runtime::Settings().comment_width) : 80;
  std::string line = prefix;
  bool line_start = true;  // at the start of the text or after a line feed: skip blanks and "*"
  bool blank_due = false;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      line_start = true;
      blank_due = line.size() > prefix.size();
      continue;
    }
    if (c == '\t') c = ' ';
    if (line_start && (c == ' ' || c == '*')) continue;
    if (c == ' ') {
      blank_due = line.size() > prefix.size();
      continue;
    }
    line_start = false;
    // Blanks and line feeds are held until the next character, so a run of them becomes one blank
    // and none ends the text.
    if (blank_due) line += ' ';
    blank_due = false;
    line += c;
    if (line.size() > width) {
      const std::size_t cut = line.rfind(' ');
      // A blank inside the prefix is no place to cut, so a word wider than the line stays whole.
      // With width 10 and prefix "* ", "abc defgh" reaches 11 characters and is split into "* abc"
      // and "* defgh".
      if (cut != std::string::npos && cut >= prefix.size()) {
        Write(line.substr(0, cut) + "\n");
        line = prefix + line.substr(cut + 1);
      }
    }
  }
  Write(line + "\n");
}

void WizardText::WriteCheckData() {
  // A single blank gives an empty comment line; an empty string would write nothing.
  WriteComment(" ", 0);
  WriteComment("Check data", 0);
  WriteComment(" ", 0);
  Write("TABLE\n");
}

bool WizardText::AddPrefixed(const std::string& value, const std::string& prefix, TextList& list) {
  if (value.empty()) return false;
  list.push_back(prefix + value);
  return true;
}

void WizardText::AddRange(std::int64_t start, std::int64_t end) {
  if (start == kOpenEnd && end == kOpenEnd) {
    wizard_parameters.emplace_back("/");
    return;
  }
  wizard_parameters.push_back(start == kOpenEnd ? std::string("*") : WorkspaceEntryLabel(start));
  wizard_parameters.push_back(end == kOpenEnd ? std::string("*") : WorkspaceEntryLabel(end));
}

}  // namespace quob::wizards
