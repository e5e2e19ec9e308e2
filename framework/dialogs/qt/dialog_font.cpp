// The alias file goes into fontconfig before the dialog font is first looked up.
#include "framework/dialogs/qt/dialog_font.h"

#include <fontconfig/fontconfig.h>

#include <QFontMetrics>
#include <memory>
#include <mutex>
#include <string>

#include "framework/dialogs/dialog_metrics.h"
#include "framework/dialogs/qt/dialog_text.h"
#include "runtime/file_utils.h"

namespace quob::framework::dialogs::qt {
namespace {

std::string alias_file;
std::once_flag aliases_loaded;
std::unique_ptr<QFontMetrics> g_metrics;

int MeasuredWidth(std::string_view text) { return g_metrics ? g_metrics->horizontalAdvance(ToQ(text)) : 0; }

}  // namespace

void SetDialogFontAliasFile(const char* path) { alias_file = path != nullptr ? path : ""; }

void LoadDialogFontAliases() {
  std::call_once(aliases_loaded, [] {
    std::string path = alias_file;
    if (path.empty()) {
      char found[runtime::kPathBufferSize];
      if (runtime::FindFile("quob-dialog-fonts.conf", found) != nullptr) path = found;
    }
    if (path.empty()) return;  // the machine's own choice of face then stands
    if (FcConfig* config = FcConfigGetCurrent())
      FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcFalse);
  });
}

QFont DialogFont(int point_size) {
  LoadDialogFontAliases();
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(point_size > 0 ? point_size : 10);
  font.setWeight(QFont::Medium);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

void InstallDialogFontMetrics() {
  g_metrics = std::make_unique<QFontMetrics>(DialogFont(10));
  DialogFontMetrics metrics;
  metrics.average_char_width = std::max(1, g_metrics->averageCharWidth());
  metrics.char_height = std::max(1, g_metrics->height());
  metrics.text_width = &MeasuredWidth;
  SetDialogFontMetrics(metrics);
}

}  // namespace quob::framework::dialogs::qt
