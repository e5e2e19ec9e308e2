// The project window on the desktop: the model's rows (Filename, Type, Comment) drawn by
// the framework's scrolling list in a document view; a click selects in the model, Enter
// or a double-click opens the item.
#pragma once
#include <QWidget>
#include <cstdint>

#include "app/projects/quob_project_document.h"
#include "framework/lists/scroll_list.h"

namespace quob::projects {

//! The list over a project model: its lines, selection and focus are the model's.
class ProjectListZone : public framework::lists::EScrollList {
 public:
  explicit ProjectListZone(QUOBProjectDocument& project);
  std::int64_t LineCount() const override { return project_.LineCount(); }
  int HeaderHeight() const override { return line_height; }
  void GetHeaderText(char* buffer) const override;
  bool GetLine(std::int64_t line, char* text, bool& selected) override;
  bool OnKey(int message, int key, bool is_key_down) override;
  bool OnMouse(int phase, int keys, framework::display::ZonePoint point) override;
  void OnReady() override;
  void Relayout() override { Layout(GetClientRect()); }
  int OnSize() override;
  //! The model's rows changed: the scroll range follows and the list is repainted.
  void Refresh();

 private:
  void OpenFocusLine();
  QUOBProjectDocument& project_;
};

//! A project model with its list; the rows are refreshed after every command.
class QtProjectDocument : public QUOBProjectDocument {
 public:
  QtProjectDocument() : list_(*this) {}
  ProjectListZone& List() { return list_; }
  //! The document view over the list (owned by the parent).
  QWidget* MakeView(QWidget* parent);
  void Notify(int code, long argument) override;

 private:
  ProjectListZone list_;
};

}  // namespace quob::projects
