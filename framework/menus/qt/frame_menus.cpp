// The views of the frame's menus held by a child object of the frame.
#include "framework/menus/qt/frame_menus.h"

#include "framework/menus/drag_tracking.h"
#include "framework/menus/qt/qt_drag_hooks.h"
#include "framework/menus/qt/qt_menu_bar.h"
#include "framework/menus/qt/qt_tool_bar_view.h"
#include "framework/menus/status_text.h"

namespace quob::framework::menus::qt {

namespace {

// Lives as a child of the frame; its end takes the hooks away with it.
class FrameMenus : public QObject {
 public:
  FrameMenus(QObject* owner, FrameMenuSetup s)
      : QObject(owner),
        menus_(s.menu_bar, s.action_of ? s.action_of : [](int) -> QAction* { return nullptr; }),
        view_(s.tool_bar, s.icon_folder, s.string_table, s.command),
        bar_(&view_) {
    SetMenuBar(&menus_);
    SetToolBar(&bar_);
    SetStatusTextHook(s.status);
    InstallDragHooks();
  }
  ~FrameMenus() override {
    if (CurrentMenuBar() == &menus_) SetMenuBar(nullptr);
    if (CurrentToolBar() == &bar_) SetToolBar(nullptr);
    SetStatusTextHook({});
    SetDragCursorHook({});
    SetDocumentUnderCursorHook({});
  }

 private:
  QtMenuBar menus_;
  QtToolBarView view_;
  EToolBar bar_;
};

}  // namespace

void InstallFrameMenus(QObject* owner, FrameMenuSetup setup) { new FrameMenus(owner, std::move(setup)); }

}  // namespace quob::framework::menus::qt
