/*
 * Flattens the menu table into one state record per command and applies the enabling rules to
 * those records. SetWindowMenus sets the broad state when document windows appear or vanish, and
 * UpdateMenus then overrides the commands it names and leaves the others as they were. Within
 * both, later steps refine earlier ones, so their order counts. The rules write only the enabled
 * flag; whether a command is built is asked separately, when Enabled is read.
 */
#include "app/menus/menu_model.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "wizards/wizard_commands.h"

namespace quob::app {

namespace {

// Compared with the table's popup texts character by character, '&' included, so renaming a
// top-level menu there means renaming it here, or its items drop out of the rule.
constexpr std::array<std::string_view, 6> kWindowMenus = {"&Edit", "&Window", "&View", "&Data/Graphics",
                                                          "&Statistics", "&Time Series"};
constexpr int kUpdateCheckCommand = 10017;
constexpr int kPasteAndExecuteCommand = 10704;

bool InRange(int command, int first, int last) { return command >= first && command <= last; }

}  // namespace

// Membership goes by number, so a new command numbered inside one of these ranges is at once
// greyed with the wizards by UpdateMenus and judged by WizardBuilt in CommandLanded.
bool IsWizardCommand(int command) {
  // "Create Series (Data Editor)" (10404) stands among the wizards but opens the data editor.
  return InRange(command, 10302, 10304) || (InRange(command, 10401, 10413) && command != 10404) ||
         InRange(command, 10501, 10510) ||
         InRange(command, 10601, 10613) || command == 10696 || command == 10697;
}

bool CommandLanded(int command) {
  // The framework's shared commands and the program's own that are built; the list grows
  // as the windows and browsers of the other commands are added. A wizard command lands
  // with its launcher.
  if (IsWizardCommand(command)) return wizards::WizardBuilt(command);
  static constexpr int kLanded[] = {
      10000, 10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009, 10010, 10011, 10013, 10014, 10016,
      10017, 10021, 10022, 10023, 10024, 10025, 10026, 10027, 10028, 10031, 10032, 10033, 10037, 10038, 10039,
      10041, 10042,
      10061, 10062, 10063, 10064, 10065, 10066, 10067, 10068, 10073, 10074, 10075, 10077, 10078, 10094, 10095,
      10102, 10105, 10108, 10110, 10111, 10201, 10202, 10203, 10204, 10205, 10206, 10207, 10208, 10301, 10305, 10404,
      10414, 10415, 10416, 10417, 10418, 10698, 10699, 10701, 10702, 10703, 10704, 10705, 10706, 10707,
      10708, 10801, 10803, 10804, 10805, 10806, 10807, 10808};
  return std::find(std::begin(kLanded), std::end(kLanded), command) != std::end(kLanded);
}

// Copies the item rows into the model, working out for each its top-level menu and whether it sits
// directly in it.
MenuModel::MenuModel(std::span<const MenuEntry> menu) {
  std::string top;
  int depth = 0;
  for (const MenuEntry& entry : menu) {
    if (entry.kind == kPopup && depth++ == 0) top = entry.text;
    if (entry.kind == kEnd) --depth;
    // A command listed twice gets one record, from its first row, so 10111 is held as "Project..."
    // under "&File". At depth 1 an item is directly in its menu; 10004, inside "New", is at depth
    // 2 and not plain.
    if (entry.kind == kItem && Find(entry.command) == nullptr)
      items_.push_back(Item{entry.command, true, false, entry.text, top, depth == 1});
  }
}

// The pointer goes into items_, which grows only in the constructor. Null means the menu lacks the
// command; setters then do nothing and getters answer false or empty.
MenuModel::Item* MenuModel::Find(int command) {
  auto it = std::find_if(items_.begin(), items_.end(), [command](const Item& i) { return i.command == command; });
  return it == items_.end() ? nullptr : &*it;
}

const MenuModel::Item* MenuModel::Find(int command) const { return const_cast<MenuModel*>(this)->Find(command); }

bool MenuModel::RuleEnabled(int command) const {
  const Item* item = Find(command);
  return item != nullptr && item->enabled;
}

bool MenuModel::Enabled(int command) const { return RuleEnabled(command) && CommandLanded(command); }

bool MenuModel::Checked(int command) const {
  const Item* item = Find(command);
  return item != nullptr && item->checked;
}

std::string MenuModel::Text(int command) const {
  const Item* item = Find(command);
  return item == nullptr ? std::string() : item->text;
}

void MenuModel::Enable(int command, bool on) {
  if (Item* item = Find(command)) item->enabled = on;
}

void MenuModel::Check(int command, bool on) {
  if (Item* item = Find(command)) item->checked = on;
}

void MenuModel::SetText(int command, std::string text) {
  if (Item* item = Find(command)) item->text = std::move(text);
}

// Both ends are included, and numbers without a menu item are simply passed over.
void MenuModel::EnableRange(int first, int last, bool on) {
  for (Item& item : items_) {
    if (InRange(item.command, first, last)) item.enabled = on;
  }
}

void MenuModel::SetWindowMenus(int flag, bool update_checks_enabled) {
  const bool on = flag != 0;
  for (Item& item : items_) {
    // Sub-menu items are left alone here, so "Line" (10041) keeps its state while "Cu&t" (10023)
    // follows the flag.
    if (item.plain && std::find(kWindowMenus.begin(), kWindowMenus.end(), item.top) != kWindowMenus.end())
      item.enabled = on;
  }
  // These open or create something and so must work with no window at all.
  for (int command : {10004, 10002, 10102, 10111}) Enable(command, true);
  EnableRange(10414, 10418, true);
  Enable(kUpdateCheckCommand, update_checks_enabled);
  // Greyed while no window exists; with the first window again they come back as at the
  // start, and the active window's own menu rules then grey what does not apply to it.
  for (int command : {10016, 10005, 10006, 10007, 10010, 10008, 10009, 10031, 10033, 10105, 10697, 10696})
    Enable(command, on);
}

void MenuModel::UpdateMenus(const MenuInputs& inputs) {
  Enable(10699, true);
  Enable(10698, true);
  EnableRange(10201, 10208, false);
  // Must follow the range above, which has just greyed 10201 with its neighbours.
  Enable(10201, inputs.read_window);
  for (int command : {10016, 10038, 10039, 10037, 10041, 10042, 10701, 10702, 10703, 10105}) Enable(command, false);
  EnableRange(10802, 10808, false);
  // All three conditions are needed: a wizard needs an input window, and neither a pending run nor
  // a busy runner may be in the way.
  const bool wizards = inputs.input_window && !inputs.run_pending && !inputs.runner_busy;
  for (Item& item : items_) {
    if (IsWizardCommand(item.command)) item.enabled = wizards;
  }
  Enable(kPasteAndExecuteCommand, true);
  Check(kPasteAndExecuteCommand, inputs.paste_and_execute);
  for (int command : {10414, 10415, 10417, 10416}) Enable(command, true);
}

// Leaves CommandLanded out, so the list may hold commands for which Enabled is false.
std::vector<int> MenuModel::RuleEnabledCommands() const {
  std::vector<int> commands;
  for (const Item& item : items_) {
    if (item.enabled) commands.push_back(item.command);
  }
  return commands;
}

}  // namespace quob::app
