// A project's data: the header, the items with their contents, and the text pool that
// holds every item name, folder and comment.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/projects/item_content.h"
#include "app/projects/json_data_member.h"
#include "framework/undo/undo_buffer.h"
#include "graphics/json_zip.h"

namespace quob::projects {

inline constexpr int kProjectFileKind = 6;  //!< file-type code of project files
inline constexpr std::int32_t kItemLive = 4;
inline constexpr std::int32_t kItemDeleted = 8;

// Statuses of ReadFile.
inline constexpr int kProjectRead = 1;
inline constexpr int kProjectNotZip = -1;
inline constexpr int kProjectBadEntry = -2;

//! Why a read answered -2, for the alert.
enum class ReadFault { kNone, kDirectory, kEntry, kName, kSize };

//! The project and its undo list. Items are never removed: a deleted one keeps its place
//! with flag 8.
class QUOBProject : public virtual framework::undo::EUndo, public graphics::JSONZip {
 public:
  struct ITEM {
    std::int32_t kind = 0;            //!< a file-type code
    std::size_t name = 0;             //!< offsets into the text pool
    std::size_t comment = 0;
    std::size_t path = 0;             //!< the folder with its separator, or empty
    ItemContent content;
    std::int64_t content_length = 0;  //!< bytes of raw contents, 0 for the other forms
    std::int32_t flags = kItemLive;
  };

  QUOBProject();
  const char* FileType() const override { return "QUOBQPRJ"; }
  const char* EntryName() const override { return "QPFZDirectory"; }

  //! A new live item; null texts are empty. Its index.
  int AddItem(int kind, const char* name, const char* path, ItemContent content, std::int64_t length, const char* comment);
  //! The first live item of the name (without case unless case_sensitive), or -1.
  int FindItem(const char* name, bool case_sensitive) const;
  //! The item's bytes as the project file holds them.
  std::string GetItemContent(int index) const;
  //! A fresh copy of those bytes, owned by the caller.
  std::string CopyItemContent(int index) const { return GetItemContent(index); }
  //! Appends a text to the pool; its offset.
  std::size_t PoolText(const char* text);
  const char* PoolAt(std::size_t offset) const { return pool_.data() + offset; }

  int ItemCount() const { return static_cast<int>(items_.size()); }
  int LiveCount() const;
  ITEM& Item(int index) { return items_[static_cast<std::size_t>(index)]; }
  const ITEM& Item(int index) const { return items_[static_cast<std::size_t>(index)]; }
  const char* ItemName(int index) const { return PoolAt(Item(index).name); }
  const char* ItemComment(int index) const { return PoolAt(Item(index).comment); }
  const char* ItemPath(int index) const { return PoolAt(Item(index).path); }
  bool IsLive(int index) const { return Item(index).flags == kItemLive; }

  JSONDataMember& Header() { return header_; }

  //! The header's "content": one object per live item, in item order.
  void BuildDirectory();
  //! Writes the whole project through a new file renamed over the one at path. False (the
  //! old file whole) when it cannot be created or any write fails; "Nothing to Save" and
  //! false without live items. The reason of a failure is in WriteFault.
  bool WriteFile(const char* path);
  //! Reads an open project file (the stream stays open): 1, -1 no zip, -2 a missing or bad
  //! directory or item. A failed read keeps no items.
  int ReadFile(std::FILE* stream);
  ReadFault LastReadFault() const { return read_fault_; }
  const std::string& LastFaultName() const { return fault_name_; }
  const std::string& WriteFault() const { return write_fault_; }

 private:
  JSONDataMember header_;
  std::vector<ITEM> items_;
  std::vector<char> pool_;
  ReadFault read_fault_ = ReadFault::kNone;
  std::string fault_name_;
  std::string write_fault_;
};

//! Item names compared without regard to case (ASCII letters).
bool SameNameNoCase(const char* a, const char* b);
//! True when an item name may be a zip entry and a file name: not empty, no '/' or '\\',
//! not "." or "..", no control character.
bool IsPlainItemName(const std::string& name);
//! The largest entry a project file may hold: the setting PROJECTLIMIT in megabytes.
std::uint64_t ProjectEntryLimit();

}  // namespace quob::projects
