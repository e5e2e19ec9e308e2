// The series-list window base: an item table of series headers, the shown list filtered and
// sorted by the contents settings, type-ahead, undo of list edits, and the data target and
// copy source through which readers import into the list and writers export from it.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/base_copy.h"
#include "datafiles/base_read.h"
#include "datawindows/data_contents.h"
#include "datawindows/series_list_item.h"
#include "framework/undo/undo_buffer.h"

namespace quob::datawindows {

struct MenuCommandState;

//! Message numbers of the series lists.
inline constexpr int kMessageImportSkipped = 5230;  //!< "%d series ... : %s"

class EDataDocument : public framework::undo::EUndo, public datafiles::EDataTarget, public datafiles::ECopySource {
 public:
  EDataDocument();
  ~EDataDocument() override;
  EDataDocument(const EDataDocument&) = delete;
  EDataDocument& operator=(const EDataDocument&) = delete;

  // ---- What derived windows supply ---------------------------------------------------------
  //! Fills the item table from the source; the base answers false.
  virtual bool LoadItems() { return false; }
  //! Copies n values of item k into the buffer; the base copies own values only.
  virtual void FetchValues(std::int64_t key, std::int64_t n, double* out);
  //! Copies the item's calendar; answers the entry at which its dates start (1).
  virtual std::int64_t GetCalendar(std::int64_t key, runtime::ECalendar& calendar);
  //! The item's comment lines for a writer; answers their number.
  virtual int GetComments(std::int64_t key, datafiles::SeriesInfo& info);
  //! Adds or replaces a series by name from a complete record (values in loaded_values).
  virtual void StoreSeries(const SeriesListItem& item);
  //! Whether series dragged from another list may be dropped (the base refuses).
  virtual bool CanAcceptDrop() const { return false; }
  //! Stores dropped series ("Additions", one undo step); answers the number stored.
  virtual int DropItems(const std::vector<SeriesListItem>& items);
  //! What a list kind changes in the menu state of every list (nothing in the base).
  virtual void AdjustMenuState(std::vector<MenuCommandState>&) const {}
  //! Copy, Import and Export as the window does them (the base: no copy; import and export
  //! through the file chooser, which the desktop installs).
  virtual void CopyCommand() {}
  virtual void ImportCommand();
  virtual void ExportCommand();
  //! True when editing commands are greyed.
  virtual bool IsReadOnly() const { return read_only_; }
  void SetReadOnly(bool on) { read_only_ = on; }

  // ---- The item table ----------------------------------------------------------------------
  std::int64_t ItemCount() const { return static_cast<std::int64_t>(items_.size()); }
  const SeriesListItem& Item(std::int64_t key) const { return items_[static_cast<std::size_t>(key - 1)]; }
  //! Appends a copy with the flags, source position and own values; answers the new key.
  std::int64_t AppendItem(const SeriesListItem& item, std::int32_t flags, std::int64_t source, const double* own);
  //! Overwrites the item and merges the flags (0 or 8 before: replaced; else or-ed); marks
  //! the document changed.
  void StoreItem(std::int64_t key, std::int32_t flags, const SeriesListItem& item);
  //! The key of the first item of the name (any case, deleted ones too); -1 when none.
  std::int64_t FindByName(const char* name) const;
  //! A block of values the list owns (freed with the list).
  const double* OwnValues(const double* values, std::int64_t n);
  //! Loads an item's values (into memory that lives until ReleaseLoaded).
  const double* LoadValues(std::int64_t key);
  //! Observation i (1-based) of an item's loaded values.
  double ValueOf(std::int64_t key, std::int64_t i) const;
  void ReleaseLoaded();

  // ---- The shown list ----------------------------------------------------------------------
  //! With reload on: empties the undo buffer and the table and calls LoadItems; then filters
  //! and sorts again and clears the refresh mark.
  void ReloadList(bool reload);
  //! Filters the table into the shown list; answers the number shown.
  std::int64_t RebuildShownList();
  //! Sorts the shown list by the sort key (nothing for 0).
  void Reindex();
  std::int64_t ShownCount() const { return static_cast<std::int64_t>(shown_.size()); }
  std::int64_t KeyAt(std::int64_t line) const { return shown_[static_cast<std::size_t>(line)]; }
  //! The text of line i: "%s\t%lu\t%s\t%s\t%s" of name, count, frequency, dates, comment.
  std::string LineText(std::int64_t line) const;
  //! The column captions.
  static const char* HeaderText() { return "Name\tObs\tF\tDates\tComments"; }
  DataContents& Contents() { return contents_; }
  //! Sets or clears the filter (as the contents dialog does after it ends).
  void SetFilterActive(bool on) { filter_set_ = on; }
  bool FilterActive() const { return filter_set_; }

