// What other threads ask of the frame and wait for: a modeless dialog made or destroyed,
// a graph window exported. Each is a blocking UiRequest: inline on the user-interface
// thread, else the caller waits until the frame has done the work there. An error the work
// raises shows its alert on the user-interface thread and ends that request only.
#pragma once

namespace quob::framework {

//! The frame's view of a modeless dialog (the dialog module fills it in).
class ModelessDialog {
 public:
  virtual ~ModelessDialog() = default;
  //! Whether the dialog names a template resource.
  virtual bool NamesTemplate() const = 0;
  //! Whether the dialog's template is loaded and scaled.
  virtual bool HasTemplate() const = 0;
  //! Loads and scales the named template; false when it cannot.
  virtual bool LoadTemplate() = 0;
  //! Runs the named resource as a modal dialog owned by the current dialog window.
  virtual void RunModal() = 0;
  //! Makes the modeless window from the template, owned by the frame.
  virtual void CreateWindow() = 0;
  //! Destroys the dialog's window and forgets it.
  virtual void DestroyWindow() = 0;
};

//! A graph window that writes its graph to the file it keeps for a file-type code.
class GraphExportTarget {
 public:
  virtual ~GraphExportTarget() = default;
  virtual void ExportForFileType(int file_type) = 0;
};

//! The dialog's template is loaded when it names one and has none; when that fails the
//! dialog runs modal instead. With a template the modeless window is made. Null: nothing.
void CreateModelessDialog(ModelessDialog* dialog);
//! Destroys the dialog's window. Null: nothing.
void DestroyModelessDialog(ModelessDialog* dialog);
//! Exports the graph window for the file-type code. Null: nothing.
void ExportGraphWindow(GraphExportTarget* window, int file_type);

}  // namespace quob::framework
