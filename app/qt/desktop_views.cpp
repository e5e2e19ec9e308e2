/*
 * Connects the framework's global hooks to Qt widgets and the program's own dialogs. Constructing
 * a DesktopViews installs the hooks over one frame, and destroying it clears them or puts the
 * earlier value back, so its lifetime brackets the time in which the desktop's dialogs, choosers
 * and measurements can be used. The two free functions are conversions: one turns a display font
 * into the description that the text-width hook measures by, the other turns the program's menu
 * and key tables into rows for the frame.
 */
#include "app/qt/desktop_views.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <cmath>

#include "app/editor/editor_dialogs.h"
#include "app/editor/framework_prompts.h"
#include "app/menus/application_menu.h"
#include "app/preferences_command.h"
#include "app/qt/preferences_font_chooser.h"
#include "framework/choosers/file_choosers.h"
#include "framework/choosers/qt/qt_chooser_backend.h"
#include "framework/dialogs/dialog_runner.h"
#include "framework/dialogs/message_box_callbacks.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "framework/display/surface/display_font.h"
#include "framework/documents/table_document.h"
#include "framework/lists/qt/dialog_list_widget.h"
#include "framework/table/qt/dialog_table_widget.h"
#include "framework/menus/qt/frame_menus.h"
#include "framework/metrics/qt/qt_font_metrics.h"
#include "framework/progress/progress_box.h"
#include "framework/progress/progress_dialog.h"
#include "framework/qt/qt_text.h"
#include "framework/question_box.h"
#include "runtime/application_hooks.h"
#include "services/dialogs/service_dialogs.h"

namespace quob::app::qt {

namespace fw = framework;

// A font of 16 pixels at 96 dots per inch gives 16 * 72 / 96 = 12 points; 15 pixels give 11.25,
// rounded to 11. A resolution of zero or less counts as 96, which also keeps the division defined.
framework::FontDescription DescriptionOfFont(const painter::FontChoice& font, int dots_per_inch) {
  fw::FontDescription description;
  description.face = font.face;
  description.points = static_cast<int>(std::lround(font.pixels * 72.0 / (dots_per_inch > 0 ? dots_per_inch : 96)));
  description.weight = font.bold ? 700 : 400;
  description.italic = font.italic;
  return description;
}

framework::qt::FrameTables ApplicationFrameTables() {
  using Row = fw::qt::FrameMenuRow;
  fw::qt::FrameTables tables;
  for (const MenuEntry& entry : ApplicationMenu()) {
    Row row;
    // Any kind other than popup, item or separator becomes an end row.
    row.kind = entry.kind == kPopup ? Row::kPopup : entry.kind == kItem ? Row::kItem : entry.kind == kSeparator ? Row::kSeparator : Row::kEnd;
    row.command = entry.command;
    if (entry.text != nullptr) row.text = entry.text;
    // Only items look up a key; a command without a shortcut yields null and the row's key stays
    // as constructed.
    if (entry.kind == kItem) {
      if (const char* key = ShortcutOf(entry.command)) row.key = key;
    }
    tables.menu.push_back(std::move(row));
  }
  // Every accelerator row is passed on, whether or not a menu item shows its key.
  for (const AcceleratorRow& key : ApplAccTable()) tables.keys.push_back({key.key, key.command});
  return tables;
}

DesktopViews::DesktopViews(QUOBAppl& application, fw::qt::FrameWindow& frame)
    : kept_alert_(runtime::GetApplicationHooks().alert_box) {
  // The alert hook was already saved in the initializer list, before any of these installs runs,
  // so the destructor restores the value from before this object.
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
  // This callback and those below hold references to the frame or the application, so both must
  // live as long as the menus may call them.
  setup.action_of = [&frame](int command) { return frame.ActionOf(command); };
  setup.icon_folder = application.ProgramFolder() + "resources/icons";
  setup.string_table = [&application](int number) { return application.Strings().Text(number, kToolTipLimit); };
  setup.command = [&application](int command) { application.HandleCommand(command); };
  setup.status = [&frame](const std::string& text) { frame.Status()->SetText(fw::qt::ToQString(text)); };
  fw::menus::qt::InstallFrameMenus(&frame, std::move(setup));

  fw::display::SetScreenDpiHook([] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the resolution falls back to 96.
    return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
  });
  fw::display::SetTextWidthHook([](const painter::FontChoice& font, std::string_view text) {
    // The width is measured at the rounded whole point size, so it can differ slightly from the
    // width at the exact pixel size.
    const fw::FontDescription description = DescriptionOfFont(font, fw::qt::QtFontMetrics::DotsPerInch());
    return static_cast<double>(fw::TextMetrics().TextWidth(description, text));
  });
  // The text windows ask through the framework's choosers and boxes; the tables' Find uses
  // the value-find dialog.
  static editor::FrameworkPrompts prompts;
  // The prompts object is static because only its address is handed over: it must stay valid after
  // this constructor returns.
  editor::SetEditorPrompts(&prompts);
  fw::documents::SetValueFindDialog(&editor::RunValueFindDialog);
  // The services' dialogs last: they need the message boxes and the progress box above.
  services::dialogs::InstallServiceDialogs();
  InstallPreferencesHook(true);
  InstallPreferencesFontChooser(true);
}

// Undoes the installation while the frame still exists. The alert box gets its saved value back;
// the other hooks are reset to null, empty or uninstalled rather than to an earlier value.
DesktopViews::~DesktopViews() {
  InstallPreferencesHook(false);
  InstallPreferencesFontChooser(false);
  fw::documents::SetValueFindDialog({});
  editor::SetEditorPrompts(nullptr);
  fw::display::SetTextWidthHook({});
  fw::display::SetScreenDpiHook({});
  fw::progress::SetProgressViewFactory(nullptr);
  fw::SetQuestionBox(nullptr);
  runtime::GetApplicationHooks().alert_box = kept_alert_;
  fw::choosers::SetChooserBackend(nullptr);
  fw::dialogs::SetDialogRunner(nullptr);
  // The runner forgets the frame here, so no pointer to it is left when the frame is destroyed
  // later.
  fw::dialogs::qt::QtDialogRunner::SetFrameWindow(nullptr);
}

}  // namespace quob::app::qt
