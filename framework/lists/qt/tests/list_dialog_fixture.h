// A dialog with two folder tabs for the Qt tests of the lists: page "Lists" holds a group
// frame around a "DialogList" of six series and an edit box, page "Options" a check box
// and a text. The list's mode word is the test's.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/dialogs/edialog.h"
#include "framework/lists/dialog_select_list.h"

namespace quob::framework::lists::qt::testing {

inline dialogs::DialogItemTemplate Item(int kind, int number, const char* window_class, dialogs::DialogRect rect,
                                        const char* text) {
  dialogs::DialogItemTemplate item;
  item.kind = kind;
  item.id = number < 3 ? number : number + 1000;
  item.window_class = window_class;
  item.rect = rect;
  item.text = text;
  return item;
}

inline dialogs::DialogTemplate TabbedTemplate() {
  using namespace dialogs;
  DialogTemplate t;
  t.title = "Series and options";
  t.width = 220;
  t.height = 172;
  t.items = {Item(kPushButton, 1, "Button", {152, 110, 166, 160}, "OK"),
             Item(kPushButton, 2, "Button", {152, 165, 166, 215}, "Cancel"),
             Item(kStaticText, 3, "FolderTabs", {5, 5, 146, 215}, ""),
             Item(kStaticText, 4, "Static", {26, 10, 128, 150}, "Series"),
             Item(kListItem, 5, "DialogList", {36, 16, 122, 144}, ""),
             Item(kEditBox, 6, "Edit", {30, 155, 42, 210}, "1990:1"),
             Item(kCheckBox, 7, "Button", {30, 15, 40, 120}, "Autosave9"),
             Item(kStaticText, 8, "Static", {50, 15, 60, 200}, "Options of the second page")};
  return t;
}

//! OK, Cancel, a list (3) and an edit box (4) without tabs.
inline dialogs::DialogTemplate PlainTemplate() {
  using namespace dialogs;
  DialogTemplate t;
  t.title = "A list";
  t.width = 160;
  t.height = 120;
  t.items = {Item(kPushButton, 1, "Button", {100, 10, 114, 60}, "OK"),
             Item(kPushButton, 2, "Button", {100, 65, 114, 115}, "Cancel"),
             Item(kListItem, 3, "DialogList", {8, 8, 80, 150}, ""),
             Item(kEditBox, 4, "Edit", {84, 8, 96, 150}, "")};
  return t;
}

struct SeriesLines {
  SeriesLines() : items(6) {
    const char* names[] = {"GDP", "CONS", "INVEST", "EXPORTS", "IMPORTS", "PRICES"};
    for (int i = 0; i < 6; ++i) texts.push_back(std::string(names[i]) + "\t1990:1\tquarterly");
    for (int i = 0; i < 6; ++i) items.SetItem(i, reinterpret_cast<std::uintptr_t>(texts[i].c_str()));
  }
  std::vector<std::string> texts;
  selection::EList items;
};

struct Change {
  int item, message, code;
  bool operator==(const Change&) const = default;
};

//! The list's item is list_item; with tabs, page "Lists" shows first.
struct ListDialog : dialogs::EDialog {
  ListDialog(dialogs::DialogTemplate layout, int items, int mode, int list_item, bool with_tabs)
      : EDialog(std::move(layout), items), list(mode, lines.items), list_item_(list_item), with_tabs_(with_tabs) {
    list.tab_stops.AddTabStop('O', 8, 0);
    list.tab_stops.AddTabStop('0', 7, 0);
    tabs.AddPage("Lists", 4, 6);
    tabs.AddPage("Options", 7, 8);
  }
  void OnInit() override {
    AttachSelectList(list_item_, &list);
    if (!with_tabs_) return;
    MakeGroupFrame(4);
    AttachFolderTabs(3, &tabs);
    SelectFolderTab(3, 0);
  }
  bool ItemChanged(int item, int message, int code) override {
    changes.push_back({item, message, code});
    return !(item == list_item_ && list.Accepted());
  }
  SeriesLines lines;
  DialogSelectList list;
  dialogs::FolderTabSet tabs;
  std::vector<Change> changes;

 private:
  int list_item_;
  bool with_tabs_;
};

}  // namespace quob::framework::lists::qt::testing
