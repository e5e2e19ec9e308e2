// The project window's commands.
#include "app/projects/quob_project_document.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/editor/editor_dialogs.h"
#include "app/projects/project_dialogs.h"
#include "app/projects/project_run.h"
#include "framework/menus/menu_bar.h"
#include "datafiles/format_codes.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/errors/message_file.h"
#include "runtime/settings/settings_table.h"
#include "runtime/text/formatter.h"
#include "runtime/units/web_page.h"

namespace quob::projects {
namespace {

// These are numbers of message texts. AlertMessage formats the text with the arguments of the
// call, so their types and order must fit the placeholders in the message.
constexpr int kNotRead = 5211;
constexpr int kBadItemName = 5212;
constexpr int kNotWritten = 5213;
constexpr int kExportNotWritten = 5214;
constexpr int kNotOpenedInBrowser = 1857;
constexpr int kCloseWhileRunning = 5470;

// The message's text with its arguments, shown as an alert.
template <typename... A>
void AlertMessage(int number, A... args) {
  char pattern[runtime::kMessageTextLength + 1], text[2048];
  runtime::GetMessageText(number, pattern, sizeof pattern);
  runtime::FormatString(text, sizeof text, pattern, args...);
  runtime::AlertBox(text);
}

// The name and the folder (with its separator) of a path.
std::pair<std::string, std::string> SplitFilePath(const std::string& path) {
  // "/data/a.csv" gives "a.csv" and "/data/". The separator stays with the folder, so joining the
  // two gives the path back.
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {path, {}};
  return {path.substr(slash + 1), path.substr(0, slash + 1)};
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  bytes = out.str();
  // An empty file counts as read, with empty bytes: only a real read error makes the stream bad.
  return !in.bad();
}

// The context must be the document pointer itself. The -1 exempts no item, since the name is for a
// new one.
std::string NameRefusalOf(const std::string& name, void* context) {
  return static_cast<QUOBProjectDocument*>(context)->NameRefusal(name, -1);
}

// Carries the edited item along with the document, so that the item may keep its own name. It must
// outlive the dialog that is given its address.
struct EditContext {
  QUOBProjectDocument* document;
  int item;
};
std::string EditRefusal(const std::string& name, void* context) {
  const auto* edit = static_cast<EditContext*>(context);
  return edit->document->NameRefusal(name, edit->item);
}

// The program's name with the extension replaced (or added).
std::string WithExtension(const std::string& name, const std::string& extension) {
  std::filesystem::path p(name);
  // The extension is passed without its dot: "sim" or "sim.txt" with "qpf" gives "sim.qpf". An
  // empty one strips the extension.
  p.replace_extension(extension.empty() ? std::filesystem::path() : std::filesystem::path("." + extension));
  return p.string();
}

}  // namespace

// One set of callbacks serves the whole process. Each may be unset, so the code below tests a
// callback before calling it and treats a missing one as a cancelled choice or as nothing to do.
ProjectWindowUi& GetProjectWindowUi() {
  static ProjectWindowUi ui;
  return ui;
}

// Returns a reference to the pointer, so callers can set it as well as read it. It does not own
// the document; the destructor clears it.
QUOBProjectDocument*& CurrentProjectDocument() {
  static QUOBProjectDocument* current = nullptr;
  return current;
}

int& QUOBProjectDocument::NameCounter() {
  static int counter = 0;
  return counter;
}

std::string ExportFileName(const std::string& name) {
  // Both kinds of slash are cut, so a text with backslashes also ends up as a bare name. A text
  // ending in a slash gives an empty one, which callers must expect.
  const std::size_t cut = name.find_last_of("/\\");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

QUOBProjectDocument::QUOBProjectDocument() {
  // "ProjectList": Help, Edit Info, Select All, View Document, Import, Export, Run/Stop.
  const std::uint16_t images[7] = {6003, 6001, 151, 6002, 213, 214, 3003};
  for (int i = 0; i < 7; ++i) {
    buttons_[i].image = images[i];
    // Commands run from 1 to 7 in the order of the images and are the codes DoAction switches on,
    // so both must change together.
    buttons_[i].command = i + 1;
  }
  // The image shown while this project's program runs, chosen by the alternate flag in
  // UpdateRunButton.
  buttons_[6].alternate = 161;
  // ToolBarSpec hands out the table without a length, so this entry marks its end.
  buttons_[7].command = -1;
}

QUOBProjectDocument::~QUOBProjectDocument() {
  // Another project may have become the current one; closing this window must leave that pointer
  // alone.
  if (CurrentProjectDocument() == this) CurrentProjectDocument() = nullptr;
}

// --- The list ---

std::string QUOBProjectDocument::RowText(std::int64_t row) const {
  // Rows skip deleted items, so a row number must be turned into an item index before the item is
  // used.
  const int index = RowItem(row);
  // Only data formats are named: program files, outputs, reports and graphs show none.
  const int kind = Project().Item(index).kind;
  const char* type = datafiles::FindDataFormat(kind) != nullptr ? datafiles::FormatDisplayName(kind) : nullptr;
  // An unnamed type still leaves its two tabs, so the comment stays in the third column. Cell
  // splits the line at these tabs again.
  return std::string(ItemName(index)) + "\t" + (type != nullptr ? type : "") + "\t" + ItemComment(index);
}

void QUOBProjectDocument::RebuildList() {
  SetCount(0, false);
  // Each row stores the index of its item. With items 0, 1 and 2 and item 1 deleted, row 1 stands
  // for item 2.
  for (int i = 0; i < ItemCount(); ++i)
    if (IsLive(i)) EList::AddItem(static_cast<std::uint64_t>(i), true);
  // The rows now match the items, so a later 1027 notice need not rebuild them.
  list_changed = false;
  menus_dirty = true;
}

bool QUOBProjectDocument::OpenItem(long line) {
  if (line < 0 || line >= LineCount()) return false;
  auto& view = GetProjectWindowUi().view_item;
  return view && view(*this, RowItem(line));
}

void QUOBProjectDocument::Changed() {
  SetModified(true);
  RebuildList();
}

// Notes a change of flags for the open undo step. A new item is noted as going from deleted to
// live, so undo hides it in place and the indexes of other items hold.
void QUOBProjectDocument::RecordFlags(int index, std::int32_t old_flags, std::int32_t new_flags) {
  const FlagsRecord record{index, old_flags, new_flags};
  // The record is stored as raw bytes, so its type must stay trivially copyable.
  AddRecord(kFlagsRecord, &record, sizeof record);
}

// An empty answer means the name can be used. The item at except is left out of the comparison,
// which lets an edited item keep its name; -1 leaves none out.
std::string QUOBProjectDocument::NameRefusal(const std::string& name, int except) const {
  for (int i = 0; i < ItemCount(); ++i)
    if (i != except && IsLive(i) && SameNameNoCase(ItemName(i), name.c_str())) return "Name already in use";
  if (!IsPlainItemName(name)) return "Need Name";
  return {};
}

// --- Header ---

bool QUOBProjectDocument::NewProject() {
  NewProjectDialogClass dialog(Header());
  // Leaving before NewUntitled means that a cancelled dialog uses up no untitled number.
  if (dialog.RunModal() != 1) return false;
  NewUntitled();
  title_ = Header().Text("title");
  SetModified(true);
  return true;
}

bool QUOBProjectDocument::EditProperties() {
  NewProjectDialogClass dialog(Header());
  if (dialog.RunModal() != 1) return false;
  title_ = Header().Text("title");
  SetModified(true);
  return true;
}

bool QUOBProjectDocument::NewUntitled() {
  char name[32];
  std::snprintf(name, sizeof name, UntitledPattern(), NameCounter()++);
  // This is a bare name without a folder. The untitled flag makes Save ask for a path rather than
  // write to this one.
  path_ = name;
  untitled_ = true;
  return true;
}

// --- Adding ---

int QUOBProjectDocument::AddFileItem(const std::string& path, int kind) {
  // The caller must have opened an undo step: a successful add leaves a record, while -1 means
  // that no item was added.
  const auto [name, folder] = SplitFilePath(path);
  const std::string refusal = NameRefusal(name, -1);
  if (!refusal.empty()) {
    runtime::AlertBox(refusal.c_str());
    return -1;
  }
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return -1;  // it cannot be opened again: nothing is added
  ItemContent content = ConvertItemContent(kind, bytes);
  // Only raw contents carry a length; a form without bytes stores 0.
  const std::int64_t length = content.bytes ? static_cast<std::int64_t>(bytes.size()) : 0;
  const int index = QUOBProject::AddItem(kind, name.c_str(), folder.c_str(), std::move(content), length, "");
  RecordFlags(index, kItemDeleted, kItemLive);
  return index;
}

bool QUOBProjectDocument::AddFile() {
  std::string path;
  int kind = 0;
  auto& choose = GetProjectWindowUi().choose_file_to_add;
  if (!choose || !choose(path, kind)) return false;
  // The step is opened after the choice, so a cancelled chooser leaves the undo list untouched.
  BeginStep("Add File");
  const bool added = AddFileItem(path, kind) >= 0;
  if (!added) {
    CancelStep();
    return false;
  }
  Changed();
  EndStep();
  return true;
}

bool QUOBProjectDocument::AddWindows() {
  auto& open = GetProjectWindowUi().open_windows;
  std::vector<ProjectWindow*> windows;
  if (open)
    for (ProjectWindow* w : open())
      if (!w->IsProjectWindow()) windows.push_back(w);
  std::vector<std::string> titles;
  for (ProjectWindow* w : windows) titles.push_back(w->Title());
  WindowSelectDialogClass dialog(titles);
  if (dialog.RunModal() != 1) return false;
  std::vector<ProjectWindow*> chosen;
  // The titles were collected in the order of windows, so an index chosen in the dialog fits both
  // vectors.
  for (int i : dialog.chosen) chosen.push_back(windows[static_cast<std::size_t>(i)]);
  return AddWindowList(chosen);
}

bool QUOBProjectDocument::AddWindowList(const std::vector<ProjectWindow*>& windows) {
  BeginStep("Add Window(s)");
  bool changed = false;
  for (ProjectWindow* window : windows) {
    const std::string file = window->FilePath();
    // A window without a file goes in under its title, with an empty folder.
    auto [name, folder] = file.empty() ? std::pair<std::string, std::string>{window->Title(), {}} : SplitFilePath(file);
    // A title may hold slashes: "Graph/1" is cut to "1". If even the cut name is not plain, the
    // window is passed over.
    if (!IsPlainItemName(name)) name = ExportFileName(name);
    if (!IsPlainItemName(name)) continue;
    ItemContent content = window->ProjectContent();
    const int found = FindItem(name.c_str(), false);
    if (found < 0) {
      const int index = QUOBProject::AddItem(window->DocumentKind(), name.c_str(), folder.c_str(), content, 0, "");
      RecordFlags(index, kItemDeleted, kItemLive);
      changed = true;
      continue;
    }
    // Equal contents need neither a question nor an undo record.
    if (Project().Item(found).content.SameAs(content)) continue;
    char question[1200];
    std::snprintf(question, sizeof question, "Replace existing %s?", name.c_str());
    auto& ask = GetProjectWindowUi().ask_yes_no;
    // Without a callback to ask, the answer counts as no and the old item stays.
    if (!ask || !ask(question)) continue;
    // The old item is deleted and a new one takes its name, so undo brings the old back.
    const std::int32_t old_flags = Project().Item(found).flags;
    Project().Item(found).flags = kItemDeleted;
    RecordFlags(found, old_flags, kItemDeleted);
    const int index = QUOBProject::AddItem(window->DocumentKind(), name.c_str(), folder.c_str(), content, 0, "");
    RecordFlags(index, kItemDeleted, kItemLive);
    changed = true;
  }
  // Every window was skipped, unchanged or declined; cancelling keeps an empty step out of the
  // undo list.
  if (!changed) {
    CancelStep();
    return false;
  }
  Changed();
  EndStep();
  return true;
}

// --- Items ---

void QUOBProjectDocument::ViewItems() {
  auto& view = GetProjectWindowUi().view_item;
  if (!view) return;
  for (std::int64_t row = 0; row < LineCount(); ++row)
    if (IsSelected(row)) view(*this, RowItem(row));
}

bool QUOBProjectDocument::EditItemInfo() {
  BeginStep("Edit Item Info");
  bool confirmed = false;
  // The loop ends at the first confirmed dialog, while a cancelled one moves on to the next
  // selected row. With rows 0 and 2 selected, cancelling the first offers the second.
  for (std::int64_t row = 0; row < LineCount() && !confirmed; ++row) {
    if (!IsSelected(row)) continue;
    const int index = RowItem(row);
    EditContext context{this, index};
    EditProjectItemDialogClass dialog(ItemName(index), ItemComment(index), &EditRefusal, &context);
    if (dialog.RunModal() != 1) continue;
    ITEM& item = Project().Item(index);
    // The members are initialised from left to right, so each old offset is read before the item
    // changes. PoolText grows only the pool, so the reference to the item stays valid, and the old
    // texts stay where undo can find them.
    const TextsRecord record{index, item.name, PoolText(dialog.name.c_str()), item.comment, PoolText(dialog.comment.c_str())};
    // An unchanged name is appended anew too, so the step records it.
    item.name = record.new_name;
    item.comment = record.new_comment;
    AddRecord(kTextsRecord, &record, sizeof record);
    confirmed = true;
  }
  if (!confirmed) {
    CancelStep();
    return false;
  }
  EndStep();
  Changed();
  return true;
}

bool QUOBProjectDocument::ExportItems() {
  auto& choose = GetProjectWindowUi().choose_export;
  if (!choose) return false;
  bool all = true;
  for (std::int64_t row = 0; row < LineCount(); ++row) {
    if (!IsSelected(row)) continue;
    const int index = RowItem(row);
    const std::string bytes = GetItemContent(index);
    std::string path;
    // Cancelling the choice skips this item only and does not count as a failure.
    if (!choose(ExportFileName(ItemName(index)), Project().Item(index).kind, path)) continue;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the last bytes, so the test below also catches a write that fails only
    // then, as well as a file that could not be opened.
    out.close();
    if (!out) {
      AlertMessage(kExportNotWritten, ItemName(index), path.c_str());
      all = false;
    }
  }
  return all;
}

void QUOBProjectDocument::Delete() {
  if (!has_selection && SelectedCount() == 0) return;
  BeginStep("Delete Items");
  for (std::int64_t row = 0; row < LineCount(); ++row) {
    if (!IsSelected(row)) continue;
    const int index = RowItem(row);
    // The record must be made before the flag is overwritten; otherwise the old state would read
    // as deleted and undo would bring nothing back.
    RecordFlags(index, Project().Item(index).flags, kItemDeleted);
    Project().Item(index).flags = kItemDeleted;
  }
  EndStep();
  Changed();
  // Changed has just cleared this flag. Setting it again makes the next 1027 notice rebuild the
  // rows once more.
  list_changed = true;
}

bool QUOBProjectDocument::Help() {
  const std::string address = Header().Text("helpURL");
  // An address of blanks only counts as missing, just like an empty one.
  if (address.find_first_not_of(" \t") == std::string::npos) {
    runtime::AlertBox("No Help URL Field Present");
    return false;
  }
  if (runtime::OpenInBrowser(address.c_str())) return true;
  AlertMessage(kNotOpenedInBrowser, address.c_str());
  return false;
}

bool QUOBProjectDocument::NewProgramFile() {
  WizProjectDialogClass dialog(&NameRefusalOf, this);
  // The program's name with "qpf" must be free too; the dialog checks the name typed.
  if (dialog.RunModal() != 1) return false;
  const std::string program = WithExtension(dialog.name, "qpf");
  // With an empty batch setting, "sim" gives the program "sim.qpf" and the output "sim.out".
  const std::string output = WithExtension(program, runtime::Settings().batch[0] != '\0' ? runtime::Settings().batch : "out");
  // Both names are tested before the step begins, so a refusal has nothing to roll back.
  for (const std::string& name : {program, output}) {
    const std::string refusal = NameRefusal(name, -1);
    if (!refusal.empty()) {
      runtime::AlertBox(refusal.c_str());
      return false;
    }
  }
  // NameRefusal compares only with existing items, so it cannot see that the two new names are
  // equal, as happens when the batch setting is "qpf".
  if (program == output) {
    AlertMessage(1870, output.c_str());
    return false;
  }
  BeginStep("Add QUOB Program");
  const int program_item = QUOBProject::AddItem(kProgramKind, program.c_str(), "", ConvertItemContent(kProgramKind, ""), 0,
                                                dialog.comment.c_str());
  RecordFlags(program_item, kItemDeleted, kItemLive);
  const int output_item = QUOBProject::AddItem(kOutputKind, output.c_str(), "", ConvertItemContent(kOutputKind, ""), 0, "");
  RecordFlags(output_item, kItemDeleted, kItemLive);
  auto& ui = GetProjectWindowUi();
  if (ui.view_item) {
    ui.view_item(*this, output_item);
    ui.view_item(*this, program_item);  // the program window is the active one
  }
  switch (dialog.data_source) {
    case 0: {
      std::string path;
      int kind = 0;
      // A cancelled wizard or a refused file adds no data item, but the program and its output
      // stay. A file added here joins the same step, so one undo takes back all three.
      if (ui.import_wizard && ui.import_wizard(path, kind)) AddFileItem(path, kind);
      break;
    }
    case 1: {
      std::string path;
      if (ui.native_data_wizard && ui.native_data_wizard(path)) AddFileItem(path, kNativeDataKind);
      break;
    }
    default:
      if (ui.workspace_wizard) ui.workspace_wizard();
      break;
  }
  Changed();
  EndStep();
  return true;
}

// --- Files ---

bool QUOBProjectDocument::WriteTo(const std::string& path) {
  // WriteFile reports an empty project itself, so returning here avoids a second alert.
  if (LiveCount() == 0) return WriteFile(path.c_str());  // "Nothing to Save"
  if (!WriteFile(path.c_str())) {
    AlertMessage(kNotWritten, path.c_str(), WriteFault().c_str());
    return false;
  }
  // The modified mark is cleared only after a successful write, so a failed one still leads to the
  // prompt on closing.
  SetModified(false);
  auto& recent = GetProjectWindowUi().add_recent;
  if (recent) recent(path, kProjectFileKind);
  return true;
}

bool QUOBProjectDocument::Save() {
  if (untitled_ || path_.empty()) return SaveAs();
  return WriteTo(path_);
}

bool QUOBProjectDocument::SaveAs() {
  std::string path;
  auto& choose = GetProjectWindowUi().choose_save_as;
  if (!choose || !choose(SuggestedFileName(), path)) return false;
  return WriteTo(path);  // the window keeps its own path and untitled state
}

std::string QUOBProjectDocument::SuggestedFileName() const {
  std::string name = ExportFileName(title_);
  const std::size_t first = name.find_first_not_of(" \t");
  // A title that is blank or unfit as a file name falls back to the name in path_. Otherwise
  // leading blanks are dropped: "  Plan" gives "Plan.qprj".
  if (first == std::string::npos || !IsPlainItemName(name)) return ExportFileName(path_);
  name.erase(0, first);
  return WithExtension(name, "qprj");
}

bool QUOBProjectDocument::LoadFile(const std::string& path) {
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  // Stays 0 when the file cannot be opened, which sets that case apart in the alert from the -1
  // and -2 of ReadFile.
  int status = 0;
  if (stream != nullptr) {
    status = ReadFile(stream);
    std::fclose(stream);
  }
  if (status != kProjectRead) {
    // A bad item name has its own message, which shows the name at fault instead of a status.
    if (LastReadFault() == ReadFault::kName)
      AlertMessage(kBadItemName, path.c_str(), LastFaultName().c_str());
    else
      AlertMessage(kNotRead, path.c_str(), status);
    // With no path and the untitled flag set, a later Save asks where to write and cannot replace
    // the file that failed to load.
    path_.clear();
    untitled_ = true;
    return false;
  }
  RebuildList();
  title_ = Header().Text("title");
  path_ = path;
  untitled_ = false;
  SetModified(false);
  return true;
}

bool QUOBProjectDocument::DoAction(int code) {
  switch (code) {
    case 1: return Help();
    case 2: return EditProperties();
    case 3: SelectAll(); return true;
    case 4: ViewItems(); return true;
    case 5: return AddFile();
    case 6: return ExportItems();
    case 7:
      // The seventh button both runs and stops. While this project's program runs, a press only
      // requests the stop and counts as handled even if no callback is set.
      if (running.load()) {
        if (auto& stop = GetProjectWindowUi().stop_run) stop();
        return true;
      }
      return RunProjectProgram(*this);
    default: return false;
  }
}

bool QUOBProjectDocument::ToolBarSpec(framework::menus::ToolButton*& table, std::string& name) {
  // The run state may have changed since the last call, so the flags are refreshed before the
  // table goes out. The table is a member and is valid only as long as the document.
  UpdateRunButton();
  table = buttons_;
  name = "ProjectList";
  return true;
}

void QUOBProjectDocument::UpdateRunButton() {
  QUOBProjectDocument* source = RunningProjectSource().load();
  framework::menus::ToolButton& run = buttons_[6];
  const bool mine = running.load();
  // The button works when nothing runs or when the run is this project's own; a run of another
  // project disables it. The alternate image depends on this document's running flag alone.
  run.flags = (source == nullptr || source == this ? framework::menus::kButtonEnabled : 0u) |
              (mine ? framework::menus::kButtonAlternate : 0u);
  run.applied = 0;
}

void QUOBProjectDocument::OnActivated() {
  UpdateRunButton();
  // Commands of the frame's Project menu go to the document stored here.
  CurrentProjectDocument() = this;
}

void QUOBProjectDocument::UpdateOwnMenus() {
  framework::menus::MenuBar* bar = framework::menus::CurrentMenuBar();
  if (bar == nullptr) return;
  // Commands that work on selected rows, such as 10806 to 10808, are enabled only with a
  // selection. This has to be worked out again whenever the selection changes.
  const bool any = EList::SelectedCount() > 0;
  for (int command : {10016, 10004, 10002, 10005, 10006, 10007, 10010, 10028, 10008}) bar->EnableItem(command, true);
  bar->EnableItem(10027, any);
  for (int command : {10023, 10024, 10025, 10026, 10031, 10032, 10033, 10061}) bar->EnableItem(command, false);
  for (int command = 10062; command <= 10068; ++command) bar->EnableItem(command, false);
  bar->SetItemText(10061, "Change Layout");
  bar->EnableItem(10802, false);
  for (int command : {10803, 10804, 10805}) bar->EnableItem(command, true);
  for (int command : {10806, 10807, 10808}) bar->EnableItem(command, any);
}

// True means that the command is known here, not that it succeeded: a cancelled Add File is still
// handled.
bool QUOBProjectDocument::OtherCommand(int command) {
  switch (command) {
    case 10803: NewProgramFile(); return true;
    case 10804: AddFile(); return true;
    case 10805: AddWindows(); return true;
    case 10806: ViewItems(); return true;
    case 10807: EditItemInfo(); return true;
    case 10808: ExportItems(); return true;
    default: return false;
  }
}

void QUOBProjectDocument::Properties() {
  editor::RunPropertiesDialog(ExportFileName(path_), "QUOB Project", path_);
}

std::vector<ProjectMenuEntry> QUOBProjectDocument::ContextMenuEntries() const {
  const bool any = EList::SelectedCount() > 0;
  // Each entry carries the number that ContextMenu carries out. 10028 is missing from
  // OtherCommand, so ContextMenu must handle it itself.
  return {{"Select All", 10028, true}, {"View Item", 10806, any}, {"Export Item", 10808, any}, {"Edit Item Info", 10807, any}};
}

int QUOBProjectDocument::ContextMenu(framework::display::ZonePoint screen) {
  auto& popup = GetProjectWindowUi().popup_menu;
  // 0 stands for a menu closed without a choice, and also for a missing popup callback.
  const int command = popup ? popup(ContextMenuEntries(), screen.x, screen.y) : 0;
  if (command == 10028) SelectAll();
  else if (command != 0) OtherCommand(command);
  menus_dirty = true;
  return command;
}

// The list's columns as printed: widths of 48, 16 and 80 characters.
void QUOBProjectDocument::ColumnInfo(std::int64_t column, std::string& name,
                                     framework::exporting::ExportCellFormat& format) {
  static constexpr const char* kNames[] = {"Filename", "Type", "Comment"};
  static constexpr int kWidths[] = {48, 16, 80};
  // A column outside the range takes the nearest one: -1 gives Filename and 5 gives Comment.
  const auto c = static_cast<std::size_t>(std::clamp<std::int64_t>(column, 0, 2));
  name = kNames[c];
  format = {kWidths[c], 0, 0};
}

void QUOBProjectDocument::Cell(std::int64_t row, std::int64_t column, std::string& text, double& value, int& kind,
                               framework::exporting::ExportCellFormat& format) {
  std::string name;
  ColumnInfo(column, name, format);
  // The outputs are set before the row is tested, so a row out of range gives an empty text cell
  // rather than old values.
  value = 0;
  kind = framework::exporting::kCellText;
  text.clear();
  if (row < 0 || row >= LineCount()) return;
  const std::string line = RowText(row);
  std::size_t from = 0;
  // Steps past one tab for each column before the wanted one. In "a.csv\tCSV Data\t" column 1
  // starts at 6 and ends before the tab at 14.
  for (std::int64_t c = 0; c < column && from != std::string::npos; ++c) {
    from = line.find('\t', from);
    if (from != std::string::npos) ++from;
  }
  if (from == std::string::npos) return;
  // In the last column no further tab is found; the length is then larger than the rest, and
  // substr stops at the end of the line.
  text = line.substr(from, line.find('\t', from) - from);
}

bool QUOBProjectDocument::PrintCell(std::int64_t row, std::int64_t column, std::string& text,
                                    framework::exporting::ExportCellFormat& format) {
  // Columns are refused here because ColumnInfo would otherwise repeat the nearest one. A row out
  // of range still succeeds, with empty text.
  if (column < 0 || column >= 3) return false;
  double value;
  int kind;
  Cell(row, column, text, value, kind, format);
  return true;
}

bool QUOBProjectDocument::CloseRequest() {
  // The run still uses this document, so closing is refused before the question about saving is
  // asked.
  if (running.load()) {
    AlertMessage(kCloseWhileRunning, ExportFileName(path_).c_str());
    return false;
  }
  return CloseWithPrompt(IsModified());
}

bool QUOBProjectDocument::HelpTopic(int& number, std::string& topic) {
  number = 11000;
  topic = "projectwindow";
  return true;
}

void QUOBProjectDocument::Notify(int code, long argument) {
  // The rows are rebuilt only if something marked them as outdated, and before the base class
  // handles the notice.
  if (code == 1027 && list_changed) RebuildList();
  EDocument::Notify(code, argument);
}

// --- Undo ---

void QUOBProjectDocument::Undo() {
  EUndo::Undo();
  // EUndo has changed only flags and text offsets; the rows still show the old state. The mark
  // must be set before the notice goes out, because Notify looks at it.
  list_changed = true;
  SetModified(true);
  if (auto& notify = GetProjectWindowUi().notify_all) notify(kProjectsChanged);
}

void QUOBProjectDocument::Redo() {
  EUndo::Redo();
  // As in Undo, the rows are left to the notice.
  list_changed = true;
  SetModified(true);
  if (auto& notify = GetProjectWindowUi().notify_all) notify(kProjectsChanged);
}

namespace {

// The undo buffer keeps records at any byte offset: each is copied out before it is read.
template <typename Record>
const Record* CopyRecord(const void* data, Record* copy) {
  std::memcpy(copy, data, sizeof(Record));
  return copy;
}

}  // namespace

bool QUOBProjectDocument::UndoRecord(std::uint32_t type, const void* data, std::uint32_t length) {
  FlagsRecord flags_copy;
  TextsRecord texts_copy;
  // Type and length must both match before the bytes are read as a record; anything else is
  // reported as not handled.
  if (type == kFlagsRecord && length == sizeof(FlagsRecord)) {
    const FlagsRecord* r = CopyRecord<FlagsRecord>(data, &flags_copy);
    // An index out of range changes nothing, yet the record counts as handled.
    if (r->index >= 0 && r->index < ItemCount()) Project().Item(static_cast<int>(r->index)).flags = r->old_flags;
    return true;
  }
  if (type == kTextsRecord && length == sizeof(TextsRecord)) {
    const TextsRecord* r = CopyRecord<TextsRecord>(data, &texts_copy);
    if (r->index >= 0 && r->index < ItemCount()) {
      // Setting the offsets back is enough, since the pool only grows and still holds the old
      // texts.
      Project().Item(static_cast<int>(r->index)).name = r->old_name;
      Project().Item(static_cast<int>(r->index)).comment = r->old_comment;
    }
    return true;
  }
  return false;
}

bool QUOBProjectDocument::RedoRecord(std::uint32_t type, const void* data, std::uint32_t length) {
  FlagsRecord flags_copy;
  TextsRecord texts_copy;
  if (type == kFlagsRecord && length == sizeof(FlagsRecord)) {
    const FlagsRecord* r = CopyRecord<FlagsRecord>(data, &flags_copy);
    // The item undone earlier kept its place and contents, so the new flags alone bring it back.
    if (r->index >= 0 && r->index < ItemCount()) Project().Item(static_cast<int>(r->index)).flags = r->new_flags;
    return true;
  }
  if (type == kTextsRecord && length == sizeof(TextsRecord)) {
    const TextsRecord* r = CopyRecord<TextsRecord>(data, &texts_copy);
    if (r->index >= 0 && r->index < ItemCount()) {
      Project().Item(static_cast<int>(r->index)).name = r->new_name;
      Project().Item(static_cast<int>(r->index)).comment = r->new_comment;
    }
    return true;
  }
  return false;
}

}  // namespace quob::projects
