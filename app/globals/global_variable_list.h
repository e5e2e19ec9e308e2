// The list of global variables ("All S&ymbols"): every name of the global symbol table with
// its type and a short value, as a table model over a snapshot of the table. The snapshot
// is taken only at rest or while a program pauses, and names are deleted only then, so the
// list never reads or changes the table while a program writes it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quob::language {
class MATRIX;
}

namespace quob::app::globals {

inline constexpr int kNameColumn = 0, kTypeColumn = 1, kValueColumn = 2;
inline constexpr int kShownNameLength = 15;  //!< names are shown with at most this many characters

//! One listed name, copied from its symbol entry when the snapshot was taken.
struct GlobalRow {
  char name[kShownNameLength + 1];  //!< cut at 15 characters
  char full_name[17];               //!< the entry's whole name, to find it again
  std::int64_t kind;
  std::int64_t type;
  void* value;
  char type_text[48];
  char value_text[48];
};

class GlobalVariableList {
 public:
  //! Opens a real vector or matrix in a matrix window (name, array, category of its type);
  //! none until the matrix windows exist, and Open stays greyed.
  using OpenMatrix = std::function<void(const std::string& name, language::MATRIX* array, std::int64_t category)>;

  GlobalVariableList();
  static const char* Title() { return "List of Global Variables"; }
  static const char* ColumnTitle(int column);
  static int ColumnWidth(int column);  //!< in copies of "N", "N" and "0"

  //! Rebuilds the rows from the global symbol table; false (rows kept, refresh pending)
  //! while a program runs.
  bool Fill();
  long RowCount() const { return static_cast<long>(order_.size()); }
  //! The text of a cell by display row (sorted by name, bytes compared).
  std::string CellText(long row, int column) const;
  const GlobalRow& Row(long row) const { return rows_[order_[static_cast<std::size_t>(row)]]; }

  //! "&Delete" (10027): enabled with at least one row and no program running.
  bool DeleteEnabled() const;
  //! Removes the names of the display rows from the symbol table, then rebuilds the rows.
  //! Nothing while a program runs.
  void DeleteSelected(const std::vector<long>& rows);
  //! "Edit" (10034) and a double click: enabled for a real vector or matrix with storage,
  //! while the matrix windows exist and no program runs.
  bool OpenEnabled(long row) const;
  bool OpenEntry(long row);

  //! 517 (global names changed) marks a refresh; 1027 refills when one is pending and the
  //! window is visible.
  void Notify(int code);
  void OnFocus();  //!< gaining the focus refills when a refresh is pending
  bool RefreshPending() const { return refresh_pending_; }
  bool visible = true;

  OpenMatrix open_matrix;
  //! Whether a program is running now (not paused); by default a run from a window.
  std::function<bool()> program_running;

 private:
  bool Running() const;
  std::vector<GlobalRow> rows_;
  std::vector<std::uint32_t> order_;  // display order: row indexes sorted by name
  bool refresh_pending_ = false;
};

}  // namespace quob::app::globals
