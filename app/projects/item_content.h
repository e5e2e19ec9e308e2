// The in-memory form of a project item's content, by kind: a text document for program,
// source and output items, a JSON value for reports and graphs, the bytes for the rest.
#pragma once
#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/editor/editor.h"

namespace quob::projects {

inline constexpr int kProgramKind = 3;
inline constexpr int kSourceKind = 4;
inline constexpr int kReportKind = 7;
inline constexpr int kOutputKind = 8;
inline constexpr int kGraphKind = 214;
inline constexpr int kNativeDataKind = 101;

//! Kinds whose content is a text document.
constexpr bool IsTextKind(int kind) { return kind == kProgramKind || kind == kSourceKind || kind == kOutputKind; }
//! Kinds whose content is a JSON value.
constexpr bool IsJsonKind(int kind) { return kind == kReportKind || kind == kGraphKind; }

//! One of the three forms, or none; shared by reference with the windows showing it.
struct ItemContent {
  std::shared_ptr<editor::IEditor> text;
  std::shared_ptr<Json::Value> json;
  std::shared_ptr<const std::string> bytes;
  bool Empty() const { return !text && !json && !bytes; }
  //! The same content object (what Add Window(s) compares).
  bool SameAs(const ItemContent& other) const;
};

//! Makes the text document of a new text item; the default is the in-memory component.
using ItemEditorFactory = std::unique_ptr<editor::IEditor> (*)();
void SetItemEditorFactory(ItemEditorFactory factory);

//! Bytes into the in-memory form of the kind; a JSON text that does not parse keeps what
//! was parsed (null when nothing).
ItemContent ConvertItemContent(int kind, std::string_view bytes);
//! The same, the bytes of a raw kind taken over without a copy.
ItemContent AdoptItemContent(int kind, std::string&& bytes);
//! The bytes of a content as a project file holds them: the document's text, the compact
//! JSON text, or the stored bytes; empty for none.
std::string ContentBytes(const ItemContent& content);

}  // namespace quob::projects
