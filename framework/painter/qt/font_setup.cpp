// The aliases are added to the font configuration before the first font is looked up. A
// batch run has no GUI application; fonts need one, so one is made on the offscreen
// platform and kept for the rest of the process.
#include "framework/painter/qt/font_setup.h"

#include <fontconfig/fontconfig.h>

#include <QGuiApplication>
#include <mutex>
#include <string>

#include "runtime/file_utils.h"

namespace quob::painter {
namespace {

std::string alias_file;
std::once_flag aliases_loaded, application_made;

void LoadAliases() {
  std::string path = alias_file;
  if (path.empty()) {
    char found[runtime::kPathBufferSize];
    if (runtime::FindFile("quob-fonts.conf", found) != nullptr) path = found;
  }
  if (path.empty()) return;  // the machine's own font choices then stand
  FcConfig* config = FcConfigGetCurrent();
  if (config != nullptr)
    FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcFalse);
}

}  // namespace

void SetFontAliasFile(const char* path) { alias_file = path != nullptr ? path : ""; }

void EnsurePainting() {
  std::call_once(aliases_loaded, LoadAliases);
  std::call_once(application_made, [] {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 3;
    static char name[] = "quob", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    new QGuiApplication(argc, argv);  // lives as long as the process
  });
}

}  // namespace quob::painter
