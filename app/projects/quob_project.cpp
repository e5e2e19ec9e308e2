// The project's items and text pool.
#include "app/projects/quob_project.h"

#include <cctype>
#include <cstring>

#include "runtime/settings/settings_table.h"

namespace quob::projects {

QUOBProject::QUOBProject() { pool_.push_back('\0'); }  // offset 0 is the empty text

// The text must not point into the pool, since growing it can move the storage; pointers from
// PoolAt are likewise good only until the next call. In a new project "ab" gets offset 1 and the
// next text offset 4.
std::size_t QUOBProject::PoolText(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  const std::size_t at = pool_.size();
  for (; *text != '\0'; ++text) pool_.push_back(*text);
  pool_.push_back('\0');
  return at;
}

// Neither the validity nor the uniqueness of the name is checked here; callers do that first.
int QUOBProject::AddItem(int kind, const char* name, const char* path, ItemContent content, std::int64_t length,
                         const char* comment) {
  ITEM item;
  item.kind = kind;
  item.name = PoolText(name);
  item.path = PoolText(path);
  item.comment = PoolText(comment);
  item.content = std::move(content);
  item.content_length = length;
  items_.push_back(std::move(item));
  return ItemCount() - 1;
}

int QUOBProject::FindItem(const char* name, bool case_sensitive) const {
  for (int i = 0; i < ItemCount(); ++i) {
    // A deleted item does not block its name from being used again.
    if (!IsLive(i)) continue;
    const char* n = ItemName(i);
    if (case_sensitive ? std::strcmp(n, name) == 0 : SameNameNoCase(n, name)) return i;
  }
  return -1;
}

std::string QUOBProject::GetItemContent(int index) const { return ContentBytes(Item(index).content); }

int QUOBProject::LiveCount() const {
  int n = 0;
  for (int i = 0; i < ItemCount(); ++i) n += IsLive(i) ? 1 : 0;
  return n;
}

void QUOBProject::BuildDirectory() {
  header_.EnsureArray("content");
  Json::Value& list = header_.CurrentArray();
  // Without this a second save would list the items twice.
  list.clear();
  for (int i = 0; i < ItemCount(); ++i) {
    if (!IsLive(i)) continue;
    Json::Value entry(Json::objectValue);
    entry["filetype"] = Item(i).kind;
    entry["filename"] = ItemName(i);
    entry["path"] = ItemPath(i);
    entry["comment"] = ItemComment(i);
    list.append(entry);
  }
}

bool SameNameNoCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  // At least one text has ended: "ab" against "abc" compares '\0' with 'c' and is unequal.
  return *a == *b;
}

bool IsPlainItemName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

std::uint64_t ProjectEntryLimit() {
  const int mb = runtime::Settings().project_limit;
  // Zero or less counts as 1 megabyte, 1048576 bytes. Widening before the shift keeps 2048 and
  // more from overflowing an int.
  return static_cast<std::uint64_t>(mb > 0 ? mb : 1) << 20;
}

}  // namespace quob::projects
