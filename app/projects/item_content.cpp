// Converting item contents between bytes and their in-memory forms.
#include "app/projects/item_content.h"

#include <json/reader.h>
#include <json/writer.h>

#include "app/editor/memory_editor.h"
#include "graphics/json_zip.h"

namespace quob::projects {
namespace {

std::unique_ptr<editor::IEditor> MemoryItemEditor() { return std::make_unique<editor::MemoryEditor>(); }
ItemEditorFactory g_factory = &MemoryItemEditor;

}  // namespace

bool ItemContent::SameAs(const ItemContent& other) const {
  if (Empty() || other.Empty()) return false;
  return text == other.text && json == other.json && bytes == other.bytes;
}

void SetItemEditorFactory(ItemEditorFactory factory) { g_factory = factory != nullptr ? factory : &MemoryItemEditor; }

ItemContent ConvertItemContent(int kind, std::string_view bytes) {
  ItemContent content;
  if (IsTextKind(kind)) {
    content.text = g_factory();
    content.text->SetText(bytes);
    content.text->EmptyUndoBuffer();
    content.text->SetSavePoint();
  } else if (IsJsonKind(kind)) {
    content.json = std::make_shared<Json::Value>();
    graphics::ParseJsonDocument(bytes.data(), bytes.data() + bytes.size(), *content.json);
  } else {
    content.bytes = std::make_shared<const std::string>(bytes);
  }
  return content;
}

ItemContent AdoptItemContent(int kind, std::string&& bytes) {
  if (IsTextKind(kind) || IsJsonKind(kind)) return ConvertItemContent(kind, std::string_view(bytes));
  ItemContent content;
  content.bytes = std::make_shared<const std::string>(std::move(bytes));
  return content;
}

std::string ContentBytes(const ItemContent& content) {
  if (content.text) return content.text->GetText();
  if (content.json) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, *content.json);
  }
  if (content.bytes) return *content.bytes;
  return {};
}

}  // namespace quob::projects
