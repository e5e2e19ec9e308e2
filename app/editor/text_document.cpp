// The plain text window.
#include "app/editor/text_document.h"

#include "app/editor/memory_editor.h"

namespace quob::editor {

ETextDocument::ETextDocument(std::unique_ptr<IEditor> editor)
    : editor_(editor ? std::move(editor) : std::make_unique<MemoryEditor>()) {
  ResetOutput();
}

}  // namespace quob::editor
