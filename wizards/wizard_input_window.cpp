/*
 * Holds two replaceable callbacks, one supplying the input window and one the paste setting. Each
 * is called anew on every request, so callers get the present answer; without a source there is no
 * window and the setting is on.
 */
#include "wizards/wizard_input_window.h"

#include <utility>

namespace quob::wizards {
namespace {

std::function<WizardInputWindow*()>& WindowSource() {
  static std::function<WizardInputWindow*()> source;
  return source;
}

std::function<bool()>& PasteSource() {
  static std::function<bool()> source;
  return source;
}

}  // namespace

void SetWizardInputWindowSource(std::function<WizardInputWindow*()> source) { WindowSource() = std::move(source); }

WizardInputWindow* CurrentWizardInputWindow() { return WindowSource() ? WindowSource()() : nullptr; }

void SetPasteAndExecuteSource(std::function<bool()> source) { PasteSource() = std::move(source); }

bool PasteAndExecute() { return PasteSource() ? PasteSource()() : true; }

}  // namespace quob::wizards
