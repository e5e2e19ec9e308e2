/*
 * Builds the data manager's frame with its services, runs the event loop on it and takes
 * everything down again. RunDataManager checks the display, starts Qt and makes a
 * DataManagerDesktop, whose Parts hold the window system, the frame, the dialogs, the printers and
 * the data-file windows. The application receives plain pointers and callbacks into those parts,
 * so the order of construction and the clearing in the destructors matter. Menu changes flow back
 * from the application through show_menu_state to the frame's actions.
 */
#include "datamanager/qt/data_manager_desktop.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>
#include <QSessionManager>
#include <span>

#include "datamanager/data_manager_menu.h"
#include "datamanager/qt/data_file_windows.h"
#include "datamanager/qt/frame_drops.h"
#include "datamanager/qt/label_font_chooser.h"
#include "framework/choosers/qt/qt_chooser_backend.h"
#include "framework/dialogs/message_box_callbacks.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "framework/display_check.h"
#include "framework/lists/qt/dialog_list_widget.h"
#include "framework/menus/qt/frame_menus.h"
#include "framework/metrics/qt/qt_font_metrics.h"
#include "framework/metrics/text_metrics.h"
#include "framework/printing/qt/qt_printing_services.h"
#include "framework/progress/progress_box.h"
#include "framework/progress/progress_dialog.h"
#include "framework/qt/frame_cursors.h"
#include "framework/qt/palette_colour_source.h"
#include "framework/qt/qt_start.h"
#include "framework/qt/qt_text.h"
#include "framework/qt/qt_window_system.h"
#include "framework/table/qt/dialog_table_widget.h"
#include "framework/ui_request.h"
#include "runtime/application_hooks.h"

namespace quob::datamanager::qt {

namespace fw = framework;
namespace fq = framework::qt;

// Copies the menu rows in their order; a row that is no popup, item or separator becomes an end
// row. The key text shown beside an item comes from KeyOf, while the keys that work come from
// ApplAccTable.
fq::FrameTables DataManagerFrameTables() {
  using Row = fq::FrameMenuRow;
  fq::FrameTables tables;
  for (const MenuRow& entry : ApplicationMenu()) {
    Row row;
    row.kind = entry.kind == kPopup ? Row::kPopup : entry.kind == kItem ? Row::kItem : entry.kind == kSeparator ? Row::kSeparator : Row::kEnd;
    row.command = entry.command;
    if (entry.text != nullptr) row.text = entry.text;
    if (entry.kind == kItem)
      if (const char* key = KeyOf(entry.command)) row.key = key;
    tables.menu.push_back(std::move(row));
  }
  for (const KeyRow& key : ApplAccTable()) tables.keys.push_back({key.key, key.command});
  return tables;
}

namespace {
// The framework's dialogs, choosers, message boxes and progress box on the frame; put back
// to the headless ones when it goes.
class FrameViews {
 public:
  // The alert box is saved in the initialiser, before the installs in the body can replace it.
  FrameViews(QUOBDataAppl& application, fq::FrameWindow& frame) : kept_alert_(runtime::GetApplicationHooks().alert_box) {
    fw::dialogs::qt::InstallQtDialogs(&frame);
    fw::lists::qt::InstallListControls();
    fw::table::qt::InstallTableControls();
    fw::choosers::qt::InstallQtChoosers();
    fw::dialogs::InstallMessageBoxCallbacks();
    fw::progress::RegisterProgressBoxDescription();
    fw::progress::SetProgressViewFactory(&fw::progress::MakeProgressDialog);
    fw::progress::InstallProgressHooks();
    fw::menus::qt::FrameMenuSetup setup;
    setup.menu_bar = frame.menuBar();
    setup.tool_bar = frame.Tools();
    // These callbacks hold references to the frame and the application, so both must outlive the
    // installed menus.
    setup.action_of = [&frame](int command) { return frame.ActionOf(command); };
    // No separator is added here, so the program folder has to end with one.
    setup.icon_folder = application.ProgramFolder() + "resources/icons";
    setup.command = [&application](int command) { application.HandleCommand(command); };
    setup.status = [&frame](const std::string& text) { frame.Status()->SetText(fq::ToQString(text)); };
    fw::menus::qt::InstallFrameMenus(&frame, std::move(setup));
    InstallLabelFontChooser(true);
  }
  ~FrameViews() {
    InstallLabelFontChooser(false);
    fw::progress::SetProgressViewFactory(nullptr);
    runtime::GetApplicationHooks().alert_box = kept_alert_;
    fw::choosers::SetChooserBackend(nullptr);
    fw::dialogs::SetDialogRunner(nullptr);
    fw::dialogs::qt::QtDialogRunner::SetFrameWindow(nullptr);
  }
  FrameViews(const FrameViews&) = delete;
  FrameViews& operator=(const FrameViews&) = delete;

