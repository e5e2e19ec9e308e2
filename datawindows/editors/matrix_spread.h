// The matrix windows: a private copy of one REAL array shown as a grid, edited cell by cell
// and written back on Save; and the two selection windows whose picks go into a
// VECTOR[INTEGER]. A window holds its array by name and the symbol table's generation, so
// that a Save after the array was freed (END, Clear Memory, a reset) writes nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/selection/scattered_select.h"
#include "framework/undo/undo_document.h"

namespace quob::language {
class MATRIX;
}  // namespace quob::language

namespace quob::datawindows {

//! The alert of a Save whose array is gone.
inline constexpr const char* kArrayGoneAlert = "The array no longer exists";
//! The alert of a Save while a program runs (and may be writing the array).
inline constexpr const char* kArrayBusyAlert = "The array is not saved while a program runs: save again when it ends or pauses";

//! An array held by name: the object it named while the symbol table's generation is
//! unchanged and the name (for a global) still names it.
struct ArrayHandle {
  std::string name;
  language::MATRIX* object = nullptr;
  std::uint64_t generation = 0;
  bool global = false;  //!< found in the global table when the window was made
  //! The array, or null when it no longer exists.
  language::MATRIX* Resolve() const;
  //! A handle on the array that the name gives (global when it is one).
  static ArrayHandle Of(const char* name, language::MATRIX* array);
};

class MatrixSpread : public framework::undo::EUndoDocument {
 public:
  MatrixSpread(bool read_only, bool modal);
  ~MatrixSpread() override;
  MatrixSpread(const MatrixSpread&) = delete;
  MatrixSpread& operator=(const MatrixSpread&) = delete;

  //! Copies the array's elements (errors 615 without an array, 601 without storage).
  void SetMatrix(const ArrayHandle& array, std::int64_t shape);
  //! Column (which 0) or row (1) labels from strings; fewer than needed: warning 605 and
  //! numbers. The strings are cut to 39 characters.
  void SetLabels(const std::vector<std::string>* labels, int which);
  //! The rows and columns a window shows for an array of a shape.
  static std::pair<std::int64_t, std::int64_t> ShownSize(const language::MATRIX& array, std::int64_t shape);
  //! Whether there are labels enough for needed rows or columns; warning 605 when not.
  static bool LabelsEnough(const std::vector<std::string>& labels, std::int64_t needed);
  //! The window's printf picture ("%14.7lf" by default) and the width read from it.
  void SetPicture(const char* picture);
  void SetHeader(const std::string& lines);

  std::int64_t Rows() const { return rows_; }
  std::int64_t Columns() const { return columns_; }
  //! The element of a cell; null for the upper triangle of a SYMMETRIC array.
  double* ElementAt(std::int64_t row, std::int64_t column);
  const double* ElementAt(std::int64_t row, std::int64_t column) const;
  bool CellPresent(std::int64_t row, std::int64_t column) const { return ElementAt(row, column) != nullptr; }
  std::string CellText(std::int64_t row, std::int64_t column) const;  //!< blank without an element
  std::string ColumnLabel(std::int64_t column) const;
  std::string RowLabel(std::int64_t row) const;
  std::string HeaderLine(int n) const;
  int HeaderLineCount() const { return header_count_; }
  int ColumnWidth() const { return column_width_; }
  int RowLabelWidth() const { return row_label_width_; }
  const char* Picture() const { return picture_; }

  //! "Bad number" unless the text is a missing value or a number.
  bool CheckCellText(const std::string& text) const;
  //! Stores into (row, column) as one "Edit" step; SYMMETRIC r < c stores (c, r). False
  //! when the window is not editable or the text is refused.
  bool StoreCellText(std::int64_t row, std::int64_t column, const std::string& text);
  //! Code 9: the missing value into the current cell.
  void MissingValueCommand();
  //! Tool codes 1 to 11 and 99.
  bool Request(int code);
  bool Editable() const { return editable_; }
  bool Modal() const { return modal_; }

