/*
 * Searches a table's valid numbers for a value or an extreme and makes the hit the current cell.
 * Both searches hand a visitor to WalkNumbers, which sees the table through its virtual size and
 * number methods. The installed find dialog is shared by the whole process.
 */
#include "framework/documents/table_document.h"

#include <cmath>
#include <utility>

#include "framework/documents/value_match.h"
#include "framework/menus/menu_bar.h"
#include "runtime/application_hooks.h"
#include "runtime/missing_value.h"

namespace quob::framework::documents {
namespace {

// Built on first use, so a dialog can be installed even during static initialisation.
ValueFindDialog& Dialog() {
  static ValueFindDialog dialog;
  return dialog;
}

}  // namespace

void SetValueFindDialog(ValueFindDialog dialog) { Dialog() = std::move(dialog); }

// Calling an empty std::function throws, hence the test first.
bool RunValueFindDialog(double& value) { return Dialog() && Dialog()(value); }

void EnableViewOnlyMenu() {
  menus::MenuBar* bar = menus::CurrentMenuBar();
  if (bar == nullptr) return;
  for (int command : {10010, 10005, 10031}) bar->EnableItem(command, true);
  for (int command : {10006, 10007, 10032, 10033, 10068}) bar->EnableItem(command, false);
  for (int command = 10023; command <= 10028; ++command) bar->EnableItem(command, false);
  for (int command = 10062; command <= 10067; ++command) bar->EnableItem(command, false);
}

ETwoDDisplayDocument::ETwoDDisplayDocument(int edit_options, int display_mask, int drag_mask)
    : table_edit_options(edit_options) {
  // The array order ties bits to options: mask 0x0A has bits 1 and 3, which set B and D.
  std::int16_t* options[] = {&option_a, &option_b, &option_c, &option_d, &option_e};
  for (int bit = 0; bit < 5; ++bit) *options[bit] = (display_mask >> bit) & 1;
  selection_model = (display_mask & 32) ? 1 : (display_mask & 64) ? 2 : 0;
  SetOptions(drag_mask);
}

template <class Visit>
void ETwoDDisplayDocument::WalkNumbers(Visit visit) const {
  const std::int64_t rows = TableRows(), columns = TableColumns();
  for (std::int64_t r = 0; r < rows; ++r)
    for (std::int64_t c = 0; c < columns; ++c) {
      double v = 0;
      // CellNumber must come first, since it fills v for the other two tests.
      if (CellNumber(r, c, v) && runtime::IsValidValue(v) && !visit(r, c, v)) return;
    }
}

bool ETwoDDisplayDocument::FindValue() {
  double target = 0;
  if (!RunValueFindDialog(target)) return false;
  bool found = false;
  WalkNumbers([&](std::int64_t r, std::int64_t c, double v) {
    if (!ValueMatches(v, target)) return true;
    MoveToCell(r, c);
    UpdateFocusBox();
    found = true;
    return false;
  });
  if (!found)
    if (auto alert = runtime::GetApplicationHooks().alert_box) alert("Not found");
  return found;
}

bool ETwoDDisplayDocument::FindExtreme(bool largest) {
  bool found = false;
  double best = 0;
  std::int64_t best_row = 0, best_column = 0;
  WalkNumbers([&](std::int64_t r, std::int64_t c, double v) {
    // The first number is taken whatever its value, so the initial 0 cannot beat a table of
    // negatives; the strict comparison keeps the earlier of two ties.
    if (!found || (largest ? v > best : v < best)) {
      found = true;
      best = v;
      best_row = r;
      best_column = c;
    }
    return true;
  });
  if (found) {
    MoveToCell(best_row, best_column);
    UpdateFocusBox();
  }
  return found;
}

}  // namespace quob::framework::documents
