/*
 * Moves regressors between a wizard's edit field and a RegressItemList. The field's text is parsed
 * into the list, the list can be edited in a modal dialog, and its group texts are written back. A
 * wizard can also start from the last regression, which fills a list and picks the dependent
 * variable's row.
 */
#include "wizards/regression_wizard_dialog.h"

#include "language/equation_last_regression.h"
#include "wizards/regressors_dialog.h"
#include "wizards/series_choices.h"

namespace quob::wizards {
namespace {

constexpr std::size_t kRegressorFieldLength = 4000;

}  // namespace

bool RegressionWizardDialogClass::ReadRegressorField(int item, RegressItemList& list) {
  std::size_t at = 0;
  if (list.Parse(GetItemString(item, kRegressorFieldLength), at)) return true;
  SetItemFocus(item);
  SetItemSelection(item, static_cast<int>(at), static_cast<int>(at));
  return false;
}

void RegressionWizardDialogClass::WriteRegressorField(int item, const RegressItemList& list) {
  TextList texts;
  list.AddTexts(texts);
  std::string text;
  for (const std::string& group : texts) text += group + " ";
  SetItemText(item, text.substr(0, kRegressorFieldLength));
}

bool RegressionWizardDialogClass::PickRegressorsForField(int item, RegressItemList& list) {
  if (!ReadRegressorField(item, list)) return false;
  // Taken after the read and before the dialog, so the answer compares field text and not lists.
  const std::string before = GetItemString(item, kRegressorFieldLength);
  RegressorsDialogClass dialog(list);
  if (dialog.RunModal() != 1) return false;  // the field keeps its text; the next read discards the edit
  WriteRegressorField(item, list);
  return GetItemString(item, kRegressorFieldLength) != before;
}

void RegressionWizardDialogClass::LoadLastRegression(RegressItemList& list) {
  language::LastRegressionView view;
  if (!language::FindLastRegression(&view) || (view.flags & language::kRegressionMakesEquation) == 0) return;
  // The list is filled even when the dependent variable has no row; the combo box then keeps its
  // selection.
  list.LoadPairs(view.terms, static_cast<std::size_t>(view.count));
  if (const int row = RowOfSeries(view.dependent); row >= 0) SetComboSelection(kDependentVariableItem, row);
}

}  // namespace quob::wizards