  //! Writes the copy back into the array; an array that no longer exists gets the alert
  //! "The array no longer exists" and false, and so does a Save while a program runs
  //! unpaused (its own alert), as the program may be writing the array.
  bool Save() override;
  //! The frame's close: "Save Changes Before Close?" when changed; once closed the owner's
  //! hook takes the window away (it is destroyed after the close returns).
  bool Close() override;
  std::function<void(MatrixSpread&)> closed;
  //! After every change of the undo steps (an edit, Undo, Redo): the owner's view shows the
  //! window again.
  void StepsChanged() override;
  std::function<void()> steps_changed;
  //! Notification 1025 closes the window (asking first when it was changed).
  void Notify(int code, long argument) override;
  //! The menus: Save greyed, Print and Export enabled, Copy with a selection.
  void UpdateOwnMenus() override;
  //! A modal window's pause is taken once, at construction; this does not take it again.
  void FileNameChanged() override;
  //! Tear-down: a modal window gives its pause back (not below 0).
  virtual void BeforeTeardown();
  //! The export table's cell: empty without an element, "NA" for a missing value.
  std::string ExportCell(std::int64_t row, std::int64_t column) const;

  bool UndoRecord(std::uint32_t type, const void* data, std::uint32_t length) override;
  bool RedoRecord(std::uint32_t type, const void* data, std::uint32_t length) override;

  std::int64_t current_row = 0, current_column = 0;

 protected:
  virtual void SetDimensions(std::int64_t rows, std::int64_t columns);
  std::int64_t shape_ = 1;  //!< the array's shape code (language::MatrixShape)
  std::vector<double> values_;
  bool editable_ = false;
  bool modal_ = false;
  bool torn_down_ = false;

 private:
  std::int64_t rows_ = 0, columns_ = 0;
  int picture_width_ = -1;
  int longest_column_label_ = 1;
  int column_width_ = 14;
  int row_label_width_ = 5;
  int header_count_ = 0;
  std::string header_;
  char picture_[20] = "%14.7lf";
  ArrayHandle array_;
  std::vector<std::string> column_labels_, row_labels_;
};

//! View or edit an array, with a rectangular block selected.
class MatrixDisplay : public MatrixSpread {
 public:
  MatrixDisplay(bool read_only, bool modal);
  void SelectBlock(std::int64_t r1, std::int64_t c1, std::int64_t r2, std::int64_t c2);
  bool HasSelection() const override { return sel_r1_ >= 0; }

 private:
  std::int64_t sel_r1_ = -1, sel_c1_ = -1, sel_r2_ = -1, sel_c2_ = -1;
};

//! A target VECTOR[INTEGER] of a selection window, held like the array.
struct TargetHandle {
  ArrayHandle handle;
  //! Dimensions the target to n elements and gives them (null when it is gone).
  double* Dimension(std::int64_t n) const;
  //! The current elements (empty when gone or without storage).
  std::vector<std::int64_t> Elements() const;
};

//! Whole rows picked; their 1-based numbers go to the target on tear-down.
class MatrixSelect : public MatrixSpread {
 public:
  explicit MatrixSelect(const TargetHandle* target);
  ~MatrixSelect() override;
  void ToggleRow(std::int64_t row);
  void SetRowSelected(std::int64_t row, bool on);
  bool IsRowSelected(std::int64_t row) const { return row >= 0 && row < static_cast<std::int64_t>(rows_selected_.size()) && rows_selected_[static_cast<std::size_t>(row)]; }
  void BeforeTeardown() override;

 protected:
  void SetDimensions(std::int64_t rows, std::int64_t columns) override;

 private:
  std::vector<bool> rows_selected_;
  bool has_target_ = false;
  TargetHandle target_;
};

//! Cells picked under a rule: mode 1 one per row, 2 one per column, 3 a single cell.
class MatrixSelectScattered : public MatrixSpread {
 public:
  MatrixSelectScattered(const TargetHandle* target, bool preselect, int mode);
  ~MatrixSelectScattered() override;
  void ToggleCell(std::int64_t row, std::int64_t column);
  void ClearCells() { cells_.SelectAllCells(0); }
  int Mode() const { return mode_; }
  bool IsCellSelected(std::int64_t row, std::int64_t column) const;
  void BeforeTeardown() override;

 protected:
  void SetDimensions(std::int64_t rows, std::int64_t columns) override;

 private:
  framework::selection::EScatteredSelect cells_;
  bool has_target_ = false;
  bool preselect_ = false;
  int mode_ = 3;
  TargetHandle target_;
};

}  // namespace quob::datawindows
