// The choosers over the installed backend: filters, the remembered type and path, the
// extension check, and the opening of the chosen file.
#include "framework/choosers/file_choosers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "framework/application.h"
#include "framework/choosers/file_type_table.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/errors/message_file.h"

namespace quob::framework::choosers {
namespace {

constexpr int kPathTooLong = 4991;

// Held as a plain pointer and not deleted here, so the installed backend must outlive its use.
ChooserBackend* g_backend = nullptr;
ChosenFileOpener g_opener = nullptr;
int g_last_type = 1;
// Set by RunChooser before the file is opened, so it names the chosen file even when opening
// fails. ChooseSavePath leaves it alone.
std::string g_chosen_path;
// Folder of the last file taken by the classic chooser, which prefers it to the two shared folders
// below.
std::string g_classic_folder;
std::string g_current_folder;
std::string g_last_folder;  // of the last file chosen: the next chooser starts there

// Data-format codes and the file types their choosers offer.
constexpr struct {
  int format, type;
} kFormatTypes[] = {{142, 142}, {122, 122}, {128, 128}, {124, 124}, {134, 134}, {143, 2}, {141, 2},
                    {129, 129}, {144, 144}, {102, 2},   {121, 121}, {101, 101}, {130, 130}, {136, 136},
                    {133, 133}, {127, 127}, {125, 125}, {126, 126}, {4, 4}};

// True only when no write bit is set for owner, group or others: mode 0444 is read-only, 0464 is
// not. A missing file or a failed status query answers false, so a new file keeps its write flag.
bool IsReadOnly(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error || !fs::exists(status)) return false;
  const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  return (status.permissions() & writable) == fs::perms::none;
}

// The numbered message text serves as the format for the argument; the second buffer has 32
// characters more to make room for the number put in.
void AlertNumbered(int number, long argument) {
  char format[runtime::kMessageTextLength + 1];
  char text[runtime::kMessageTextLength + 32];
  runtime::GetMessageText(number, format, sizeof format);
  std::snprintf(text, sizeof text, format, argument);
  runtime::AlertBox(text);
}

void RememberFolder(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare file name has no parent folder, and the remembered one is then kept.
  if (!folder.empty()) g_last_folder = std::move(folder);
}

// Shows the chooser and opens the choice: -1 cancelled, refused or failed. A path longer
// than max_path characters is refused before anything is opened.
int RunChooser(std::FILE*& file, const ChooserRequest& request, int flags, std::size_t max_path) {
  if (g_backend == nullptr) return -1;
  ChooserAnswer answer;
  EApplication* app = EApplication::Current();
  // Records whether this call set modal_while_running, so that it clears only its own mark and not
  // one set elsewhere.
  bool marked = false;
  if (request.check_extension && app != nullptr && app->running.load()) {
    bool expected = false;
    // During a run, the mark lets QueryClose and the Exit command go ahead while the classic
    // chooser is open. The exchange succeeds only from false to true.
    marked = app->modal_while_running.compare_exchange_strong(expected, true);
  }
  const bool chosen = g_backend->Choose(request, answer);
  if (marked) app->modal_while_running.store(false);
  if (!chosen || answer.path.empty()) return -1;
  // Checked before any state changes, so a refused path leaves the last type, path and folders as
  // they were.
  if (answer.path.size() > max_path) {
    AlertNumbered(kPathTooLong, static_cast<long>(max_path));
    return -1;
  }
  const auto& filters = request.filters.filters;
  if (answer.filter >= 0 && answer.filter < static_cast<int>(filters.size()))
    g_last_type = filters[static_cast<std::size_t>(answer.filter)].code;
  g_chosen_path = answer.path;
  RememberFolder(answer.path);
  if (request.check_extension) g_classic_folder = std::filesystem::path(answer.path).parent_path().string();
  // A read-only file is opened without write access instead of being refused: flags 3 become 2.
  if (IsReadOnly(answer.path)) flags &= ~kChooseWrite;
  if (g_opener == nullptr) return -1;
  return g_opener(file, answer.path.c_str(), flags);
}

// Starts in the folder of the last chosen file, or in the set folder when there is none yet. The
// write flag is not part of the request; RunChooser passes it to the opener.
ChooserRequest MakeRequest(const std::string& title, std::span<const int> types, int selected_type, int flags) {
  ChooserRequest request;
  request.title = title;
  request.folder = g_last_folder.empty() ? g_current_folder : g_last_folder;
  request.filters = BuildFilters(types, selected_type);
  request.save = (flags & kChooseSave) != 0;
  return request;
}

// Offers the type of the data format followed by type 1. Selected type -1 matches no listed code,
// so the first filter is the one shown.
int ChooseDataFileTitled(const std::string& title, char* path, std::size_t size, int flags, int data_format) {
  int types[3] = {1, 0, 0};
  for (const auto& pair : kFormatTypes)
    if (pair.format == data_format) {
      // Format 143 gives the types {2, 1, 0}, and the 0 ends the list for BuildFilters. A format
      // not in the table keeps {1, 0, 0}, which is type 1 alone.
      types[0] = pair.type;
      types[1] = 1;
    }
  ChooserRequest request = MakeRequest(title, types, -1, flags);
  std::FILE* file = nullptr;
  // Keeps one byte for the terminating zero: a buffer of 100 takes 99 characters, and one over 512
  // is still held to 511. Size 0 gives 0, which refuses every path.
  const std::size_t room = size > 0 ? std::min(size - 1, kChosenPathSize - 1) : 0;
  const int status = RunChooser(file, request, flags, room);
  if (status > 0) {
    // RunChooser has already held the path to room characters, so the copy with its zero fits. On
    // any other status the caller's buffer is not touched.
    std::memcpy(path, g_chosen_path.c_str(), g_chosen_path.size() + 1);
  }
  // The caller gets only the path and the status, so the file opened on the way is closed again
  // here.
  if (file != nullptr) std::fclose(file);
  return status;
}

}  // namespace

