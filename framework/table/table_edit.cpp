// The edit box's states: empty, loaded (arrows leave the box) and editing (modified or
// clicked into). A load selects the whole text, so typing replaces it.
#include "framework/table/table_edit.h"

#include <algorithm>
#include <cstring>

#include "framework/application.h"
#include "framework/display/scroll_object.h"
#include "framework/ui_request.h"
#include "runtime/application_hooks.h"

namespace quob::framework::table {
namespace {

void Alert(const char* text) {
  if (auto alert = runtime::GetApplicationHooks().alert_box) alert(text);
}

constexpr int kKeyDownMessage = 0x100;

}  // namespace

ETableEdit::ETableEdit() = default;

ETableEdit::~ETableEdit() { DestroyEditor(); }

// Also runs from the destructor, where this class's version is the one called. controls_ is a
// borrowed pointer used here, so controls that made a Done button must outlive the table.
void ETableEdit::DestroyEditor() {
  box_.reset();
  if (done_wanted && controls_ != nullptr) controls_->RemoveDoneButton();
}

// The bits apply in this order and a later one wins: mask 5 first sets read_only, then clears it
// for the button, leaving an editable table in fixed mode. Mask 0 changes nothing.
void ETableEdit::SetEditOptions(int mask) {
  if (mask & kEditReadOnly) {
    read_only = true;
    done_wanted = false;
    in_cell = false;
  }
  if (mask & kEditInCell) {
    read_only = false;
    in_cell = true;
  }
  if (mask & kEditDoneButton) {
    read_only = false;
    done_wanted = true;
  }
}

int ETableEdit::BoxLimit() const {
  const int limit = TextLimit();
  return limit < 0 ? kEditTextLimit : std::min(limit, kEditTextLimit);
}

// --- Layout and the box.

void ETableEdit::LayoutCells() {
  // The call is qualified because MeasureFont is overridden to come back here; unqualified it
  // would recurse without end.
  ETable::MeasureFont();
  const int zeros = display.TextWidth(20, '0');
  editor_width = zeros > 0 ? zeros : 20 * std::max(1, char_width);
  band_height = 2 * line_height;
  // The margin only grows, so a larger one set earlier survives and repeated layouts do not add
  // up.
  if (!in_cell && !read_only) top_margin = std::max(top_margin, band_height);
}

ZoneRect ETableEdit::EditorRect() const {
  // With the window at 0, a line height of 16 and a margin and band of 32, top is 0 + 32 + 8 - 32
  // - 2 = 6 and bottom is 26, so the box lies inside the band.
  const int top = window_rect.top + TopMargin() + line_height / 2 - band_height - 2;
  return {top, 5, top + line_height + 4, 5 + editor_width};
}

ZoneRect ETableEdit::DoneButtonRect() const {
  const ZoneRect box = EditorRect();
  return {box.top, editor_width + 20, box.bottom, editor_width + 100};
}

void ETableEdit::OpenCellEditor() {
  if (box_ || read_only) return;
  EditControls& controls = controls_ != nullptr ? *controls_ : headless_;
  box_ = controls.MakeBox(in_cell, EditorRect());
  box_->SetLimit(BoxLimit());
  if (done_wanted) controls.MakeDoneButton(DoneButtonRect());
  if (!in_cell) box_->Show(true);
}

void ETableEdit::BeginEditAtCursor() {
  if (begun) return;
  begun = true;
  if (!IsEmpty()) MoveEditTo(rows.focus, columns.focus, true);
}

void ETableEdit::OpenEditorIfReady() {
  constexpr int all = display::kZoneShown | display::kZonePlaced | display::kZoneSized;
  if (read_only || (flags & all) != all || IsEmpty()) return;
  MoveEditTo(rows.focus, columns.focus, true);
}

bool ETableEdit::MoveEditTo(std::int64_t row, std::int64_t column, bool skip_commit) {
  if (read_only) return true;
  // A refusal returns before edited_ or the box's text changes, so the user stays on the rejected
  // text.
  if (!skip_commit && !EndCellEdit()) return false;
  // Nothing outside the table is asked for, a table without cells included.
  if (row < 0 || column < 0 || row >= RowCount() || column >= ColumnCount()) return true;
  char text[kCellTextSize] = {};
  TableCellFormat format;
  const int cell_kind = GetCell(row, column, text, format);
  text[kCellTextSize - 1] = 0;
  // Alternate and absent cells are not loaded: the answer is still true and edited_ keeps its
  // former cell.
  if (cell_kind != kCellAlternate && cell_kind != kCellAbsent) {
    edited_ = {row, column};
    SetEditorText(text);
  }
  return true;
}

void ETableEdit::SetEditorText(const char* text) {
  if (!box_) {
    Alert("This should never happen");
    return;
  }
  if (in_cell) box_->Show(false);
  box_->SetText(text);
  box_->SetModified(false);
  box_->SelectAll();
  // Both flags are set before PositionEditor, which does nothing without has_text_ and takes
  // holds_cell back when the cell is not fully visible.
  holds_cell = true;
  has_text_ = true;
  if (in_cell) PositionEditor();
  if (box_focus) box_->TakeFocus();
  box_->Repaint();
  arrows_navigate = true;
  modified = false;
  loaded = true;
}

void ETableEdit::PositionEditor() {
  if (!in_cell || !box_ || !has_text_) return;
  const ZoneRect cell = CellWindowRect(edited_.row, edited_.column);
  // Scrolled out, the box is only hidden: has_text_, edited_ and the typed text stay, so the text
  // can still be committed or shown again.
  if (!CellFullyVisible(cell)) {
    holds_cell = false;
    box_->Show(false);
    return;
  }
  if (!(cell == last_position_) || !box_->Visible()) {
    box_->Show(false);
    box_->Move(cell);
    last_position_ = cell;
  }
  box_->SetLimit(BoxLimit());
  box_->Show(true);
  box_->TakeFocus();
  box_->Repaint();
  box_focus = true;
  holds_cell = true;
}

bool ETableEdit::EndCellEdit() {
  modified = false;
  // The mark is read even while the cell is scrolled out, so a typed text is never lost.
  if (box_ && has_text_) modified = box_->Modified();
  std::string text;
  if (modified) {
    text = box_->Text().substr(0, kEditTextLimit);
    // The parse comes before anything is hidden or cleared, so a refusal leaves the box open with
    // its text. The base version refuses everything; a derived class must override it for an edit
    // to be stored.
    if (!ParseEditText(text.c_str())) return false;
  }
  if (in_cell && box_) box_->Show(false);
  holds_cell = false;
  box_focus = false;
  has_text_ = false;
  if (modified) {
    // has_text_ is already false here, so a commit requested from inside StoreEditText finds
    // nothing pending. StoreEditText must not destroy the box, which is used right after it.
    StoreEditText(text.c_str());
    box_->SetModified(false);
  } else if (in_cell) {
    InvalidateCell(edited_.row, edited_.column);
  }
  return true;
}

// True means the key was used up, even by a refused text, so Enter does not then move the cursor.
// An accepted text is read back through GetCell by the same MoveEditTo call.
bool ETableEdit::CommitIfModified() {
  if (!box_ || !has_text_ || !box_->Modified()) return false;
  MoveEditTo(edited_.row, edited_.column, false);
  return true;
}

bool ETableEdit::RevertEdit() {
  if (!box_ || !has_text_ || !box_->Modified()) return false;
  MoveEditTo(edited_.row, edited_.column, true);
  return true;
}

bool ETableEdit::CommitPending() {
  if (!box_ || !has_text_ || !box_->Modified()) return true;
  return MoveEditTo(edited_.row, edited_.column, false);
}

void ETableEdit::ReportBadNumber() {
  Alert("Bad number");
  if (!box_) return;
  box_->SelectAll();
  box_->TakeFocus();
}

void ETableEdit::Refresh(std::int64_t, std::int64_t, int) {
  if (read_only) return;
  // Once a text has been loaded, a refresh leaves the box alone and so does not overwrite what is
  // being typed.
  if (!loaded) RefreshEditor();
  InvalidateAll();
  if (done_wanted && controls_ != nullptr) controls_->RepaintDoneButton();
}

// --- Drawing over the box.

bool ETableEdit::InvalidateEditedCell(const ZoneRect& rect) {
  if (in_cell && holds_cell && box_ && box_->Visible() && rect.top == last_position_.top &&
      rect.left == last_position_.left) {
    box_->Repaint();
    return false;
  }
  return true;
}

void ETableEdit::ValidateAndRepaint(const ZoneRect&) {
  paint_pending = false;
  PositionEditor();
}

void ETableEdit::AdjustFocusRect(ZoneRect& rect) const {
  if (!in_cell || read_only) return;
  rect.top -= 1;
  rect.left -= 1;
  rect.bottom += 1;
  rect.right += 3;
}

// --- Cursor moves commit on the way.

bool ETableEdit::MoveCursor(std::int64_t row, std::int64_t column, int flag) {
  if (read_only) return ETable::DiffersFromCursor(row, column, flag);
  // Flag 0 onto the cursor's own cell stops here; another flag goes on and reloads without a
  // commit. For a different cell with flag 0, a refused commit answers false and holds back the
  // move.
  if (!ETable::DiffersFromCursor(row, column, flag) && flag == 0) return false;
  return MoveEditTo(row, column, flag != 0);
}

void ETableEdit::MoveCursorTo(std::int64_t row, std::int64_t column, int flag) {
  ETable::MoveCursorTo(row, column, flag);
  PositionEditor();
}

// --- Keys.

bool ETableEdit::OnKey(int message, int key, bool is_key_down) {
  // Key-down messages stay with the table; characters go to the box only while it holds a cell. Of
  // those, codes below 32 such as Tab (9) are left unhandled.
  if (!holds_cell || !box_ || message == kKeyDownMessage) return ETable::OnKey(message, key, is_key_down);
  if (key < 32 || key > 255) return false;
  // Typing on the table starts editing the loaded cell with the typed character.
  box_->ReplaceSelection(static_cast<char>(key));
  box_focus = true;
  box_->TakeFocus();
  return true;
}

void ETableEdit::TypeIntoEditor(int character, bool is_virtual) {
  if (is_virtual) {
    BoxKeyDown(character);
  } else {
    OnKey(0x102, character, false);
  }
}

void ETableEdit::PassToTable(int key) {
  // Handled at once, the key may move the cursor and reload or hide the box while BoxKeyDown is
  // still running; post_key lets the owner delay it.
  if (post_key)
    post_key(key);
  else
    HandleKey(key, true);
}

bool ETableEdit::BoxKeyDown(int key) {
  switch (display::NavigationCode(key)) {
    case display::kNavEnter:
      if (!CommitIfModified()) PassToTable(key);
      return true;
    case display::kNavEscape:
      if (!RevertEdit()) PassToTable(key);
      return true;
    case display::kNavUp:
    case display::kNavDown:
    case display::kNavPageUp:
    case display::kNavPageDown: PassToTable(key); return true;
    case display::kNavLeft:
    case display::kNavRight:
    case display::kNavHome:
    case display::kNavEnd:
      // True after a load, when these keys leave the cell; false after a click, when they stay in
      // the text. Up and Down ignore the flag.
      if (!arrows_navigate) return false;
      PassToTable(key);
      return true;
    default: return false;
  }
}

bool ETableEdit::BoxChar(int character) {
  if (character == '\r' || character == '\n') return true;
  return FilterChar(character);
}

void ETableEdit::BoxClicked() {
  box_focus = true;
  arrows_navigate = false;
}

void ETableEdit::DonePressed() {
  // Posted, so the action does not run inside the button's handler. The lambda captures nothing
  // and looks up the application when it runs, so it does not need this table to still exist.
  SendUiRequest({[] {
                   if (EApplication* app = EApplication::Current()) app->HandleAction(kDoneAction);
                 },
                 UiRequestMode::kPosted});
}

}  // namespace quob::framework::table
