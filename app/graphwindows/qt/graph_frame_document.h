// A graph window as the frame's documents know it: closing it closes the graph window,
// Copy puts the graph on the clipboard as a picture and a metafile, Print prints it on
// the graph printer, Save Graph As writes it in a graph or picture format, and the tool
// codes and Change Layout switch its fixed size and its colour.
#pragma once
#include "app/graphwindows/graph_window_documents.h"
#include "framework/document.h"
#include "framework/menus/tool_button.h"

namespace quob::graphwindows {

class GraphWindowWidget;

class GraphFrameDocument : public framework::EDocument {
 public:
  GraphFrameDocument(GraphWindowDocuments& documents, GraphWindowDocument& window)
      : documents_(documents), window_(window) {}
  int DocumentKind() const override { return kGraphDocumentKind; }
  //! Sent to every document by "Close All &Graphs"; a graph window closes on it.
  static constexpr int kCloseGraphs = 1024;
  bool Close() override;
  void Notify(int code, long argument) override;
  void Copy() override;
  bool CanCopy() const override { return window_.complete; }
  bool HasSelection() const override { return true; }
  //! Save and Export run Save Graph As.
  bool Save() override;
  bool Export() override { return Save(); }
  //! "Save Graph As": false when cancelled or the graph could not be written.
  bool SaveAs() override;
  void Print() override { PrintGraph(); }
  //! Print's answer: false when cancelled or printing failed.
  bool PrintGraph();
  //! Change Layout (10061) switches colour and black and white.
  bool ChangeLayout() override;
  //! Tool codes: 1 Save, 2 Print, 3 Copy, 4 fixed size, 5 colour.
  bool DoAction(int code) override;
  bool HelpTopic(int& number, std::string& topic) override;
  //! Properties (10016): the window's title, the kind "Graph" and the file it last wrote.
  void Properties() override;
  //! Open with a chooser: a graph file chosen in "Open Graph" (types 214 and 201) loaded into this
  //! window; false when cancelled, unreadable, or while a program records into the window.
  bool OpenWithDialog() override;
  //! The file commands and Copy enabled, editing and the view items greyed, the colour
  //! item's text by the graph's mode.
  void UpdateMenus() override;
  //! The tool bar "Graph": Save, Print, Copy, and the two-state fixed-size and colour buttons.
  bool ToolBarSpec(framework::menus::ToolButton*& table, std::string& name) override;
  //! The fixed-size button pressed while the graph has a fixed page (without a graph: while
  //! the window was sized to one), the colour button while it shows black and white.
  void UpdateToolButtons();
  //! Activation brings the two-state buttons up to date.
  void OnActivated() override {
    UpdateToolButtons();
    toolbar_state = 2;
  }

  GraphWindowDocument& Window() { return window_; }
  void SetWidget(GraphWindowWidget* widget) { widget_ = widget; }
  GraphWindowWidget* Widget() const { return widget_; }
  //! Set while the frame closes the window: the views do not remove it again.
  bool closing = false;

  //! The file-type code of the zipped graph file.
  static constexpr int kGraphDocumentKind = 214;

 private:
  //! After a toggle: the buttons brought up to date and the graph's picture played again.
  void Repaint();

  GraphWindowDocuments& documents_;
  GraphWindowDocument& window_;
  GraphWindowWidget* widget_ = nullptr;
  framework::menus::ToolButton buttons_[6] = {
      {121, 0, 1}, {131, 0, 2}, {104, 0, 3}, {4001, 4002, 4}, {4003, 4004, 5}, {0, 0, -1}};
};

}  // namespace quob::graphwindows
