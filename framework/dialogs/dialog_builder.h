// Assembles a dialog in memory: items placed in rows from their texts and kinds, the
// buttons in a row at the bottom, written out as a DialogTemplate.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/dialogs/dialog_template.h"

namespace quob::framework::dialogs {

//! Placement flags of DialogBuilder::AddItem (other bits are kept for the caller).
enum PlacementFlag : int {
  kPlaceButton = 1,     //!< a button, laid out by ArrangeButtons
  kPlaceGap = 2,        //!< the new row starts 8 units further down
  kPlaceSameRow = 4,    //!< in the current row, 2 units right of the previous item
  kPlaceAdjacent = 8,   //!< in the current row, at the previous item's right edge
  kPlaceFirstFocus = 16,  //!< the item takes the first focus
};

//! Width in dialog units of a text of a kind in the dialog font (0 for no text).
int MeasureDialogText(std::string_view text, int kind);

class DialogBuilder {
 public:
  struct Item {
    DialogRect measured;  //!< the rectangle used when measuring the content
    DialogRect placed;    //!< the rectangle written into the template
    int width = 0, height = 0, base_height = 0;
    int kind = 0, flags = 0;
    int binding = -1;  //!< index of the binding record's first word, -1 for none
    std::string text;
  };

  //! Adds an item measured from its text (width_chars > 0: that many "0"s wide); binding
  //! is a record whose first word is its length in words, or empty. Answers the index.
  int AddItem(int kind, int flags, int width_chars, std::string_view text,
              std::span<const std::int64_t> binding = {});
  //! Adds an item without text, rows rows high.
  int AddItemSized(int kind, int flags, int width_chars, int rows,
                   std::span<const std::int64_t> binding = {});
  //! Centres the current row's items vertically.
  void EndRow(int last_index);
  //! Moves a following same-row item to 2 units right of item index, and so on.
  void ReflowRow(int index);
  //! Gives the listed items (1-based, a list that may end with 0) the largest width.
  void EqualizeWidths(std::span<const int> items);
  //! Replaces an item's text (1-based) and measures it again.
  void SetItemText(int item, std::string_view text);
  //! Lays out the buttons and fixes the dialog's size; the item count.
  int ArrangeButtons();
  //! The template; the identifiers follow the button count given.
  DialogTemplate BuildTemplate(DialogRect& size, std::string_view title, int button_count) const;

  const std::vector<Item>& Items() const { return items_; }
  Item& ItemAt(int index) { return items_.at(static_cast<std::size_t>(index)); }
  //! The binding record of an item (1-based), empty when it has none.
  std::span<const std::int64_t> ItemBinding(int item) const;
  const DialogRect& Cursor() const { return cursor_; }

 private:
  void Place(Item& item);
  int Append(Item item, std::span<const std::int64_t> binding);

  DialogRect cursor_{10, 10, 0, 0};
  int row_top_ = 10;
  std::vector<Item> items_;
  std::vector<std::int64_t> bindings_;
};

}  // namespace quob::framework::dialogs
