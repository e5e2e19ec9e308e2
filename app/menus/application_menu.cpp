/*
 * Keeps the frame's menu bar and shortcut keys as constant tables and answers questions about a
 * command by walking them from the top. The menu table is flat: nesting exists only through the
 * pairing of kPopup and kEnd rows, so a missing or extra kEnd would shift the depth of what
 * follows. The two tables are joined by command number alone, and a key may send a command that
 * has no menu row, as F1 does with 10093. A command may also stand twice, as 10111 does under File
 * and Project; the lookups then answer from the first row.
 */
#include "app/menus/application_menu.h"

#include <array>
#include <string_view>

namespace quob::app {

namespace {

// clang-format off
constexpr MenuEntry kMenu[] = {
    {kPopup, 0, "&File"},
      {kPopup, 0, "New"},
        {kItem, 10004, "Editor/Text Window"},
        {kItem, 10111, "Project..."},
        {kItem, 10102, "QUOBData Window"},
      {kEnd, 0, nullptr},
      {kItem, 10002, "&Open..."},
      {kItem, 10003, "Recent Files"},
      {kItem, 10005, "Close"},
      {kItem, 10009, "Merge..."},
      {kItem, 10006, "&Save"},
      {kItem, 10007, "Save &As..."},
      {kItem, 10008, "&Export..."},
      {kSeparator, 0, nullptr},
      {kItem, 10011, "Page Setup..."},
      {kItem, 10010, "&Print..."},
      {kSeparator, 0, nullptr},
      {kItem, 10016, "Properties"},
      {kSeparator, 0, nullptr},
      {kItem, 10001, "&Directory..."},
      {kItem, 10014, "Recent Directories"},
      {kItem, 10108, "Pre&ferences..."},
      {kItem, 10110, "&Batch Mode"},
      {kItem, 10105, "Clear Memory"},
      {kSeparator, 0, nullptr},
      {kItem, 10013, "E&xit"},
    {kEnd, 0, nullptr},
    {kPopup, 0, "&Edit"},
      {kItem, 10021, "&Undo"},
      {kItem, 10022, "Redo"},
      {kSeparator, 0, nullptr},
      {kItem, 10023, "Cu&t"},
      {kItem, 10024, "&Copy"},
      {kItem, 10025, "Copy Special..."},
      {kItem, 10026, "&Paste"},
      {kItem, 10027, "&Delete"},
      {kItem, 10028, "Select &All"},
      {kSeparator, 0, nullptr},
      {kItem, 10031, "&Find..."},
      {kItem, 10032, "Find Next"},
      {kItem, 10033, "&Replace..."},
      {kItem, 10202, "To Lower Case"},
      {kSeparator, 0, nullptr},
      {kPopup, 0, "Go to"},
        {kItem, 10041, "Line"},
        {kItem, 10042, "Line (Relative)"},
      {kEnd, 0, nullptr},
      {kPopup, 0, "Markers"},
        {kItem, 10038, "Set Marker"},
        {kItem, 10039, "Goto Marker"},
        {kItem, 10037, "Select to Marker"},
      {kEnd, 0, nullptr},
      {kPopup, 0, "Indenting"},
        {kItem, 10206, "Indent Lines"},
        {kItem, 10207, "Unindent Lines"},
        {kItem, 10208, "Prettify"},
      {kEnd, 0, nullptr},
      {kPopup, 0, "Comments"},
        {kItem, 10203, "Format Comments"},
        {kItem, 10204, "Comment-Out Lines"},
        {kItem, 10205, "Uncomment Lines"},
      {kEnd, 0, nullptr},
      {kSeparator, 0, nullptr},
      {kItem, 10201, "Show Last &Error"},
    {kEnd, 0, nullptr},
    {kPopup, 0, "&View"},
      {kItem, 10061, "&Change Layout..."},
      {kSeparator, 0, nullptr},
      {kItem, 10301, "&Series Window"},
      {kItem, 10303, "Standard &Functions..."},
      {kItem, 10302, "Standard &Variables..."},
      {kItem, 10304, "&User Variables..."},
      {kItem, 10305, "All S&ymbols"},
      {kSeparator, 0, nullptr},
      {kItem, 10062, "&Time Series Graph"},
      {kItem, 10063, "&Histogram"},
      {kItem, 10064, "&Box Plot"},
      {kItem, 10065, "&Autocorrelations"},
      {kItem, 10066, "Statistics"},
      {kItem, 10067, "&Covariance Matrix"},
      {kItem, 10068, "&Data Table"},
    {kEnd, 0, nullptr},
    {kPopup, 0, "&Project"},
      {kItem, 10111, "&New Project"},
      {kItem, 10801, "&Open Project..."},
      {kItem, 10802, "&Edit Properties..."},
      {kSeparator, 0, nullptr},
      {kItem, 10803, "New &Program File..."},
      {kItem, 10804, "&Add File..."},
      {kItem, 10805, "Add &Windows(s)..."},
      {kSeparator, 0, nullptr},
      {kItem, 10806, "&View Item(s)"},
      {kItem, 10807, "Edit &Item Properties..."},
      {kItem, 10808, "E&xport Items(s)..."},
    {kEnd, 0, nullptr},
    {kPopup, 0, "&Data/Graphics"},
      {kItem, 10401, "&Calendar"},
      {kItem, 10402, "Data (&QUOB Format)"},
      {kItem, 10403, "&Data (Other Formats)"},
      {kSeparator, 0, nullptr},
      {kItem, 10404, "Create Series (Data Editor)"},
      {kItem, 10405, "Trend/Seasonals/Dummies"},
      {kItem, 10406, "Transformations"},
      {kItem, 10407, "Differencing"},
      {kItem, 10408, "Filter/Smooth"},
      {kItem, 10409, "Moving Window Statistics"},
      {kSeparator, 0, nullptr},
      {kItem, 10410, "X11"},
      {kSeparator, 0, nullptr},
      {kItem, 10411, "Graph Settings"},
      {kItem, 10412, "Graph"},
      {kItem, 10413, "Scatter (X-Y) Graph"},
      {kSeparator, 0, nullptr},
      {kPopup, 0, "Data Browsers"},
        {kItem, 10414, "FRED(online)"},
        {kItem, 10415, "FRED(other sources)"},
        {kItem, 10418, "OECD MEI download..."},
        {kItem, 10416, "Haver DLX database..."},
        {kItem, 10417, "Fame database..."},
      {kEnd, 0, nullptr},
    {kEnd, 0, nullptr},
    {kPopup, 0, "&Statistics"},
      {kItem, 10501, "&Univariate Statistics"},
      {kItem, 10502, "Covariance Matrix"},
      {kSeparator, 0, nullptr},
      {kItem, 10503, "Linear &Regressions"},
      {kItem, 10504, "Limited/Discrete Dependent Variables"},
      {kItem, 10505, "Panel Data Regressions"},
      {kItem, 10506, "Recursive Least Squares"},
      {kItem, 10507, "Regression &Tests"},
      {kSeparator, 0, nullptr},
      {kItem, 10508, "Nonparametric Regression"},
      {kItem, 10509, "(Kernel) Density Estimation"},
      {kSeparator, 0, nullptr},
      {kItem, 10510, "Equation/FRML Definition"},
    {kEnd, 0, nullptr},
    {kPopup, 0, "&Time Series"},
      {kItem, 10601, "Autocorrelations"},
      {kItem, 10602, "Cross Correlations"},
      {kItem, 10603, "Unit Root Tests"},
      {kSeparator, 0, nullptr},
      {kItem, 10604, "ARCH/GARCH(Univariate)"},
      {kItem, 10605, "ARCH/GARCH(Multivariate)"},
      {kItem, 10606, "Box-Jenkins (ARIMA) Models"},
      {kItem, 10607, "Exponential Smoothing"},
      {kItem, 10608, "VAR (Setup/Estimate)"},
      {kItem, 10609, "VAR (Forecast/Analyze)"},
      {kSeparator, 0, nullptr},
      {kItem, 10612, "Cointegration Test"},
      {kItem, 10613, "Cointegration Estimation"},
      {kItem, 10610, "PLIV Cointegration"},
      {kSeparator, 0, nullptr},
      {kItem, 10611, "Single-Equation Forecasts"},
    {kEnd, 0, nullptr},
    {kPopup, 0, "&Window"},
      {kItem, 10073, "&Tile Horizontal"},
      {kItem, 10074, "Tile &Vertical"},
      {kItem, 10075, "&Cascade"},
      {kSeparator, 0, nullptr},
      {kItem, 10077, "Close &All"},
      {kItem, 10078, "&Keep Open on Close All"},
      {kItem, 10705, "Close All &Graphs"},
      {kItem, 10706, "Close All &Reports"},
      {kSeparator, 0, nullptr},
      {kItem, 10702, "Use for &Input"},
      {kItem, 10703, "Use for &Output"},
      {kItem, 10701, "Create New View"},
      {kItem, 10708, "Create Scratch Window"},
      {kItem, 10704, "Paste AND Execute"},
      {kSeparator, 0, nullptr},
      {kItem, 10707, "Restore Report"},
    {kEnd, 0, nullptr},
    {kPopup, 0, "&Help"},
      {kItem, 10094, "&Contents"},
      {kSeparator, 0, nullptr},
      {kItem, 10699, "Update Procedures..."},
      {kSeparator, 0, nullptr},
      {kItem, 10698, "Find in Files..."},
      {kSeparator, 0, nullptr},
      {kPopup, 0, "Pseudo-Code Generator"},
        {kItem, 10697, "Monte Carlo/Gibbs Loop..."},
        {kItem, 10696, "Rolling Analysis..."},
      {kEnd, 0, nullptr},
      {kItem, 10095, "News..."},
      {kItem, 10000, "&About QUOB..."},
      {kItem, 10017, "Check for &Updates..."},
    {kEnd, 0, nullptr},
};
// clang-format on

constexpr AcceleratorRow kKeys[] = {
    {"Ctrl+X", 10023}, {"Ctrl+C", 10024}, {"Ctrl+V", 10026}, {"Ctrl+A", 10028},
    {"Ctrl+Z", 10021}, {"Ctrl+Shift+Z", 10022}, {"Ctrl+S", 10006}, {"Ctrl+N", 10004},
    {"Ctrl+O", 10002}, {"Ctrl+F", 10031}, {"Ctrl+G", 10032}, {"Ctrl+R", 10033},
    {"Ctrl+W", 10005}, {"Ctrl+P", 10010}, {"Ctrl+.", 10038}, {"Ctrl+Shift+.", 10039},
    {"F1", 10093},
};

}  // namespace

// The span views a constant with static storage, so it and the texts in it stay valid for the
// whole run. Readers must follow the rows in order, since a row's place in the menu tree is known
// only from the popups and ends before it.
std::span<const MenuEntry> ApplicationMenu() { return kMenu; }
// Also a view of static data. Each command has a single key here; a second row for the same
// command would be seen by readers of the span but not by ShortcutOf, which stops at the first.
std::span<const AcceleratorRow> ApplAccTable() { return kKeys; }

// Searches the key table by command, not the menu, so it also answers for a command without a menu
// item: 10006 gives "Ctrl+S" and 10093 gives "F1". The pointer is to a string literal, and the
// caller must not free it.
const char* ShortcutOf(int command) {
  for (const AcceleratorRow& row : kKeys) {
    if (row.command == command) return row.key;
  }
  // Many menu items have no key, 10001 for one, so null is an ordinary answer that callers must
  // check before making a string of it.
  return nullptr;
}

// Returns the table's text as written, with its '&' mnemonic and any trailing dots. It knows
// nothing of texts changed later through MenuModel::SetText, which live in the model. For 10111
// the answer is "Project...", from the File menu's New popup, not "&New Project", which comes
// further down.
const char* MenuTextOf(int command) {
  for (const MenuEntry& entry : kMenu) {
    // The kind must be tested along with the number, because popups, separators and ends all carry
    // command 0. Without it a query for 0 would match the first row and return "&File".
    if (entry.kind == kItem && entry.command == command) return entry.text;
  }
  return nullptr;
}

// Finds the command's top-level menu in one pass, remembering the last popup opened at depth 0.
// Sub-menu titles are never returned: "Line" (10041) sits in "Go to", yet the answer is "&Edit".
// The MenuModel constructor tracks depth by the same scheme, so a change to the nesting rules must
// be made in both.
const char* TopLevelMenuOf(int command) {
  const char* top = nullptr;
  int depth = 0;
  for (const MenuEntry& entry : kMenu) {
    // The increment sits behind the && so that it runs for popup rows only, and it compares the
    // old depth. At "&Edit" the depth goes from 0 to 1 and top is set; at "Go to" it goes from 1
    // to 2 and top stays "&Edit".
    if (entry.kind == kPopup && depth++ == 0) top = entry.text;
    // Each end closes the innermost open popup. After the end of a top-level menu the depth is 0
    // again, which lets the next popup row replace top.
    if (entry.kind == kEnd) --depth;
    // An item row leaves the depth alone, so top still names the menu that encloses it. The first
    // match wins: 10111 gives "&File" although it also stands under "&Project".
    if (entry.kind == kItem && entry.command == command) return top;
  }
  return nullptr;
}

}  // namespace quob::app
