// Choosing files and folders: one chooser dialog behind a backend (a QFileDialog in the
// desktop, scripted answers headless), the extension check, and the opening of the chosen
// file in the mode the caller asked for.
#pragma once
#include <cstdio>
#include <span>
#include <string>

#include "framework/choosers/chooser_filters.h"

namespace quob::framework::choosers {

//! Flag bits of the choosers: 1 write access, 2 a save dialog.
inline constexpr int kChooseWrite = 1;
inline constexpr int kChooseSave = 2;
inline constexpr std::size_t kChosenPathSize = 512;

//! What the backend is asked to show.
struct ChooserRequest {
  std::string title;
  std::string initial_name;
  std::string folder;  //!< the folder shown first
  ChooserFilters filters;
  bool save = false;
  bool check_extension = false;  //!< the classic chooser's warn-once extension check
  bool folders = false;          //!< choose a folder, not a file
};

//! What the user chose.
struct ChooserAnswer {
  std::string path;
  int filter = 0;  //!< 0-based index of the chosen filter
};

class ChooserBackend {
 public:
  virtual ~ChooserBackend() = default;
  //! Shows the chooser; false when cancelled.
  virtual bool Choose(const ChooserRequest& request, ChooserAnswer& answer) = 0;
};
//! Installs the backend (null: none, every chooser answers cancelled).
void SetChooserBackend(ChooserBackend* backend);

//! Opens the chosen file: 3 written, 2 updated, 1 read, 0 or -1 refused. Filled by the
//! application's start-up (the data-file layer's opener).
using ChosenFileOpener = int (*)(std::FILE*& file, const char* path, int flags);
void SetChosenFileOpener(ChosenFileOpener opener);

//! The classic extension check on accept: true accepts; false after the warning, once
//! (warned is then set and a second accept passes).
bool CheckChosenExtension(const std::string& path, int selected_type, bool save, bool& warned);
//! The check of a typed folder: false after "Directory does not exist".
bool CheckChosenFolder(const std::string& path);

//! Status -1 cancelled or failed, else the opener's; the opened file in file.
int ChooseFileShell(std::FILE*& file, const std::string& title, std::span<const int> types, int selected_type,
                    int flags);
int ChooseFileClassic(std::FILE*& file, const std::string& initial_name, const std::string& title,
                      std::span<const int> types, int selected_type, int flags);
//! A save chooser that opens nothing, offering initial_name (when not empty) as the file
//! name: true with the path and the chosen filter's type in selected_type; false when
//! cancelled or the path is longer than max_path characters.
bool ChooseSavePath(const std::string& title, std::span<const int> types, int& selected_type, std::string& path,
                    std::size_t max_path, const std::string& initial_name = {});
//! The runtime's file chooser: "File for %s", the data format's type and "Any Files";
//! the chosen path in the name buffer (a path that does not fit is refused, status -1).
int ChooseDataFile(const char* object_name, char* path, std::size_t size, int flags, int data_format);
//! The runtime's chooser pointer's argument list over ChooseDataFile (0 when nothing was
//! chosen).
int ChooseDataFileAdapter(const char* title, char* name, std::size_t size, int open_mode, int file_type);
//! True when a folder was chosen; it replaces the path.
bool ChooseFolder(std::string& path);

int GetLastChosenType();
//! The full path of the file last chosen.
const std::string& CurrentFilePath();
//! The folder the choosers start in (the setting PATH) until a file is chosen; from then on
//! they start in the folder of the file chosen last.
void SetChooserFolder(const std::string& folder);
//! Clears the chooser state (tests).
void ResetChooserState();

}  // namespace quob::framework::choosers
