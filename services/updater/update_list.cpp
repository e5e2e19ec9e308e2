// Reading the update list with TinyXML.
#include "services/updater/update_list.h"

#include <tinyxml.h>

namespace quob::services::updater {

namespace {

// The text of a child element: its first child when that is text, else empty; cut to 255.
std::string ChildText(const TiXmlElement& parent, const char* name) {
  // A missing child, an empty one and one that begins with an element all give "", so callers
  // cannot tell them apart.
  const TiXmlElement* child = parent.FirstChildElement(name);
  if (child == nullptr) return {};
  const TiXmlNode* first = child->FirstChild();
  if (first == nullptr || first->ToText() == nullptr) return {};
  std::string text = first->Value();
  if (text.size() > kRecordFieldLength) text.resize(kRecordFieldLength);
  return text;
}

}  // namespace

UpdateListResult ParseUpdateList(const char* text, std::size_t length, std::vector<ProcedureRecord>& records) {
  // Cleared first, so a failed parse leaves no records from an earlier call.
  records.clear();
  std::string bytes(text, length);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r') continue;
    // "a\r\nb" loses the return and becomes "a\nb"; a lone return turns into a line feed.
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') bytes.erase(i, 1);
    else bytes[i] = '\n';
  }
  TiXmlDocument document;
  // The copy also supplies the terminating zero Parse needs, which text itself need not have.
  document.Parse(bytes.c_str());
  if (document.Error()) return UpdateListResult::kNotXml;
  const TiXmlElement* root = nullptr;
  // The declaration and comments are top-level nodes too, so "Root" need not come first.
  for (const TiXmlNode* node = document.FirstChild(); node != nullptr && root == nullptr; node = node->NextSibling())
    if (node->Value() == std::string("Root")) root = node->ToElement();
  if (root == nullptr) return UpdateListResult::kNoRoot;
  for (const TiXmlElement* file = root->FirstChildElement("File"); file != nullptr; file = file->NextSiblingElement()) {
    if (ChildText(*file, "Procedure") != "TRUE") continue;
    records.push_back(ProcedureRecord{ChildText(*file, "Short"), ChildText(*file, "Long"),
                                      ChildText(*file, "Description"), ChildText(*file, "Categories")});
  }
  return UpdateListResult::kRead;
}

}  // namespace quob::services::updater
