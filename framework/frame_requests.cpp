/*
 * Hands calls on dialogs and graph windows to SendUiRequest as lambdas that hold only the raw
 * pointer, so the object must live until its request has run.
 */
#include "framework/frame_requests.h"

#include "framework/ui_request.h"

namespace quob::framework {

void CreateModelessDialog(ModelessDialog* dialog) {
  if (dialog == nullptr) return;
  SendUiRequest({[dialog] {
    if (dialog->NamesTemplate() && !dialog->HasTemplate() && !dialog->LoadTemplate()) dialog->RunModal();
    // Tested afresh, so that a template loaded just above also leads to a window.
    if (dialog->HasTemplate()) dialog->CreateWindow();
  }});
}

void DestroyModelessDialog(ModelessDialog* dialog) {
  if (dialog == nullptr) return;
  SendUiRequest({[dialog] { dialog->DestroyWindow(); }});
}

void ExportGraphWindow(GraphExportTarget* window, int file_type) {
  if (window == nullptr) return;
  SendUiRequest({[window, file_type] { window->ExportForFileType(file_type); }});
}

}  // namespace quob::framework
