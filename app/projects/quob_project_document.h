// The project window's model: the list of live items with the columns Filename, Type and
// Comment, and every command that builds and uses the project, with undo.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app/projects/project_window_ui.h"
#include "app/projects/quob_project.h"
#include "framework/documents/list_document.h"
#include "framework/undo/undo_document.h"

namespace quob::projects {

inline constexpr std::uint32_t kFlagsRecord = 1;
inline constexpr std::uint32_t kTextsRecord = 2;
inline constexpr int kProjectsChanged = 518;

//! The last component of an item name, for the export chooser.
std::string ExportFileName(const std::string& name);

//! Undo record of an item's flags.
struct FlagsRecord {
  std::int64_t index;
  std::int32_t old_flags;
  std::int32_t new_flags;
};
static_assert(sizeof(FlagsRecord) == 16);
//! Undo record of an item's name and comment.
struct TextsRecord {
  std::int64_t index;
  std::uint64_t old_name, new_name, old_comment, new_comment;
};
static_assert(sizeof(TextsRecord) == 40);

class QUOBProjectDocument : public framework::documents::EListDocument,
                            public framework::undo::EUndoDocument,
                            public QUOBProject {
 public:
  QUOBProjectDocument();
  ~QUOBProjectDocument() override;
  QUOBProject& Project() { return *this; }
  const QUOBProject& Project() const { return *this; }

  // --- The list ---
  static const char* HeaderText() { return "Filename\tType\tComment"; }
  //! "name\ttype\tcomment" of a row.
  std::string RowText(std::int64_t row) const;
  int RowItem(std::int64_t row) const { return static_cast<int>(KeyAt(row)); }
  //! One unselected row per live item, in item order.
  void RebuildList();
  bool OpenItem(long line) override;

  // --- Commands ---
  bool NewProject();             //!< 10111: the properties dialog; false when cancelled
  bool EditProperties();         //!< tool code 2
  bool AddFile();                //!< 10804, Merge, tool code 5
  bool Merge() override { return AddFile(); }
  bool AddWindows();             //!< 10805: through the selection dialog
  bool AddWindowList(const std::vector<ProjectWindow*>& windows);  //!< the dialog's choice
  void ViewItems();              //!< 10806, tool code 4
  bool EditItemInfo();           //!< 10807
  bool ExportItems();            //!< 10808, tool code 6
  bool Export() override { return ExportItems(); }
  void Delete() override;        //!< 10027
  bool Help();                   //!< tool code 1
  bool NewProgramFile();         //!< 10803
  bool Save() override;          //!< 10006
  bool SaveAs() override;        //!< 10007
  //! Reads a project file; on failure an alert naming the file and the status, the
  //! window left unbound and empty (the caller discards it). True when read.
  bool LoadFile(const std::string& path) override;
  bool DoAction(int code) override;  //!< the "ProjectList" tool codes 1 to 7 (7: run or stop)
  bool ToolBarSpec(framework::menus::ToolButton*& table, std::string& name) override;
  //! The menu state: Delete and the item commands only with a selection, the text
  //! commands greyed, the project commands enabled.
  void UpdateOwnMenus() override;
  void OnActivated() override;  //!< becomes the current project window; the Run/Stop button
  //! The Project menu's item commands (10803 to 10808) on this window; false for others.
  bool OtherCommand(int command) override;
  //! 10016: the file properties box with the window's path and "QUOB Project".
  void Properties() override;
  //! Select All, View Item, Export Item, Edit Item Info (the last three greyed without a
  //! selection); the chosen command is carried out. The command, 0 for none.
  int ContextMenu(framework::display::ZonePoint screen) override;
  std::vector<ProjectMenuEntry> ContextMenuEntries() const;

  // --- Print (10010): the rows in the columns Filename, Type and Comment ---
  std::string ExportTitle() override { return title_.empty() ? ExportFileName(path_) : title_; }
  std::int64_t ColumnCount(bool) override { return 3; }
  bool ColumnIncluded(bool, std::int64_t column) override { return column >= 0 && column < 3; }
  void ColumnInfo(std::int64_t column, std::string& name, framework::exporting::ExportCellFormat& format) override;
  void Cell(std::int64_t row, std::int64_t column, std::string& text, double& value, int& kind,
            framework::exporting::ExportCellFormat& format) override;
  bool PrintCell(std::int64_t row, std::int64_t column, std::string& text,
                 framework::exporting::ExportCellFormat& format) override;
  //! Asks "Save Changes Before Close?" when modified; refused (message 5470) while one of
  //! its programs runs, which uses the window to the end.
  bool CloseRequest() override;
  //! Tool button 7's state: shown as Stop while this project runs, greyed while another
  //! program source runs.
  void UpdateRunButton();

  // --- Document ---
  int DocumentKind() const override { return kProjectFileKind; }
  bool HelpTopic(int& number, std::string& topic) override;
  const char* UntitledPattern() const override { return "noname%02d.qprj"; }
  bool NewUntitled() override;
  void Notify(int code, long argument) override;
  bool IsBusy() const override { return running.load(); }
  void Undo() override;
  void Redo() override;
  bool UndoRecord(std::uint32_t type, const void* data, std::uint32_t length) override;
  bool RedoRecord(std::uint32_t type, const void* data, std::uint32_t length) override;

  const std::string& Path() const { return path_; }
  bool Untitled() const { return untitled_; }
  const std::string& Title() const { return title_; }
  //! The file name Save As offers: the title's last component with ".qprj" when the title
  //! is not blank, else the window's own file name.
  std::string SuggestedFileName() const;
  static int& NameCounter();  //!< the untitled names' counter (tests reset it)

  //! A name refused for an item: "" when free, else the alert's text. A name is refused
  //! when another live item (not except) has it, without regard to case.
  std::string NameRefusal(const std::string& name, int except) const;

  bool list_changed = false;
  std::atomic<bool> running{false};  //!< a run of one of its program items lasts

 private:
  void RecordFlags(int index, std::int32_t old_flags, std::int32_t new_flags);
  void Changed();  //!< modified, rows rebuilt
  bool WriteTo(const std::string& path);
  int AddFileItem(const std::string& path, int kind);  //!< -1 when not added

  framework::menus::ToolButton buttons_[8];
  std::string path_;
  std::string title_;
  bool untitled_ = true;
};

//! The project window activated last; null when none (cleared when it is destroyed).
QUOBProjectDocument*& CurrentProjectDocument();


}  // namespace quob::projects
