// The headless box keeps a text, a selection and a modification mark as an edit control does.
#include "framework/table/cell_edit_box.h"

namespace quob::framework::table {

void HeadlessEditBox::SetText(const std::string& t) {
  // A limit of zero or less leaves the text empty. The modification mark is not touched, so only
  // typing sets it.
  text = t.substr(0, static_cast<std::size_t>(limit > 0 ? limit : 0));
  selection_start = selection_end = text.size();
}

void HeadlessEditBox::SelectAll() {
  selection_start = 0;
  selection_end = text.size();
}

void HeadlessEditBox::ReplaceSelection(char character) {
  text.erase(selection_start, selection_end - selection_start);
  // The selection is erased first, which can make room: with limit 3 and "abc" all selected, x
  // gives "x". With the caret at the end, x is dropped, yet the box still counts as modified.
  if (text.size() < static_cast<std::size_t>(limit)) {
    text.insert(text.begin() + static_cast<long>(selection_start), character);
    ++selection_start;
  }
  selection_end = selection_start;
  modified = true;
}

void HeadlessEditBox::Type(const std::string& typed) {
  for (char c : typed) ReplaceSelection(c);
}

std::unique_ptr<CellEditBox> HeadlessEditControls::MakeBox(bool in_cell, const display::ZoneRect& rect) {
  auto made = std::make_unique<HeadlessEditBox>();
  made->visible = !in_cell;
  made->rect = rect;
  // A plain pointer beside the caller's ownership, valid only while the caller keeps the box.
  box = made.get();
  return made;
}

}  // namespace quob::framework::table
