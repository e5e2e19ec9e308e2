/*
 * Holds the menu bar and the shortcut keys as two constant tables and answers lookups by command
 * number. The menu is a flat list in which position gives the structure: items belong to the last
 * popup row before them. Keys and items meet only through the command number, so a renumbered
 * command has to change in both tables. The lookups are linear scans that return pointers to the
 * tables' own texts.
 */
#include "datamanager/data_manager_menu.h"

#include <array>

namespace quob::datamanager {

namespace {

// Popups, separators and ends carry command 0, so a search by command must also check the row
// kind.
constexpr MenuRow P(const char* text) { return {kPopup, 0, text}; }
constexpr MenuRow I(int command, const char* text) { return {kItem, command, text}; }
constexpr MenuRow kSep{kSeparator, 0, nullptr};
constexpr MenuRow kEndRow{kEnd, 0, nullptr};

// Row order is the order on screen, and each popup needs its closing kEndRow. MenuStates switches
// commands by number ranges, such as 10201 to 10211 and 10401 to 10410, so a new item may need its
// range there widened. Popup texts must differ, because they identify the popup when the states
// are computed.
constexpr auto kMenu = std::to_array<MenuRow>({
    P("&File"), I(10004, "&New"), I(10002, "&Open..."), I(10003, "Recent Files"), I(10005, "&Close"),
    I(10009, "Import..."), I(10006, "&Save"), I(10007, "Save &As..."), I(10008, "Export..."), kSep,
    I(10011, "Prin&ter Setup..."), I(10010, "&Print"), kSep, I(10001, "&Directory..."), kSep, I(10013, "E&xit"),
    kEndRow,
    P("&Edit"), I(10021, "&Undo"), I(10022, "&Redo"), I(10023, "Cu&t"), I(10024, "&Copy"), I(10025, "Copy Special"),
    I(10026, "&Paste"), I(10027, "C&lear"), I(10028, "Select &All"), kSep, I(10031, "&Find..."),
    I(10032, "Find Next"), I(10033, "&Replace..."), kEndRow,
    P("&View"), I(10061, "Change Layout"), kSep, I(10062, "Time Series Graph"), I(10063, "Histogram"),
    I(10064, "Box Plot"), I(10065, "Autocorrelations"), I(10066, "Statistics"), kEndRow,
    P("&Import"), I(10201, "From &QUOB format..."), I(10202, "From &Excel 3.0-2003..."),
    I(10203, "From &Excel 2007..."), I(10204, "From &Lotus Worksheet..."), I(10205, "From Labelled &ASCII..."),
    I(10206, "From &Portable..."), I(10207, "From EViews Workfile..."), I(10208, "From Stata..."),
    I(10209, "From &dBase III/IV..."), I(10210, "From Micro&TSP"), I(10211, "From DI&F..."), kEndRow,
    P("E&xport"), I(10301, "To &QUOB format..."), I(10302, "To &Lotus Worksheet..."), I(10303, "To &Excel..."),
    I(10304, "To Labelled &ASCII..."), I(10305, "To &Portable..."), I(10306, "To &dBase III/IV..."),
    I(10307, "To Micro&TSP"), I(10308, "To DI&F..."), I(10309, "To QUOB 2.00-&3.xx..."), kEndRow,
    P("&Series"), I(10401, "&Rename..."), I(10402, "Change Start &Date..."), I(10404, "&Create..."),
    I(10403, "&Edit"), I(10405, "&Print Series"), I(10406, "C&ompact/Expand..."), I(10407, "&Form Panel..."),
    I(10408, "Redate to Four Digits"), I(10409, "Basic Statistics"), I(10410, "Transformations"), kEndRow,
    P("&Graphics"), I(10501, "&Time Series"), I(10502, "&Scatter"), I(10503, "Set &X for Scatter"),
    I(10504, "&Frequency Plot"), I(10505, "&Box Plot"), I(10506, "Set &Labels..."), I(10507, "Set &Types..."),
    kEndRow,
    P("&Window"), I(10073, "&Tile Horizontal"), I(10074, "Tile Vertical"), I(10075, "&Cascade"), kEndRow,
    P("&Help"), I(10094, "&Contents"), kSep, I(10000, "&About QUOBData..."), kEndRow,
});

// A key may send a command that has no menu item: 10038, 10039 and 10093 appear only here, so
// PopupOf gives null for them.
constexpr auto kKeys = std::to_array<KeyRow>({
    {"Ctrl+X", 10023}, {"Ctrl+C", 10024}, {"Ctrl+V", 10026}, {"Ctrl+A", 10028}, {"Ctrl+Z", 10021},
    {"Ctrl+Shift+Z", 10022}, {"Ctrl+S", 10006}, {"Ctrl+N", 10004}, {"Ctrl+O", 10002}, {"Ctrl+F", 10031},
    {"Ctrl+G", 10032}, {"Ctrl+R", 10033}, {"Ctrl+W", 10005}, {"Ctrl+P", 10010}, {"Ctrl+.", 10038},
    {"Ctrl+Shift+.", 10039}, {"F1", 10093},
});

}  // namespace

// Both spans view tables with static storage, so they stay valid for the whole run.
std::span<const MenuRow> ApplicationMenu() { return kMenu; }
std::span<const KeyRow> ApplAccTable() { return kKeys; }

// KeyOf(10006) gives "Ctrl+S", while 10003 has no key and gives null. With several keys for one
// command the first row would win.
const char* KeyOf(int command) {
  for (const KeyRow& row : kKeys)
    if (row.command == command) return row.key;
  return nullptr;
}

// Remembers the latest popup while scanning. For 10023 it passes "&File", then "&Edit", and
// returns "&Edit" on reaching the item.
const char* PopupOf(int command) {
  const char* popup = nullptr;
  for (const MenuRow& row : kMenu) {
    if (row.kind == kPopup) popup = row.text;
    if (row.kind == kItem && row.command == command) return popup;
  }
  return nullptr;
}

}  // namespace quob::datamanager