 private:
  void (*kept_alert_)(const char*);
};
}  // namespace

namespace {
// The window system, colours and text metrics given to the application before the frame.
struct Installed {
  // Initialize comes after the window system, colours and metrics are in place. The pointers
  // handed over lead to members of Parts, and ~DataManagerDesktop takes them back.
  Installed(QUOBDataAppl& application, fq::QtWindowSystem& windows, fq::PaletteColourSource& colours,
            fq::QtFontMetrics& metrics) {
    fw::InstallTextMetrics(&metrics);
    application.SetWindowSystem(&windows);
    application.SetColourSource(&colours);
    application.Initialize();
    fq::InstallFrameCursorHook(application.ProgramFolder());
  }
};
}  // namespace

// Members are built in the order they are declared, whatever the initialiser list says, and
// destroyed in reverse. The frame needs the application initialised and the tables filled; the
// views, files and drops need the frame. Moving a declaration changes the start-up and the
// shutdown.
struct DataManagerDesktop::Parts {
  explicit Parts(QUOBDataAppl& application)
      : installed(application, windows, colours, metrics),
        tables(DataManagerFrameTables()),
        frame(application, application.ProgramFolder(), &tables),
        attached((windows.Attach(&frame, frame.Mdi()), true)),
        views(application, frame),
        printing(&frame),
        files(application, windows),
        drops(application, &frame) {}
  fq::QtWindowSystem windows;
  fq::PaletteColourSource colours;
  fq::QtFontMetrics metrics;
  Installed installed;
  const fq::FrameTables tables;
  fq::FrameWindow frame;
  // Exists to give Attach its place in the order: the comma expression runs it once the frame is
  // built and before the views and files use the window system, then yields true.
  bool attached;
  const FrameViews views;
  fw::printing::qt::QtPrintingServices printing;
  DataFileWindows files;
  // Also a QObject child of the frame. Declared after it, this member is destroyed first and
  // leaves the frame's child list, so the frame does not delete it a second time.
  FrameDrops drops;
};

DataManagerDesktop::DataManagerDesktop(QUOBDataAppl& application)
    : application_(application), parts_(std::make_unique<Parts>(application)) {
  fq::FrameWindow& frame = parts_->frame;
  frame.setWindowTitle(QString::fromLatin1(kDataManagerTitle));
  // Items no rule has touched come out enabled. The hook must be set before UpdateMenus below, or
  // that first state would not reach the actions.
  application.show_menu_state = [&frame](const MenuStates& states) {
    for (const MenuRow& row : ApplicationMenu()) {
      if (row.kind != kItem) continue;
      if (QAction* action = frame.ActionOf(row.command)) action->setEnabled(states.Enabled(row.command));
    }
  };
  application.UpdateMenus();
}

// The menu hook refers to the frame and is cleared first. Shutdown then runs while the frame and
// its windows still exist, and the parts follow. The remaining calls clear pointers to objects
// that went with them.
DataManagerDesktop::~DataManagerDesktop() {
  application_.show_menu_state = nullptr;
  application_.Shutdown();
  parts_.reset();
  application_.SetColourSource(nullptr);
  fw::InstallTextMetrics(nullptr);
  fw::SetCursorHook(nullptr);
  application_.SetWindowSystem(nullptr);
}

fq::FrameWindow& DataManagerDesktop::Frame() { return parts_->frame; }
DataFileWindows& DataManagerDesktop::Files() { return parts_->files; }

int RunDataManager(QUOBDataAppl& application, int argc, char** argv) {
  // Checked before Qt starts, because a Qt GUI application without a usable display aborts the
  // process instead of returning an error.
  if (!fw::DisplayAvailable()) {
    application.Alert(fw::kCreateWindowFailed);
    return 1;
  }
  auto qt = fq::StartQtApplication(argc, argv);
  int status = 0;
  {
    // The inner block destroys the desktop and its widgets before the Qt application object, which
    // widgets must not outlive.
    DataManagerDesktop desktop(application);
    fq::FrameWindow& frame = desktop.Frame();
    // A refusal from the frame cancels the end of the session. The frame is the connection's
    // context, so the connection ends with it.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &frame, [&frame](QSessionManager& manager) {
      if (!frame.AnswerEndSession()) manager.cancel();
    });
    // Skips the program name: argc 3 gives two arguments starting at argv[1], and argc 0 gives an
    // empty span without stepping past argv.
    application.ParseCommandLine(std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0));
    frame.ShowAtStart();
    fw::RunTrapped([&application] { application.OpenCommandLineFiles(); });
    application.UpdateMenus();
    status = qt->exec() == 0 ? 0 : 1;
  }
  return status;
}

}  // namespace quob::datamanager::qt
