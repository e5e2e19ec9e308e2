/*
 * Carries out the commands of one graph window's frame: copy, save, open, print, the two toggles,
 * and the state of its menus and tool buttons. The graph belongs to the window service, so the
 * commands reach its source through PlayIfComplete, which holds the service's lock while the
 * passed function runs. Results are carried out of that function in local variables, and
 * repainting or clipboard work follows once the lock is free. This order matters, because
 * refreshing the tool buttons takes the same lock again. Sizes come from the widget, or from a
 * default when there is none.
 */
#include "app/graphwindows/qt/graph_frame_document.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/editor/editor_prompts.h"
#include "app/graphwindows/graph_file_loading.h"
#include "app/graphwindows/graph_print_controller.h"
#include "app/graphwindows/graph_window_commands.h"
#include "app/graphwindows/qt/graph_copy.h"
#include "app/graphwindows/qt/graph_printing.h"
#include "app/graphwindows/qt/graph_window_widget.h"
#include "framework/application.h"
#include "framework/choosers/file_choosers.h"
#include "framework/clipboard/clipboard.h"
#include "framework/menus/menu_bar.h"
#include "framework/ui_request.h"
#include "graphics/graph_file_keywords.h"
#include "graphics/graph_source.h"

namespace quob::graphwindows {
namespace {

constexpr int kDefaultWidth = 576;  // 6 by 4.5 inches at 96 dots an inch without a view
constexpr int kDefaultHeight = 432;

double ScreenDotsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen 96 dots an inch stand in, the resolution the default size is based on.
  return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

}  // namespace

void GraphFrameDocument::Notify(int code, long argument) {
  if (code != kCloseGraphs) {
    EDocument::Notify(code, argument);
    return;
  }
  if (framework::EApplication* app = framework::EApplication::Current()) app->CloseWithChildren(this, false);
}

bool GraphFrameDocument::Close() {
  if (!CloseRequest()) return false;
  closing = true;
  // This may drop the document behind window_, so window_ must not be used afterwards.
  documents_.Close(&window_);
  return true;
}

void GraphFrameDocument::Copy() {
  const int width = widget_ != nullptr ? widget_->width() : kDefaultWidth;
  const int height = widget_ != nullptr ? widget_->height() : kDefaultHeight;
  // Stays null when the window has no finished graph or either form cannot be made. The clipboard
  // is opened only after that check, so a failed copy leaves its content alone.
  std::unique_ptr<QMimeData> data;
  documents_.PlayIfComplete(window_, [&](graphics::GraphSource& source) {
    data = GraphClipboardData(source, width, height);
  });
  if (data == nullptr) return;
  // Both forms in one clipboard content, through the installed clipboard.
  framework::clipboard::Clipboard& clipboard = framework::clipboard::InstalledClipboard();
  if (!clipboard.Open(true)) return;
  for (const char* mime : {"image/png", "image/emf"}) {
    const QByteArray bytes = data->data(mime);
    clipboard.Put(mime, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  }
  clipboard.Close();
}

bool GraphFrameDocument::Save() {
  SaveAs();
  return true;
}

bool GraphFrameDocument::SaveAs() {
  if (!window_.complete) return false;
  const std::vector<int> types = SaveGraphTypes(window_);
  int type = PreselectedSaveType(window_);
  std::string path;
  // The type goes in as the preselection and comes back as the user's choice.
  if (!framework::choosers::ChooseSavePath("Save Graph As", types, type, path, framework::choosers::kChosenPathSize - 1))
    return false;
  // Remembered before the write, so the choice is preselected next time even if this export fails.
  RememberSaveType(type);
  window_.export_file = path;
  // At the size of the window's view: the source's page stands in for it while the graph
  // is written, through the export the batch run uses.
  const int width = widget_ != nullptr ? widget_->width() : kDefaultWidth;
  const int height = widget_ != nullptr ? widget_->height() : kDefaultHeight;
  const double dpi = ScreenDotsPerInch();
  bool written = false;
  // A graph file holds the source as it is; only pictures and documents take the view's size.
  const bool graph_file = type == graphics::kBinaryGraphCode || type == graphics::kZippedGraphCode;
  documents_.PlayIfComplete(window_, [&](graphics::GraphSource& source) {
    // The page is lent to the export only, and the old values go back below. A view 576 pixels
    // wide at 96 dots is written as 432 points.
    const double kept_width = source.page_width, kept_height = source.page_height;
    if (!graph_file) {
      source.page_width = width * 72.0 / dpi;
      source.page_height = height * 72.0 / dpi;
    }
    // The export runs trapped so that a failure in it comes back here as a false result and the
    // page size is still restored. It runs with the windows' lock held, which works because
    // ExportGraphFile does not take it.
    written = framework::RunTrapped([&] { documents_.ExportGraphFile(&window_, path.c_str(), type, true); });
    source.page_width = kept_width;
    source.page_height = kept_height;
  });
  return written;
}

bool GraphFrameDocument::OpenWithDialog() {
  // The interpreter is still writing this window's graph, and its EndGraph would replace a source
  // loaded now.
  if (window_.recording) return false;
  const int types[] = {graphics::kZippedGraphCode, graphics::kBinaryGraphCode, 0};
  std::FILE* file = nullptr;
  if (framework::choosers::ChooseFileShell(file, "Open Graph", types, -1, 0) <= 0 || file == nullptr) {
    // The chooser may have opened a file and still answer with no choice, so the file is closed
    // here.
    if (file != nullptr) std::fclose(file);
    return false;
  }
  const std::string path = framework::choosers::CurrentFilePath();
  // The file belongs to the load from here, whatever it answers.
  if (!LoadGraph(documents_, window_, file, path.c_str(), framework::choosers::GetLastChosenType())) return false;
  documents_.Show(window_);  // retitled with the path and played again
  UpdateToolButtons();
  return true;
}

bool GraphFrameDocument::PrintGraph() {
  // Keeps the print dialog from coming up for an unfinished graph; PrintPages checks again under
  // the lock.
  if (!window_.complete) return false;
  return PrintGraphWindow(documents_, window_, DrawGraphOnPrinter);
}

bool GraphFrameDocument::ChangeLayout() {
  bool switched = false;
  // The toggle runs under the lock so that the source cannot be reset meanwhile. Repaint has to
  // wait until the lock is free, as UpdateToolButtons calls PlayIfComplete again.
  documents_.PlayIfComplete(window_, [&](graphics::GraphSource&) { switched = ToggleColour(window_); });
  if (switched) Repaint();
  return true;
}

bool GraphFrameDocument::DoAction(int code) {
  switch (code) {
    case 1: Save(); return true;
    case 2: PrintGraph(); return true;
    case 3: Copy(); return true;
    case 4: {
      const int width = widget_ != nullptr ? widget_->width() : kDefaultWidth;
      const int height = widget_ != nullptr ? widget_->height() : kDefaultHeight;
      bool switched = false;
      documents_.PlayIfComplete(window_, [&](graphics::GraphSource&) {
        // Switching on takes the view's present size as the fixed page: 576 by 432 pixels at 96
        // dots become 432 by 324 points. The repaint follows outside the lock, as in ChangeLayout.
        switched = ToggleFixedSize(window_, width, height, ScreenDotsPerInch());
      });
      if (switched) Repaint();
      return true;
    }
    case 5: ChangeLayout(); return true;
    default: return false;
  }
}

void GraphFrameDocument::Properties() {
  editor::CurrentEditorPrompts().ShowProperties(window_.title, "Graph", window_.export_file);
}

bool GraphFrameDocument::HelpTopic(int& number, std::string& topic) {
  number = 1400;
  topic = "graphwindows";
  return true;
}

void GraphFrameDocument::UpdateMenus() {
  framework::menus::MenuBar* bar = framework::menus::CurrentMenuBar();
  if (bar == nullptr) return;
  for (int command : {10004, 10002, 10005, 10006, 10007, 10010, 10008, 10016, 10024, 10061})
    bar->EnableItem(command, true);
  for (int command : {10023, 10025, 10027, 10026, 10028, 10031, 10032, 10033, 10062, 10063, 10064, 10065, 10066,
                      10067, 10068})
    bar->EnableItem(command, false);
  // Stands while there is no finished graph, and matches what ColourItemText gives without a
  // source.
  const char* colour = "Show As B+W";
  documents_.PlayIfComplete(window_, [&](graphics::GraphSource&) { colour = ColourItemText(window_); });
  bar->SetItemText(10061, colour);
}

bool GraphFrameDocument::ToolBarSpec(framework::menus::ToolButton*& table, std::string& name) {
  UpdateToolButtons();
  // The table points into this document, so it is valid only as long as the document lives.
  table = buttons_;
  name = "Graph";
  return true;
}

void GraphFrameDocument::UpdateToolButtons() {
  // Until the graph is finished there is no source to ask, so the fixed-size button follows
  // whether BeginGraph sized the window.
  bool fixed = window_.sized, black_and_white = false;
  documents_.PlayIfComplete(window_, [&](graphics::GraphSource& source) {
    fixed = source.page_size_flag;
    black_and_white = source.colour_mode != 1;
  });
  const auto set = [](framework::menus::ToolButton& button, bool pressed) {
    const std::uint32_t flags = framework::menus::kButtonEnabled | (pressed ? framework::menus::kButtonAlternate : 0u);
    // The applied mark is cleared only when the flags differ, so an unchanged button is not drawn
    // again.
    if (button.flags != flags) button.applied = 0;  // redrawn
    button.flags = flags;
  };
  set(buttons_[3], fixed);
  set(buttons_[4], black_and_white);
}

void GraphFrameDocument::Repaint() {
  // The button flags must be up to date before UpdateToolBar applies them. This takes the windows'
  // lock, so Repaint must never be called from inside PlayIfComplete.
  UpdateToolButtons();
  toolbar_state = 2;
  UpdateToolBar();
  if (widget_ != nullptr) widget_->Invalidate();
}

}  // namespace quob::graphwindows
