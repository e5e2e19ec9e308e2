// The plain text window: a text window over an editing component it owns.
#pragma once
#include <memory>

#include "app/editor/sci_text_document.h"

namespace quob::editor {

inline constexpr int kPlainTextKind = 2;  //!< the document kind of a plain text window

//! A plain text window; without a component of its own it edits in memory.
class ETextDocument : public SciTextDocument {
 public:
  explicit ETextDocument(std::unique_ptr<IEditor> editor = nullptr);
  IEditor& Editor() override { return *editor_; }
  using EditDocument::Editor;
  virtual int Kind() const { return kPlainTextKind; }

 private:
  std::unique_ptr<IEditor> editor_;
};

}  // namespace quob::editor
