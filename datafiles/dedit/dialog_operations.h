// The small window-framework parts the series-editing dialog is built from, and the three
// shared operations on them: DeleteDialog, HViewScroll's construction and EList's release.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quob::datafiles {

class EDialog;

//! The dialog now running (null: none); a dialog restores the one before it when it ends.
EDialog*& CurrentDialog();
//! Modeless dialogs still open through the main window (each removed when dropped).
std::vector<EDialog*>& OpenModelessDialogs();

//! A dialog: its item arrays, an extra block and its template memory.
class EDialog {
 public:
  EDialog();
  virtual ~EDialog();
  EDialog(const EDialog&) = delete;
  EDialog& operator=(const EDialog&) = delete;

  //! Shows the dialog modelessly (it stays open through the main window).
  void ShowModeless();
  //! Frees what the dialog holds; a second call frees nothing.
  void Release();
  bool Released() const { return released_; }

  std::vector<std::int32_t> item_ids;          //!< the dialog's items
  std::unique_ptr<unsigned char[]> extra;      //!< the extra block (may be absent)
  std::unique_ptr<unsigned char[]> template_;  //!< the loaded template (may be absent)

 private:
  EDialog* previous_ = nullptr;  //!< the dialog current before this one
  bool modeless_ = false;
  bool released_ = false;
};

//! Runs the dialog destructor's work on a dialog the caller built; its memory stays the
//! caller's. Safe after a normal end, after an error and on a dialog never shown.
void DeleteDialog(EDialog& dialog);

//! Scrolling state of a view.
class EViewScroll {
 public:
  EViewScroll() = default;
  virtual ~EViewScroll() = default;
  std::int64_t line_size = 1;
  std::int64_t position = 0;
  std::int64_t range = 0;
};

//! A view that scrolls horizontally.
class HViewScroll : public virtual EViewScroll {
 public:
  HViewScroll();
  std::int64_t column_position = 0;  //!< first column shown
};

//! A list of items in one block of fixed-size slots.
class EList {
 public:
  explicit EList(std::size_t slot_size, std::size_t growth) : slot_size_(slot_size), growth_(growth) {}
  virtual ~EList();
  EList(const EList&) = delete;
  EList& operator=(const EList&) = delete;

  //! Appends a text (cut to the slot, NUL-terminated).
  void Append(const char* text);
  std::size_t Count() const { return count_; }
  const char* Item(std::size_t i) const { return block_.get() + i * slot_size_; }
  bool HasBlock() const { return block_ != nullptr; }

 private:
  std::unique_ptr<char[]> block_;  //!< the item block (null until an item is added)
  std::size_t slot_size_;
  std::size_t growth_;
  std::size_t capacity_ = 0;
  std::size_t count_ = 0;
};

}  // namespace quob::datafiles
