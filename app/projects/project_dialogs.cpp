// The project dialogs.
#include "app/projects/project_dialogs.h"

#include "framework/dialogs/dialog_descriptions.h"
#include "runtime/application_hooks.h"

namespace quob::projects {
namespace {

namespace fd = framework::dialogs;

// Indexed by the data-source choice, so the order carries meaning: kNoDataNeeded is 4, the last
// text here, and the drop-down is filled in the same order.
constexpr const char* kDataSources[kDataSourceCount] = {
    "Single Data File (not QUOB format)", "Single QUOB Format File", "Non-File Data Source (such as FRED)",
    "Multiple Files", "No data needed"};

// Callers give left, top, width and height; the rectangle is built as top, left, bottom, right.
// The OK button of a 250 by 180 layout comes in as 130, 160, 50, 14 and becomes {160, 130, 174,
// 180}. Without a window class the item takes the one that belongs to its kind.
fd::DialogItemTemplate Item(int kind, int id, std::uint32_t style, int x, int y, int w, int h, const char* text,
                            const char* window_class = nullptr) {
  fd::DialogItemTemplate item;
  item.kind = kind;
  item.id = id;
  item.window_class = window_class != nullptr ? window_class : fd::KindWindowClass(kind);
  item.style = style;
  item.rect = fd::DialogRect{y, x, y + h, x + w};
  item.text = text;
  return item;
}

constexpr std::uint32_t kEdit = fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll;
// Several lines: Enter starts a new line instead of closing the dialog.
constexpr std::uint32_t kMultiLine = kEdit | fd::kStyleVScroll | fd::kStyleMultiLine;

// Puts OK and Cancel at the bottom right as the first two items and the caller's items after them.
// The caller's first item is therefore the third, in step with its id 1003; the dialog methods use
// the short numbers, such as 4 for id 1004.
fd::DialogTemplate Layout(const char* title, int width, int height, std::vector<fd::DialogItemTemplate> items) {
  fd::DialogTemplate layout;
  layout.title = title;
  layout.width = width;
  layout.height = height;
  layout.point_size = 10;
  layout.items = {Item(fd::kPushButton, 1, fd::kStyleTabStop | fd::kStyleDefault, width - 120, height - 20, 50, 14, "OK"),
                  Item(fd::kPushButton, 2, fd::kStyleTabStop, width - 60, height - 20, 50, 14, "Cancel")};
  for (auto& item : items) layout.items.push_back(std::move(item));
  return layout;
}

// Only spaces count as blank: a name of three spaces has no text, while a name of one tab has.
bool NameHasText(const std::string& text) { return text.find_first_not_of(' ') != std::string::npos; }

// "Need Name", or the callback's refusal; the focus goes back to the name.
bool CheckName(fd::EDialog& dialog, int item, const std::string& name, EditProjectItemDialogClass::NameCheck check,
               void* context) {
  // An empty refusal means the name is accepted. The callback sees only names with text, and with
  // a null callback the blank test is the only one.
  std::string refusal = NameHasText(name) ? std::string() : "Need Name";
  if (refusal.empty() && check != nullptr) refusal = check(name, context);
  if (refusal.empty()) return true;
  dialog.SetItemFocus(item);
  runtime::AlertBox(refusal.c_str());
  return false;
}

}  // namespace

// A choice outside 0 to 4 gives an empty text, not a null pointer.
const char* DataSourceText(int choice) { return choice >= 0 && choice < kDataSourceCount ? kDataSources[choice] : ""; }

// The names registered here are the ones the constructors below pass to EDialog. The number passed
// along with each name equals the layout's items including the two buttons: 10, 4, 6 and 8. Adding
// an item to a layout means changing that number too.
void RegisterProjectDialogDescriptions() {
  fd::RegisterDialogTemplate(
      "NewProjectDialog",
      Layout("New/Edit Project", 250, 180,
             {Item(fd::kStaticText, 1003, 0, 10, 8, 60, 10, "Title"), Item(fd::kEditBox, 1004, kEdit, 75, 6, 165, 12, ""),
              Item(fd::kStaticText, 1005, 0, 10, 26, 60, 10, "Author(s)"),
              Item(fd::kEditBox, 1006, kMultiLine, 75, 24, 165, 30, ""),
              Item(fd::kStaticText, 1007, 0, 10, 60, 60, 10, "Description"),
              Item(fd::kEditBox, 1008, kMultiLine, 75, 58, 165, 60, ""),
              Item(fd::kStaticText, 1009, 0, 10, 126, 60, 10, "Help URL"),
              Item(fd::kEditBox, 1010, kEdit, 75, 124, 165, 12, "")}));
  // The static line is empty here because OnInit writes its text.
  fd::RegisterDialogTemplate(
      "WindowSelectDialog",
      Layout("Window Selection", 220, 230,
             {Item(fd::kStaticText, 1003, fd::kStyleCentred, 10, 6, 200, 10, ""),
              Item(fd::kListItem, 1004, fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleVScroll, 10, 20, 200, 180, "",
                   "DialogList")}));
  fd::RegisterDialogTemplate(
      "EditProjectItemDialog",
      Layout("Edit Project Item", 250, 130,
             {Item(fd::kStaticText, 1003, 0, 10, 8, 50, 10, "Name"), Item(fd::kEditBox, 1004, kEdit, 65, 6, 175, 12, ""),
              Item(fd::kStaticText, 1005, 0, 10, 26, 50, 10, "Comment"),
              Item(fd::kEditBox, 1006, kMultiLine, 65, 24, 175, 76, "")}));
  fd::RegisterDialogTemplate(
      "WizProjectDialog",
      Layout("New Program File", 320, 125,
             {Item(fd::kStaticText, 1003, 0, 10, 8, 60, 10, "Name"), Item(fd::kEditBox, 1004, kEdit, 75, 6, 235, 12, ""),
              Item(fd::kStaticText, 1005, 0, 10, 26, 60, 10, "Comment"),
              Item(fd::kEditBox, 1006, kMultiLine, 75, 24, 235, 40, ""),
              Item(fd::kStaticText, 1007, 0, 10, 74, 60, 10, "Data source(s)"),
              Item(fd::kDropDownList, 1008, fd::kStyleTabStop | fd::kStyleDropDownList, 75, 72, 235, 80, "")}));
}

// --- New/Edit Project ---

namespace {
// Member i belongs to edit item 4 + 2 * i: title 4, authors 6, description 8, helpURL 10; the odd
// numbers between them are the labels. OnInit and OnAccept both depend on this order.
constexpr const char* kHeaderMembers[] = {"title", "authors", "description", "helpURL"};
}

// Keeps a reference to the header, not a copy, so the header must outlive the dialog.
NewProjectDialogClass::NewProjectDialogClass(JSONDataMember& header) : EDialog(std::string("NewProjectDialog"), 10), header_(header) {}

void NewProjectDialogClass::OnInit() {
  for (int i = 0; i < 4; ++i) SetItemText(4 + 2 * i, header_.Text(kHeaderMembers[i]));
  SetItemFocus(4);
}

// Writes straight into the caller's header; until this runs, edits exist only in the dialog's
// items.
void NewProjectDialogClass::OnAccept() {
  header_.Value()["filetype"] = "QUOBQPRJ";
  header_.SetVersion();
  for (int i = 0; i < 4; ++i) header_.SetText(kHeaderMembers[i], GetItemString(4 + 2 * i, kHeaderTextLength).c_str());
}

bool NewProjectDialogClass::HelpTopic(int& id, std::string& name) {
  id = 1960;
  name = "dialognewproject";
  return true;
}

// --- Window Selection ---

WindowSelectDialogClass::WindowSelectDialogClass(std::vector<std::string> titles)
    : EDialog(std::string("WindowSelectDialog"), 4), marked(titles.size(), false), titles_(std::move(titles)) {}

void WindowSelectDialogClass::OnInit() {
  SetItemText(3, "Select Windows to Add to Project");
  // Filling comes before attaching and refreshing, so that the refresh finds the rows.
  list_.Fill();
  AttachSelectList(4, &list_);
  RefreshList(4);
}

// Rebuilds the result from nothing, so a second OK does not add to the first. A row counts once
// when it is marked, selected or both: with row 1 marked and rows 0 and 1 selected, chosen is {0,
// 1}. The size test is needed because marked is public and may have been replaced by a shorter
// vector.
void WindowSelectDialogClass::OnAccept() {
  chosen.clear();
  for (std::size_t i = 0; i < titles_.size(); ++i)
    if ((i < marked.size() && marked[i]) || list_.Selected(i)) chosen.push_back(static_cast<int>(i));
}

bool WindowSelectDialogClass::HelpTopic(int& id, std::string& name) {
  id = 11010;
  name = "dialogwindowselect";
  return true;
}

// --- Edit Project Item ---

EditProjectItemDialogClass::EditProjectItemDialogClass(std::string item_name, std::string item_comment, NameCheck check,
                                                       void* context)
    : EDialog(std::string("EditProjectItemDialog"), 6), name(std::move(item_name)), comment(std::move(item_comment)),
      check_(check), context_(context) {}

void EditProjectItemDialogClass::OnInit() {
  SetItemText(4, name);
  SetItemText(6, comment);
  SetItemFocus(4);  // the name is what is edited first
}

// Checks the text in the edit item, not the name member, which keeps its old value until OnAccept.
bool EditProjectItemDialogClass::Validate() {
  return CheckName(*this, 4, GetItemString(4, kItemTextLength), check_, context_);
}

void EditProjectItemDialogClass::OnAccept() {
  // Read with the same length limit as in Validate, so a long name is cut at the same place when
  // checked and when stored.
  name = GetItemString(4, kItemTextLength);
  comment = GetItemString(6, kItemTextLength);
}

bool EditProjectItemDialogClass::HelpTopic(int& id, std::string& topic) {
  id = 11030;
  topic = "dialogeditprojectitem";
  return true;
}

// --- New Program File ---

WizProjectDialogClass::WizProjectDialogClass(EditProjectItemDialogClass::NameCheck check, void* context)
    : EDialog(std::string("WizProjectDialog"), 8), check_(check), context_(context) {}

void WizProjectDialogClass::OnInit() {
  ResetCombo(8);
  // Added in table order, so a line's position in the combo is the choice itself.
  for (const char* text : kDataSources) AddComboLines(8, text);
  SetComboSelection(8, kNoDataNeeded);
  SetItemFocus(4);
  UpdateItems();
}

bool WizProjectDialogClass::ItemChanged(int item, int message, int /*code*/) {
  // Stored just as the combo reports it; OnAccept reads the combo again and limits the range.
  if (message == framework::dialogs::kItemCommand && item == 8) data_source = GetComboSelection(8);
  UpdateItems();
  return true;
}

// Item 1 is OK. It stays enabled whatever the name holds, since Validate refuses a blank name with
// an alert.
void WizProjectDialogClass::UpdateItems() { EnableItem(1, true); }

bool WizProjectDialogClass::Validate() { return CheckName(*this, 4, GetItemString(4, kItemTextLength), check_, context_); }

void WizProjectDialogClass::OnAccept() {
  name = GetItemString(4, kItemTextLength);
  comment = GetItemString(6, kItemTextLength);
  const int choice = GetComboSelection(8);
  // A selection outside the table, such as -1, becomes kNoDataNeeded, so callers can index the
  // texts with the result.
  data_source = choice >= 0 && choice < kDataSourceCount ? choice : kNoDataNeeded;
}

bool WizProjectDialogClass::HelpTopic(int& id, std::string& topic) {
  id = 10990;
  topic = "dialognewprogram";
  return true;
}

}  // namespace quob::projects
