// Modal runs played from scripts; an unanswered dialog is cancelled, never left open.
#include "framework/dialogs/scripted_dialog_runner.h"

#include <algorithm>

#include "framework/dialogs/edialog.h"

namespace quob::framework::dialogs {

// Plays dialogs with no window by handing each one an in-memory host built from its template. A
// modal run takes one script from the front of the queue, and the script presses items through
// PressItem. Modeless dialogs take no script and keep their host here until they are destroyed.
bool PressItem(EDialog& dialog, int item) { return dialog.Command(dialog.ItemToId(item), 0); }

ScriptedDialogRunner::Script ScriptedDialogRunner::Press(int item) {
  return [item](EDialog& dialog, MemoryDialogHost&) { PressItem(dialog, item); };
}

ScriptedDialogRunner::Script ScriptedDialogRunner::TypeAndAccept(std::vector<std::pair<int, std::string>> texts) {
  return [texts = std::move(texts)](EDialog& dialog, MemoryDialogHost& host) {
    for (const auto& [item, text] : texts) host.SetItemText(item, text);
    PressItem(dialog, 1);
  };
}

void ScriptedDialogRunner::RunModal(EDialog& dialog, const DialogTemplate& layout) {
  MemoryDialogHost host(layout);
  titles.push_back(layout.title);
  std::string joined;
  for (const DialogItemTemplate& item : layout.items) joined += item.text + "\n";
  texts.push_back(joined);
  dialog.Initialize(&host);
  if (!scripts.empty()) {
    // The script leaves the queue before it plays, so a dialog opened from inside it takes the
    // next script and not the same one again.
    Script script = std::move(scripts.front());
    scripts.pop_front();
    script(dialog, host);
  }
  if (dialog.IsOpen()) dialog.CloseRequested();
  dialog.Detach();
}

void ScriptedDialogRunner::CreateModeless(EDialog& dialog, const DialogTemplate& layout) {
  titles.push_back(layout.title);
  modeless_.push_back(Modeless{&dialog, MemoryDialogHost(layout)});
  dialog.Initialize(&modeless_.back().host);
}

void ScriptedDialogRunner::DestroyModeless(EDialog& dialog) {
  // Detach comes first because erasing the entry destroys the host the dialog was initialised
  // with.
  dialog.Detach();
  std::erase_if(modeless_, [&](const Modeless& m) { return m.dialog == &dialog; });
}

}  // namespace quob::framework::dialogs