  // ---- Selection and cursor ----------------------------------------------------------------
  bool IsSelected(std::int64_t line) const { return selected_[static_cast<std::size_t>(line)] != 0; }
  void Select(std::int64_t line, bool on) { selected_[static_cast<std::size_t>(line)] = on ? 1 : 0; }
  void SelectOnly(std::int64_t line);
  void SelectAll();
  void ClearSelection();
  std::int64_t SelectedCountOfLines() const;
  //! The keys of the selected lines in list order.
  std::vector<std::int64_t> SelectedKeys() const;
  std::int64_t CursorLine() const { return cursor_; }

  // ---- Type-ahead --------------------------------------------------------------------------
  //! A typed character (8 is Backspace); false when the list handles the key itself (also
  //! whenever the list is not sorted by name). Moves the cursor to the first line whose name
  //! starts with the typed text.
  bool TypeAhead(int character);
  const std::string& TypedText() const { return typed_; }

  // ---- State -------------------------------------------------------------------------------
  bool IsModified() const { return modified_; }
  void SetModified(bool on) { modified_ = on; }
  bool RefreshPending() const { return refresh_pending_; }
  void MarkRefreshPending() { refresh_pending_ = true; }
  //! The state notification: rebuilds the shown list when a refresh is pending.
  virtual void StateRefresh();
  //! Undo and Redo as commands: a step, then the list marked for refresh.
  void UndoCommand();
  void RedoCommand();

  // ---- EUndo -------------------------------------------------------------------------------
  bool UndoRecord(std::uint32_t kind, const void* data, std::uint32_t length) override;
  bool RedoRecord(std::uint32_t kind, const void* data, std::uint32_t length) override;
  //! Lines repainted by kind-1 records since the last call (tests and views).
  std::vector<std::int64_t> TakeRepainted();
  //! Marks the lines of a key for repainting.
  void RefreshItem(std::int64_t key) { repainted_.push_back(key); }

  // ---- EDataTarget -------------------------------------------------------------------------
  bool WantSeries(datafiles::TransferRecord& record) override;
  bool PrepareSeries(datafiles::TransferRecord& record) override;
  void StoreValue(std::int64_t n, datafiles::TransferRecord& record, double value) override;
  void EndSeries(datafiles::TransferRecord& record, const runtime::ECalendar& calendar,
                 const datafiles::SeriesInfo* info) override;
  bool AcceptCalendar() override;
  void BeginSeries() override { AcceptCalendar(); }
  //! Names an import passed over because they are invalid.
  const std::vector<std::string>& SkippedNames() const { return skipped_; }
  //! Frees the buffers of an import that ended.
  void EndImport();
  //! After an import: one alert naming how many series were skipped and the first names.
  void ReportSkipped();

  // ---- ECopySource -------------------------------------------------------------------------
  std::int64_t SeriesCount() override;
  void NextSeries(datafiles::CopyInfo& info, datafiles::SeriesInfo* comments) override;
  void ValueAt(std::int64_t n, datafiles::CopyInfo& info) override;

 protected:
  //! Keys the copy source hands out (the selected lines, else every shown line).
  std::vector<std::int64_t> CopyKeys() const;
  //! Empties the item table.
  void ClearItems();

 private:
  bool RecordEdit(std::uint32_t kind, const void* data, std::uint32_t length, bool redo);

  std::vector<SeriesListItem> items_;
  std::deque<std::unique_ptr<double[]>> own_blocks_;
  std::deque<std::vector<double>> loaded_;
  std::vector<std::int64_t> loaded_keys_;  // the items LoadValues pointed at loaded_
  DataContents contents_;
  bool filter_set_ = false;
  std::vector<std::int64_t> shown_;
  std::vector<char> selected_;
  std::int64_t cursor_ = 0;
  std::string typed_;
  bool modified_ = false;
  bool refresh_pending_ = false;
  bool read_only_ = false;
  std::vector<std::int64_t> repainted_;
  // Import state.
  std::deque<std::vector<double>> import_values_;  //!< one buffer per series being read
  std::vector<std::string> skipped_;
  // Copy state.
  std::vector<std::int64_t> copy_keys_;
  std::size_t copy_next_ = 0;
};

//! The rule of series names: after optional blanks a letter, "_" or "%", then letters,
//! digits, "_", "$" or "%"; trailing blanks end it. The name upper-cased into out (17 bytes).
bool ValidSeriesName(const char* text, char* out);

}  // namespace quob::datawindows
