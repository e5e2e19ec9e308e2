// The local help pages beside the program, opened in the browser.
#include <cctype>
#include <filesystem>

#include "framework/application.h"
#include "runtime/file_utils.h"
#include "runtime/units/web_page.h"

namespace quob::framework {

namespace {

constexpr const char* kHelpIndex = "help/index.html";

// A topic name as a query value: letters, digits and ".-_" as they are, the rest %XX.
std::string QueryValue(const std::string& topic) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : topic) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The help index: beside the program, else beside the secondary folder, else on the PATH.
std::string HelpIndexPath(const std::string& program_folder) {
  std::error_code ec;
  for (std::string folder : {program_folder, std::string(runtime::SecondaryDirectory())}) {
    if (folder.empty()) continue;
    if (folder.back() != '/') folder += '/';
    if (std::filesystem::exists(folder + kHelpIndex, ec)) return folder + kHelpIndex;
  }
  char buffer[256];
  if (const char* found = runtime::FindFile(kHelpIndex, buffer)) return found;
  return program_folder + kHelpIndex;  // the missing page
}

}  // namespace

std::string EApplication::HelpIndexAddress() const { return "file://" + HelpIndexPath(ProgramFolder()); }

namespace {

// Opens the help index with the query; when no help pages are installed the user is told
// which page is missing instead (a browser would show nothing, or nothing useful).
void OpenHelp(const EApplication& application, const std::string& query) {
  const std::string path = HelpIndexPath(application.ProgramFolder());
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    const std::string text = "Can't Open Help Page " + path + "\nNo help pages are installed.";
    const_cast<EApplication&>(application).Alert(text.c_str());
    return;
  }
  runtime::OpenInBrowser(("file://" + path + query).c_str());
}

}  // namespace

void EApplication::ShowHelpIndex() const { OpenHelp(*this, ""); }

void EApplication::ShowHelpTopic(const std::string& topic) const { OpenHelp(*this, "?id=" + QueryValue(topic)); }

void EApplication::ShowHelpFor(EDocument* active) const {
  std::string topic;
  if (active && active->HelpTopic(topic))
    ShowHelpTopic(topic);
  else
    ShowHelpIndex();
}

}  // namespace quob::framework
