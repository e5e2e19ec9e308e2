// An input window in memory for the wizard tests: text, selection, one undo snapshot per
// group, and a count of the runs started.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "wizards/wizard_input_window.h"

namespace quob::wizards::testing {

class MemoryInputWindow : public WizardInputWindow {
 public:
  explicit MemoryInputWindow(std::string text = {}) : text_(std::move(text)) {}
  std::int64_t Length() const override { return static_cast<std::int64_t>(text_.size()); }
  std::int64_t SelectionStart() const override { return std::min(anchor_, caret_); }
  std::int64_t SelectionEnd() const override { return std::max(anchor_, caret_); }
  std::int64_t Caret() const override { return caret_; }
  std::int64_t LineFromPosition(std::int64_t p) const override {
    return std::count(text_.begin(), text_.begin() + std::min<std::int64_t>(p, Length()), '\n');
  }
  std::int64_t PositionFromLine(std::int64_t line) const override {
    if (line == 0) return 0;
    std::int64_t seen = 0;
    for (std::size_t i = 0; i < text_.size(); ++i)
      if (text_[i] == '\n' && ++seen == line) return static_cast<std::int64_t>(i + 1);
    return -1;
  }
  std::int64_t LineCount() const override { return LineFromPosition(Length()) + 1; }
  void SetSelection(std::int64_t anchor, std::int64_t caret) override { anchor_ = anchor, caret_ = caret; }
  void AppendText(std::string_view text) override { text_.append(text); }
  void ReplaceSelection(std::string_view text) override {
    const std::int64_t from = SelectionStart();
    text_.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(SelectionEnd() - from), text);
    anchor_ = caret_ = from + static_cast<std::int64_t>(text.size());
  }
  void BeginUndoGroup(const std::string& label) override {
    undo_.push_back(text_);
    labels.push_back(label);
    ++open_groups;
  }
  void EndUndoGroup() override { --open_groups; }
  bool ExecuteSelection() override {
    executed.push_back(text_.substr(static_cast<std::size_t>(SelectionStart()),
                                    static_cast<std::size_t>(SelectionEnd() - SelectionStart())));
    return true;
  }
  void Undo() {
    if (undo_.empty()) return;
    text_ = undo_.back();
    undo_.pop_back();
    anchor_ = caret_ = std::min(caret_, Length());
  }
  const std::string& Text() const { return text_; }
  std::string Selected() const {
    return text_.substr(static_cast<std::size_t>(SelectionStart()), static_cast<std::size_t>(SelectionEnd() - SelectionStart()));
  }

  std::vector<std::string> labels;
  std::vector<std::string> executed;
  int open_groups = 0;

 private:
  std::string text_;
  std::int64_t anchor_ = 0, caret_ = 0;
  std::vector<std::string> undo_;
};

//! Installs a window as the input window while it lives, "Paste AND Execute" as given.
class InstalledInput {
 public:
  explicit InstalledInput(MemoryInputWindow& window, bool paste_and_execute = false) {
    SetWizardInputWindowSource([&window]() -> WizardInputWindow* { return &window; });
    SetPasteAndExecuteSource([paste_and_execute] { return paste_and_execute; });
  }
  ~InstalledInput() {
    SetWizardInputWindowSource(nullptr);
    SetPasteAndExecuteSource(nullptr);
  }
};

}  // namespace quob::wizards::testing
