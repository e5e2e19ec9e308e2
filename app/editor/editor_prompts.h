// What the text windows ask of the user: the file chooser, the Yes/No
// question, alerts, the recent-files list and the properties box. The desktop installs
// the framework's choosers and dialogs here; tests install a script.
#pragma once
#include <string>
#include <vector>

namespace quob::editor {

//! The answer of a file chooser: status 0 or less cancelled, 1 a file that can only be
//! read, 2 a file that can be read and written (or, for writing, the path chosen).
struct ChosenFile {
  int status = 0;
  std::string path;
};

//! The user's side of the file operations.
class EditorPrompts {
 public:
  virtual ~EditorPrompts() = default;
  //! The file chooser with the title, for reading or writing, offering the file types and
  //! (for writing, when not empty) the file name.
  virtual ChosenFile ChooseFile(const std::string& title, bool for_writing, const std::vector<int>& types,
                                const std::string& initial_name = {}) = 0;
  virtual bool AskYesNo(const std::string& text) = 0;  //!< Yes answers true
  //! The same question with No the default button.
  virtual bool AskYesNoDefaultNo(const std::string& text) { return AskYesNo(text); }
  virtual void Alert(const std::string& text) = 0;
  virtual void AddRecentFile(const std::string& path, int code) = 0;
  //! The read-only properties box (name, description, full path).
  virtual void ShowProperties(const std::string& name, const std::string& description, const std::string& path) = 0;
};

//! Installs the prompts of the process (null: every chooser cancels, alerts go to the
//! application's alert).
void SetEditorPrompts(EditorPrompts* prompts);
EditorPrompts& CurrentEditorPrompts();

}  // namespace quob::editor
