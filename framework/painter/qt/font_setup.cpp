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
QtMessageHandler qt_default_handler = nullptr;

// The GUI application of a batch run says nothing of its own offscreen set-up (a missing
// runtime folder and the like): only Qt's critical and fatal messages reach standard error.
void QuietQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if ((type == QtCriticalMsg || type == QtFatalMsg) && qt_default_handler != nullptr)
    qt_default_handler(type, context, text);
}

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
    qt_default_handler = qInstallMessageHandler(&QuietQtMessages);
    new QGuiApplication(argc, argv);  // lives as long as the process
  });
}

}  // namespace quob::painter