void SetChooserBackend(ChooserBackend* backend) { g_backend = backend; }
void SetChosenFileOpener(ChosenFileOpener opener) { g_opener = opener; }

// Compares the type found from the extension with the selected one. The caller owns warned and
// must keep it between accepts, since it is what lets the second one pass.
bool CheckChosenExtension(const std::string& path, int selected_type, bool save, bool& warned) {
  if (warned) return true;
  const std::string file = std::filesystem::path(path).filename().string();
  const std::size_t dot = file.rfind('.');
  // A name without a dot has no extension to object to. An unknown extension is looked up as type
  // 1, so it passes only when the selected type agrees with type 1.
  if (dot == std::string::npos) return true;
  const std::string extension = file.substr(dot + 1);
  const int type = FileTypeFromExtensionText(extension);
  if (type == selected_type) return true;
  const auto table = GetFileTypeTable();
  // Different codes still pass when both are in the table and their text entries compare equal.
  // The row checks come first because -1 must not be used as an index.
  const int a = FileTypeRow(type), b = FileTypeRow(selected_type);
  if (a >= 0 && b >= 0 && table[static_cast<std::size_t>(a)].text == table[static_cast<std::size_t>(b)].text)
    return true;
  const std::string text = std::string("Check ") + (save ? "\"Save as type:\"" : "\"File of type:\"") +
                           ".\nExtension " + extension + " is non-standard for the type chosen";
  runtime::AlertBox(text.c_str());
  warned = true;
  return false;
}

bool CheckChosenFolder(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return true;
  runtime::AlertBox("Directory does not exist");
  return false;
}

int ChooseFileShell(std::FILE*& file, const std::string& title, std::span<const int> types, int selected_type,
                    int flags) {
  return RunChooser(file, MakeRequest(title, types, selected_type, flags), flags, kChosenPathSize - 1);
}

// Calls the backend directly instead of RunChooser, so nothing is opened and the last type and
// chosen path stay unchanged. The outputs are written only after the length check; only the folder
// is remembered for the next chooser.
bool ChooseSavePath(const std::string& title, std::span<const int> types, int& selected_type, std::string& path,
                    std::size_t max_path, const std::string& initial_name) {
  if (g_backend == nullptr) return false;
  ChooserRequest request = MakeRequest(title, types, selected_type, kChooseSave | kChooseWrite);
  request.initial_name = initial_name.substr(0, 255);
  ChooserAnswer answer;
  if (!g_backend->Choose(request, answer) || answer.path.empty()) return false;
  if (answer.path.size() > max_path) {
    AlertNumbered(kPathTooLong, static_cast<long>(max_path));
    return false;
  }
  const auto& filters = request.filters.filters;
  // An index outside the offered filters leaves the caller's type as it was.
  if (answer.filter >= 0 && answer.filter < static_cast<int>(filters.size()))
    selected_type = filters[static_cast<std::size_t>(answer.filter)].code;
  path = answer.path;
  RememberFolder(path);
  return true;
}

int ChooseFileClassic(std::FILE*& file, const std::string& initial_name, const std::string& title,
                      std::span<const int> types, int selected_type, int flags) {
  ChooserRequest request = MakeRequest(title, types, selected_type, flags);
  request.initial_name = initial_name.substr(0, 255);
  // This also makes RunChooser set the modal mark during a run and remember the classic folder.
  request.check_extension = true;
  if (!g_classic_folder.empty()) request.folder = g_classic_folder;
  return RunChooser(file, request, flags, kChosenPathSize - 1);
}

int ChooseDataFile(const char* object_name, char* path, std::size_t size, int flags, int data_format) {
  char title[300];
  // The name is cut at 255 characters, so the title needs at most 265 bytes with its zero.
  std::snprintf(title, sizeof title, "File for %.255s", object_name != nullptr ? object_name : "");
  return ChooseDataFileTitled(title, path, size, flags, data_format);
}

int ChooseDataFileAdapter(const char* title, char* name, std::size_t size, int open_mode, int file_type) {
  // The runtime's chooser answers 0 for anything not chosen, as its headless one does.
  const int status = ChooseDataFileTitled(title != nullptr ? title : "", name, size, open_mode, file_type);
  return status > 0 ? status : 0;
}

// The path is both the folder shown first and the result, and it is unchanged on cancel. The
// folder chosen is not remembered for the file choosers.
bool ChooseFolder(std::string& path) {
  if (g_backend == nullptr) return false;
  ChooserRequest request;
  request.folders = true;
  request.folder = path;
  ChooserAnswer answer;
  if (!g_backend->Choose(request, answer) || answer.path.empty()) return false;
  path = answer.path;
  return true;
}

int GetLastChosenType() { return g_last_type; }
const std::string& CurrentFilePath() { return g_chosen_path; }
void SetChooserFolder(const std::string& folder) {
  g_current_folder = folder;
  g_last_folder.clear();  // a new setting is where the next chooser starts
}

// Clears what earlier choices left behind; the installed backend and opener stay in place.
void ResetChooserState() {
  g_last_type = 1;
  g_chosen_path.clear();
  g_classic_folder.clear();
  g_current_folder.clear();
  g_last_folder.clear();
}

}  // namespace quob::framework::choosers
