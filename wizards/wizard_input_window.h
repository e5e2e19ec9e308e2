// The program input window as the wizards see it: the few text operations an insertion
// needs, installed by the application over its input window (none headless unless a test
// installs one), and the "Paste AND Execute" setting.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quob::wizards {

class WizardInputWindow {
 public:
  virtual ~WizardInputWindow() = default;
  virtual std::int64_t Length() const = 0;
  virtual std::int64_t SelectionStart() const = 0;
  virtual std::int64_t SelectionEnd() const = 0;
  virtual std::int64_t Caret() const = 0;
  virtual std::int64_t LineFromPosition(std::int64_t position) const = 0;
  //! The start of a line; -1 past the last line.
  virtual std::int64_t PositionFromLine(std::int64_t line) const = 0;
  virtual std::int64_t LineCount() const = 0;
  virtual void SetSelection(std::int64_t anchor, std::int64_t caret) = 0;
  virtual void AppendText(std::string_view text) = 0;
  //! Replaces the selection at the caret; the caret then stands after the text.
  virtual void ReplaceSelection(std::string_view text) = 0;
  //! Opens and closes one undo step of the window.
  virtual void BeginUndoGroup(const std::string& label) = 0;
  virtual void EndUndoGroup() = 0;
  //! Output of a run still held back is written into the window.
  virtual void FlushPendingOutput() {}
  //! The window's insertion flag.
  virtual bool InsertionFlag() const { return insertion_flag_; }
  virtual void SetInsertionFlag(bool on) { insertion_flag_ = on; }
  //! Runs the selected lines as Enter on a selection does; false when nothing started.
  virtual bool ExecuteSelection() = 0;

 private:
  bool insertion_flag_ = false;
};

//! Installs the source of the input window (null: none).
void SetWizardInputWindowSource(std::function<WizardInputWindow*()> source);
//! The input window now, or null.
WizardInputWindow* CurrentWizardInputWindow();
//! Installs the source of the "Paste AND Execute" setting (null: on).
void SetPasteAndExecuteSource(std::function<bool()> source);
bool PasteAndExecute();

}  // namespace quob::wizards
