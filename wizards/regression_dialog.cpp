/*
 * Collects the settings of a linear regression and writes them as program lines. The chosen method
 * steers everything: UpdateItems shows and enables the fields it uses, Validate checks just those,
 * and OnAccept remembers and writes them. The two regressor lists are refilled from their text
 * fields in Validate, and OnAccept writes from the lists, so Validate has to succeed first.
 * Settings live in Remembered().regression between runs, and OnInit starts from them.
 */
#include "wizards/regression_dialog.h"

#include <cstdio>

#include "datawindows/dialogs/description_item.h"
#include "estimation/least_squares/instrument_list.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "language/working_calendar.h"
#include "runtime/application_hooks.h"
#include "wizards/series_choices.h"
#include "wizards/wizard_memory.h"

namespace quob::wizards {
namespace {

namespace fd = framework::dialogs;
using datawindows::DescriptionItem;

constexpr int kItems = 48;
// Numbers are positions in the layout counted from 1; from the third entry on, the control id is
// 1000 plus the position. Inserting an entry shifts every later constant and the literal ranges in
// UpdateItems.
constexpr int kClear = 3, kDependent = 5, kMethod = 7, kStartSpin = 11, kEndSpin = 13, kSmpl = 15, kSpread = 17;
constexpr int kRegressors = 19, kPickRegressors = 20, kInstrumentsLabel = 21, kInstruments = 22, kPickInstruments = 23;
constexpr int kRobust = 24, kLags = 26, kLagWindow = 28, kAr1Method = 30, kRho = 32, kEstimator = 34, kQuantile = 36;
constexpr int kSelection = 38, kEnter = 40, kStay = 42, kResiduals = 44, kShowOutput = 45, kShowVcv = 46, kDefine = 48;
constexpr std::int64_t kEquationType = 6;

// The order is shared with the rows of kMethods, the instruction table in OnAccept and the
// remembered method number. HasRobustGroup also needs the first three to stay together.
enum Method { kLeastSquares, kTwoStage, kGmm, kAr1, kAr1Iv, kRobustRegression, kStepwise };
// kUserInput must stay last, because the keyword table in OnAccept has no entry for it.
enum Ar1Row { kHildrethLu, kCorc, kMlIterated, kMlGrid, kPraisWinsten, kUserInput };
// The order matches kSelections and the keyword table kSelect in OnAccept.
enum SelectionRow { kBoth, kForward, kBackward };
// The row after the four of kLagWindows; OnInit adds it only for a panel calendar.
constexpr int kPanelClustered = 4;

constexpr const char* kMethods = "Least Squares\nTwo Stage Least Squares\nGMM (IV with Optimal Weights)\nAR(1) Regression\n"
                                 "AR(1)-Instrumental Variables\nRobust Regression\nStepwise Regression";
constexpr const char* kLagWindows = "Truncated (Flat)\nNewey-West(Bartlett)\nParzen\nQuadratic Spectral";
constexpr const char* kAr1Methods = "Grid Search(Hildreth-Lu)\nIterated (CORC/Fair)\nML-Iterated\nML-Grid Search\n"
                                    "Iterated (Prais-Winsten)\nUser Input";
constexpr const char* kEstimators = "LAD (Least Absolute Deviations)\nQuantile Regression";
constexpr const char* kSelections = "Stepwise (Forward & Backward)\nForward\nBackward";

// Decides in one place whether the instrument field is enabled, checked and written.
bool TakesInstruments(int method) { return method == kTwoStage || method == kGmm || method == kAr1Iv; }
bool HasRobustGroup(int method) { return method >= kLeastSquares && method <= kGmm; }
bool HasAr1Group(int method) { return method == kAr1 || method == kAr1Iv; }

// %g keeps six significant digits and drops trailing zeros, so 0.050 is written as 0.05 and 4.0 as
// 4.
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text made only of blanks gives an empty string; without this test substr would get npos as its
  // start and throw.
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool PanelCalendar() { return language::WorkingCalendar().panel_kind != runtime::kNoPanel; }

}  // namespace

void RegisterRegressionDescription() {
  fd::DialogTemplate layout;
  layout.title = "Univariate Linear Regressions";
  layout.width = 460;
  layout.height = 255;
  layout.point_size = 10;
  const std::uint32_t tab = fd::kStyleTabStop;
  const std::uint32_t list = tab | fd::kStyleDropDownList | fd::kStyleVScroll;
  const std::uint32_t combo = tab | fd::kStyleDropDown | fd::kStyleVScroll;
  const std::uint32_t edit = tab | fd::kStyleBorder;
  const std::uint32_t lines = edit | fd::kStyleMultiLine | fd::kStyleVScroll;
  // The order of the entries defines the item numbers, so a new control belongs at the end unless
  // the constants are changed with it.
  layout.items = {
      DescriptionItem(fd::kPushButton, 1, tab | fd::kStyleDefault, 330, 234, 55, 14, "OK"),
      DescriptionItem(fd::kPushButton, 2, tab, 395, 234, 55, 14, "Cancel"),
      DescriptionItem(fd::kPushButton, 1003, tab, 10, 234, 70, 14, "Clear Settings"),
      DescriptionItem(fd::kStaticText, 1004, 0, 10, 9, 88, 10, "Dependent Variable"),
      DescriptionItem(fd::kDropDownList, 1005, list, 100, 7, 120, 100, ""),
      DescriptionItem(fd::kStaticText, 1006, 0, 10, 25, 88, 10, "Method"),
      DescriptionItem(fd::kDropDownList, 1007, list, 100, 23, 128, 100, ""),
      DescriptionItem(fd::kStaticText, 1008, 0, 10, 43, 88, 10, "Sample Start and End"),
      DescriptionItem(fd::kStaticText, 1009, 0, 100, 55, 128, 10, "(Leave Blank for Full Range)"),
      DescriptionItem(fd::kEditBox, 1010, edit, 100, 41, 50, 12, ""),
      DescriptionItem(fd::kUpDown, 1011, 0, 150, 41, 10, 12, ""),
      DescriptionItem(fd::kEditBox, 1012, edit, 166, 41, 50, 12, ""),
      DescriptionItem(fd::kUpDown, 1013, 0, 216, 41, 10, 12, ""),
      DescriptionItem(fd::kStaticText, 1014, 0, 10, 71, 88, 10, "SMPL Series"),
      DescriptionItem(fd::kComboEdit, 1015, combo, 100, 69, 128, 100, ""),
      DescriptionItem(fd::kStaticText, 1016, 0, 10, 87, 88, 10, "Spread Series"),
      DescriptionItem(fd::kComboEdit, 1017, combo, 100, 85, 128, 100, ""),
      DescriptionItem(fd::kStaticText, 1018, 0, 10, 104, 150, 10, "Explanatory Variables"),
      DescriptionItem(fd::kEditBox, 1019, lines, 10, 116, 200, 50, ""),
      DescriptionItem(fd::kPushButton, 1020, tab, 212, 116, 16, 14, "..."),
      DescriptionItem(fd::kStaticText, 1021, 0, 10, 172, 150, 10, "Instruments"),
      DescriptionItem(fd::kEditBox, 1022, lines, 10, 184, 200, 40, ""),
      DescriptionItem(fd::kPushButton, 1023, tab, 212, 184, 16, 14, "..."),
      // The robust, AR1, estimator and stepwise groups share one place: one is shown.
      DescriptionItem(fd::kCheckBox, 1024, tab, 240, 8, 180, 12, "Robust (HAC) Standard Errors"),
      DescriptionItem(fd::kStaticText, 1025, 0, 240, 27, 95, 10, "Lags/Bandwidth"),
      DescriptionItem(fd::kEditBox, 1026, edit, 340, 25, 50, 12, ""),
      DescriptionItem(fd::kStaticText, 1027, 0, 240, 43, 95, 10, "Lag Window Type"),
      DescriptionItem(fd::kDropDownList, 1028, list, 340, 41, 110, 100, ""),
      DescriptionItem(fd::kStaticText, 1029, 0, 240, 11, 95, 10, "AR1 Method"),
      DescriptionItem(fd::kDropDownList, 1030, list, 340, 9, 110, 100, ""),
      DescriptionItem(fd::kStaticText, 1031, 0, 240, 27, 95, 10, "Input Value"),
      DescriptionItem(fd::kEditBox, 1032, edit, 340, 25, 50, 12, ""),
      DescriptionItem(fd::kStaticText, 1033, 0, 240, 11, 95, 10, "Estimator"),
      DescriptionItem(fd::kDropDownList, 1034, list, 340, 9, 110, 100, ""),
      DescriptionItem(fd::kStaticText, 1035, 0, 240, 27, 95, 10, "Quantile"),
      DescriptionItem(fd::kEditBox, 1036, edit, 340, 25, 50, 12, ""),
      DescriptionItem(fd::kStaticText, 1037, 0, 240, 11, 95, 10, "Selection Method"),
      DescriptionItem(fd::kDropDownList, 1038, list, 340, 9, 110, 100, ""),
      DescriptionItem(fd::kStaticText, 1039, 0, 240, 27, 95, 10, "Sig Level to Enter"),
      DescriptionItem(fd::kEditBox, 1040, edit, 340, 25, 50, 12, ""),
      DescriptionItem(fd::kStaticText, 1041, 0, 240, 43, 95, 10, "Sig Level to Stay"),
      DescriptionItem(fd::kEditBox, 1042, edit, 340, 41, 50, 12, ""),
      DescriptionItem(fd::kStaticText, 1043, 0, 240, 105, 95, 10, "Residuals To"),
      DescriptionItem(fd::kComboEdit, 1044, combo, 340, 103, 110, 100, ""),
      DescriptionItem(fd::kCheckBox, 1045, tab, 240, 125, 160, 12, "Show Standard Output"),
      DescriptionItem(fd::kCheckBox, 1046, tab, 240, 141, 160, 12, "Show VCV of Coefficients"),
      DescriptionItem(fd::kStaticText, 1047, 0, 240, 161, 95, 10, "Define Equation"),
      DescriptionItem(fd::kEditBox, 1048, edit, 340, 159, 80, 12, ""),
  };
  fd::RegisterDialogTemplate("RegressionDialog", layout);
}

RegressionDialogClass::RegressionDialogClass() : RegressionWizardDialogClass("RegressionDialog", kItems) {}

// Fills every list before selecting in it, loads both regressor lists and their fields, and leaves
// UpdateItems to the end because it reads the selections and check boxes set before.
void RegressionDialogClass::OnInit() {
  const RegressionSettings& r = Remembered().regression;
  FillSeriesCombo(kDependent);
  AddComboLines(kMethod, kMethods);
  SetComboSelection(kMethod, r.method);
  for (int item : {kSmpl, kSpread}) FillComboBox(item, &ListSeriesNamesWithBlank, nullptr);
  FillComboBox(kResiduals, &ListSeriesNames, nullptr);
  // Residuals go into no series until one is typed or chosen.
  SetComboSelection(kResiduals, -1);
  SetItemEmpty(kResiduals);
  AddComboLines(kLagWindow, kLagWindows);
  if (PanelCalendar()) AddComboLines(kLagWindow, "Panel Clustered");
  // Row 4 may be remembered from a panel calendar. Without a panel there are four rows, 4 < 4
  // fails and row 0 is chosen.
  SetComboSelection(kLagWindow, r.lag_window < ComboCount(kLagWindow) ? r.lag_window : 0);
  AddComboLines(kAr1Method, kAr1Methods);
  SetComboSelection(kAr1Method, r.ar1_method);
  AddComboLines(kEstimator, kEstimators);
  SetComboSelection(kEstimator, r.estimator);
  AddComboLines(kSelection, kSelections);
  SetComboSelection(kSelection, r.selection);
  SetCheck(kRobust, r.robust ? 1 : 0);
  SetCheck(kShowOutput, r.show_output ? 1 : 0);
  SetCheck(kShowVcv, r.show_vcv ? 1 : 0);
  SetItemText(kLags, Number(r.lags));
  SetItemText(kRho, Number(r.rho));
  SetItemText(kQuantile, Number(r.quantile));
  SetItemText(kEnter, Number(r.enter_level));
  SetItemText(kStay, Number(r.stay_level));
  // These inherited members tie the range spinners to the dependent variable, and must be set
  // before the spinners are used.
  start_spinner_item = kStartSpin;
  end_spinner_item = kEndSpin;
  range_series_item = kDependent;
  regressors_.Clear();
  // The field's text is produced from the list, so the list has to be loaded first.
  LoadLastRegression(regressors_);
  WriteRegressorField(kRegressors, regressors_);
  instruments_.Clear();
  // The instruments already in force are the proposal; with none the field stays as it is.
  const std::vector<language::EquationTerm>& current = estimation::InstrumentList();
  if (!current.empty()) {
    instruments_.LoadPairs(current.data(), current.size());
    WriteRegressorField(kInstruments, instruments_);
  }
  SetItemFocus(kDependent);
  UpdateItems();
}

// Brings visibility and greying in line with the current selections. It has to run after any
// change to the method, the AR1 method, the estimator, the selection method or the robust box,
// whether made by the user or by code.
void RegressionDialogClass::UpdateItems() {
  const int method = GetComboSelection(kMethod);
  // Each range covers one whole group including its labels. At most one of the four conditions
  // holds for a method, so the overlapping groups do not appear together.
  for (int item = 24; item <= 28; ++item) ShowItem(item, HasRobustGroup(method));
  for (int item = 29; item <= 32; ++item) ShowItem(item, HasAr1Group(method));
  for (int item = 33; item <= 36; ++item) ShowItem(item, method == kRobustRegression);
  for (int item = 37; item <= 42; ++item) ShowItem(item, method == kStepwise);
  for (int item = kInstrumentsLabel; item <= kPickInstruments; ++item) EnableItem(item, TakesInstruments(method));
  if (HasRobustGroup(method)) {
    // GMM forces the box on and greys it. The tick is set before it is read below, so the lag
    // fields are enabled for GMM as well.
    if (method == kGmm) SetCheck(kRobust, 1);
    EnableItem(kRobust, method != kGmm);
    const bool robust = GetCheck(kRobust) != 0;
    for (int item = 25; item <= 28; ++item) EnableItem(item, robust);
  }
  if (HasAr1Group(method)) {
    const bool user = GetComboSelection(kAr1Method) == kUserInput;
    // Item 31 is the label "Input Value"; it is greyed together with its field.
    EnableItem(31, user);
    EnableItem(kRho, user);
  }
  if (method == kRobustRegression) {
    // Row 1 is quantile regression; LAD in row 0 takes no quantile.
    const bool quantile = GetComboSelection(kEstimator) == 1;
    EnableItem(35, quantile);
    EnableItem(kQuantile, quantile);
  }
  if (method == kStepwise) {
    const int selection = GetComboSelection(kSelection);
    // Forward selection only adds variables and needs no level to stay, backward only drops them
    // and needs no level to enter. The combined method uses both.
    EnableItem(39, selection != kBackward);
    EnableItem(kEnter, selection != kBackward);
    EnableItem(41, selection != kForward);
    EnableItem(kStay, selection != kForward);
  }
}

void RegressionDialogClass::ClearSettings() {
  SetComboSelection(kMethod, kLeastSquares);
  SetCheck(kRobust, 0);
  SetCheck(kShowOutput, 1);
  SetComboSelection(kDependent, -1);
  // A combo with an edit part can hold typed text that is no row, so the selection and the text
  // are both cleared.
  SetComboSelection(kResiduals, -1);
  SetItemEmpty(kResiduals);
  SetComboSelection(kSmpl, -1);
  SetItemEmpty(kSmpl);
  SetComboSelection(kSpread, -1);
  SetItemEmpty(kSpread);
  // The lists go together with their text fields, or the picker buttons would start from
  // regressors no longer on screen.
  regressors_.Clear();
  instruments_.Clear();
  SetItemEmpty(kRegressors);
  SetItemEmpty(kInstruments);
  // Code has changed the method and the robust box here, so the fields must be adjusted
  // explicitly.
  UpdateItems();
}

bool RegressionDialogClass::ItemChanged(int item, int message, int code) {
  // The button items are recognised by number alone; only the spinners also depend on the kind of
  // message.
  if (item == kClear) {
    ClearSettings();
  } else if (item == kPickRegressors) {
    // The picker gets the field and its list together, since both describe the same regressors.
    PickRegressorsForField(kRegressors, regressors_);
  } else if (item == kPickInstruments) {
    PickRegressorsForField(kInstruments, instruments_);
  } else if (message == fd::kItemNotify && (item == kStartSpin || item == kEndSpin)) {
    StepRangeItem(item, item == kStartSpin, RangeKind::kChosenSeries, nullptr, code);
  } else if (item == kMethod || item == kAr1Method || item == kEstimator || item == kSelection || item == kRobust) {
    UpdateItems();  // a check box toggles itself
  }
  return true;
}

// Stops at the first fault and returns false. Fields that the chosen method does not use are left
// out, so old contents in a hidden or greyed field do not block OK.
bool RegressionDialogClass::Validate() {
  const int method = GetComboSelection(kMethod);
  if (!CheckSeriesChosen(kDependent)) return false;
  if (!CheckRange(kStartSpin, kEndSpin)) return false;
  // Each group of a card is one part of its line.
  auto read = [this](int item, RegressItemList& list) {
    // Reading replaces the list by what the field says now, including edits typed by hand after
    // the last use of the picker.
    if (!ReadRegressorField(item, list)) return false;
    TextList groups;
    list.AddTexts(groups);
    for (const std::string& group : groups)
      if (!CheckLinePart(item, group.size())) return false;
    return true;
  };
  if (!read(kRegressors, regressors_)) return false;
  // For other methods the instrument field is neither parsed nor written.
  if (TakesInstruments(method) && !read(kInstruments, instruments_)) return false;
  double value = 0;
  // The field is optional, so only a negative result is a fault and a blank passes; OnAccept then
  // takes 0 lags.
  if (HasRobustGroup(method) && GetCheck(kRobust) != 0 && GetItemNumber(kLags, value, 0, fd::kNoNumberBound, false) < 0)
    return false;
  if (!CheckNewName(kDefine, false, kEquationType)) return false;
  if (!CheckNewSeriesName(kResiduals, false)) return false;
  if (HasAr1Group(method)) {
    const int ar1 = GetComboSelection(kAr1Method);
    // Here a number is required: any result other than 0 fails, which covers a blank field too.
    if (ar1 == kUserInput && GetItemNumber(kRho, value, -1, 1, true) != 0) return false;
    // For instrumental variables this leaves the Hildreth-Lu search, the CORC iteration and a
    // value typed in by the user.
    if (method == kAr1Iv && (ar1 == kMlIterated || ar1 == kMlGrid || ar1 == kPraisWinsten)) {
      runtime::AlertBox("With IV, you can't use a maximum likelihood or Prais-Winsten AR1 method");
      SetItemFocus(kAr1Method);
      return false;
    }
  }
  // The quantile is checked only when quantile regression is selected, between 0 and 1.
  if (method == kRobustRegression && GetComboSelection(kEstimator) == 1 &&
      GetItemNumber(kQuantile, value, 0, 1, true) != 0)
    return false;
  if (method == kStepwise) {
    const int selection = GetComboSelection(kSelection);
    double stay = 0, enter = 0;
    if (selection != kForward && GetItemNumber(kStay, stay, 0, 1, true) != 0) return false;
    if (selection != kBackward && GetItemNumber(kEnter, enter, 0, 1, true) != 0) return false;
    // If enter were 0.05 and stay 0.01, a variable with significance 0.03 would be added and then
    // dropped again. Equal levels pass. The comparison is limited to the combined method, the only
    // one for which both numbers were read.
    if (selection == kBoth && stay < enter) {
      runtime::AlertBox("Sig Level to Stay must be >= Sig Level to Enter");
      SetItemFocus(kEnter);
      return false;
    }
  }
  // 5 and 7 are the lengths of "SMPL=" and "SPREAD=", the prefixes OnAccept puts before these
  // formulas.
  return CheckFormula(kSmpl, 5) && CheckFormula(kSpread, 7);
}

// Works in two steps, first the remembered settings and then the program lines. The settings are
// kept even if the insertion cannot begin.
void RegressionDialogClass::OnAccept() {
  const int method = GetComboSelection(kMethod);
  auto number = [this](int item, double fallback) {
    double value = fallback;
    // A result other than 0 means no usable number, and the fallback is taken. Bounds are not
    // tested again, as Validate has applied them.
    return GetItemNumber(item, value, fd::kNoNumberBound, fd::kNoNumberBound, false) == 0 ? value : fallback;
  };
  RegressionSettings& r = Remembered().regression;
  r.method = method;
  r.show_output = GetCheck(kShowOutput) != 0;
  r.show_vcv = GetCheck(kShowVcv) != 0;
  // Only the numbers that were checked are read: a greyed field may hold anything.
  if (HasRobustGroup(method)) {
    r.lag_window = GetComboSelection(kLagWindow);
    // The tick that GMM forces is not the user's choice, so it is not remembered as one.
    if (method != kGmm) r.robust = GetCheck(kRobust) != 0;
    if (GetCheck(kRobust) != 0) r.lags = number(kLags, 0);
  } else if (HasAr1Group(method)) {
    r.ar1_method = GetComboSelection(kAr1Method);
    // The old value serves as the fallback, so an unreadable field does not overwrite what was
    // remembered.
    if (r.ar1_method == kUserInput) r.rho = number(kRho, r.rho);
  } else if (method == kRobustRegression) {
    r.estimator = GetComboSelection(kEstimator);
    if (r.estimator == 1) r.quantile = number(kQuantile, r.quantile);
  } else {
    r.selection = GetComboSelection(kSelection);
    if (r.selection != kBackward) r.enter_level = number(kEnter, r.enter_level);
    if (r.selection != kForward) r.stay_level = number(kStay, r.stay_level);
  }

  // Both lists belong to the dialog and are filled piece by piece below, so they have to start
  // empty.
  wizard_options.clear();
  wizard_parameters.clear();
  if (!BeginInsertion()) return;
  // Indexed by Method. The first three share LINREG and the next two AR1; their options tell them
  // apart.
  static constexpr const char* kNames[] = {"LINREG", "LINREG", "LINREG", "AR1", "AR1", "RREG", "STWISE"};
  if (TakesInstruments(method)) {
    instruments_.AddTexts(wizard_parameters);
    // The instruments have to be declared before the instruction whose INST option uses them.
    WriteInstruction("INSTRUMENTS", nullptr, &wizard_parameters, 0);
    // The same list next takes the regression's own parameters, so the instruments must not remain
    // in it.
    wizard_parameters.clear();
    wizard_options.emplace_back("INST");
    if (method == kGmm) wizard_options.emplace_back("OPTIMALWEIGHTS");
  }
  AddPrefixed(Trimmed(GetItemString(kSmpl, kLongestPart)), "SMPL=", wizard_options);
  AddPrefixed(Trimmed(GetItemString(kSpread, kLongestPart)), "SPREAD=", wizard_options);
  if (HasAr1Group(method)) {
    static constexpr const char* kAr1[] = {"METHOD=HILU", "METHOD=CORC", "METHOD=MAXL", "METHOD=SEARCH", "METHOD=PW"};
    const int ar1 = GetComboSelection(kAr1Method);
    // A typed value becomes RHO= in place of a method. The test also keeps row 5 from indexing
    // kAr1, which has entries 0 to 4; row 1, for example, gives METHOD=CORC.
    wizard_options.emplace_back(ar1 == kUserInput ? "RHO=" + Number(number(kRho, 0)) : std::string(kAr1[ar1]));
  } else if (method == kRobustRegression) {
    // LAD is written as RREG with no METHOD option.
    if (GetComboSelection(kEstimator) == 1) {
      wizard_options.emplace_back("METHOD=QUANTILE");
      wizard_options.emplace_back("QUANTILE=" + Number(number(kQuantile, 0.5)));
    }
  } else if (method == kStepwise) {
    static constexpr const char* kSelect[] = {"METHOD=STEPWISE", "METHOD=FORWARD", "METHOD=BACKWARD"};
    const int selection = GetComboSelection(kSelection);
    wizard_options.emplace_back(kSelect[selection]);
    // Only the levels the selection uses are written: forward gets SLENTER alone, backward SLSTAY
    // alone, and the combined method both.
    if (selection != kForward) wizard_options.emplace_back("SLSTAY=" + Number(number(kStay, 0.2)));
    if (selection != kBackward) wizard_options.emplace_back("SLENTER=" + Number(number(kEnter, 0.2)));
  } else if (GetCheck(kRobust) != 0) {
    // GMM already carries OPTIMALWEIGHTS, so it gets no ROBUST, yet the lag options below still
    // apply to it.
    if (method != kGmm) wizard_options.emplace_back("ROBUST");
    const int window = GetComboSelection(kLagWindow);
    const double lags = number(kLags, 0);
    // Panel clustering is written without a lag count, whatever the lag field holds.
    if (window == kPanelClustered) {
      wizard_options.emplace_back("LWINDOW=PANEL");
    } else if (lags > 0) {
      static constexpr const char* kWindows[] = {"", "LWINDOW=NEWEY", "LWINDOW=PARZEN", "LWINDOW=QUADRATIC"};
      // With Newey-West and 4 lags this writes LAGS=4 and LWINDOW=NEWEY. The flat window in row 0
      // has no keyword and gives LAGS=4 alone; with 0 lags neither option is written.
      wizard_options.emplace_back("LAGS=" + Number(lags));
      if (window >= 1 && window <= 3) wizard_options.emplace_back(kWindows[window]);
    }
  }
  // The option suppresses output, so it is written when the box is not ticked.
  if (GetCheck(kShowOutput) == 0) wizard_options.emplace_back("NOPRINT");
  if (GetCheck(kShowVcv) != 0) wizard_options.emplace_back("VCV");
  std::string name;
  // Only a result of 0 yields a name; a blank field adds no DEFINE.
  if (GetItemName(kDefine, name, false) == 0) wizard_options.push_back("DEFINE=" + name);
  // Parameters are positional: the dependent variable, then the range, then the residual series.
  // These calls must keep that order.
  AddChosenSeries(kDependent, wizard_parameters, false);
  AddRangeItems();
  if (GetItemName(kResiduals, name, false) == 0) wizard_parameters.push_back(name);
  WriteInstruction(kNames[method], &wizard_options, &wizard_parameters, 0);
  // The regressors go on a supplementary line of their own directly after the instruction, so the
  // instruction's parameters are removed first.
  wizard_parameters.clear();
  regressors_.AddTexts(wizard_parameters);
  WriteInstruction("#", nullptr, &wizard_parameters, 0);
  EndInsertion();
}

void RunRegressionDialog() {
  // The result of RunModal is not needed, because OnAccept writes the lines itself.
  RegressionDialogClass dialog;
  dialog.RunModal();
}

}  // namespace quob::wizards
