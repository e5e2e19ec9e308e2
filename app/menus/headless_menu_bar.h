// The menu bar of the program menus without windows: titled menus with their items
// ("id:text", "-" for a separator) and the changes asked of them, for tests and batch runs.
#pragma once
#include <string>
#include <vector>

#include "app/menus/program_menus.h"

namespace quob::app {

//! The menu bar as a list of titled menus with their items ("id:text", "-" a separator).
class RecordedBar final : public ProgramMenuBar {
 public:
  struct Menu {
    std::string title;
    std::vector<std::string> items;
  };
  RecordedBar() { menus = {{"&File", {}}, {"&Window", {}}, {"", {}}}; }  // an untitled button last
  int TopLevelCount() const override { return static_cast<int>(menus.size()); }
  std::string TopLevelText(int position) const override { return menus[static_cast<std::size_t>(position)].title; }
  void InsertMenu(int position, const std::string& title) override {
    menus.insert(menus.begin() + position, Menu{title, {}});
  }
  void RemoveMenu(int position) override { menus.erase(menus.begin() + position); }
  void AppendItem(int position, int command, const std::string& text) override {
    menus[static_cast<std::size_t>(position)].items.push_back(std::to_string(command) + ":" + text);
  }
  void AppendSeparator(int position) override { menus[static_cast<std::size_t>(position)].items.push_back("-"); }
  void SetItemText(int command, const std::string& text) override { changes.push_back(std::to_string(command) + " " + text); }
  void SetItemEnabled(int command, bool on) override { changes.push_back(std::to_string(command) + (on ? " on" : " grey")); }
  void SetItemChecked(int command, bool on) override { changes.push_back(std::to_string(command) + (on ? " tick" : " clear")); }
  void Redraw() override { ++redraws; }
  std::vector<Menu> menus;
  std::vector<std::string> changes;
  int redraws = 0;
};

}  // namespace quob::app
