// Named dialog descriptions and the font that keeps a dialog on the screen.
#include "framework/dialogs/dialog_descriptions.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "framework/dialogs/dialog_metrics.h"

namespace quob::framework::dialogs {
namespace {

ScreenArea g_screen;
std::mutex g_mutex;

std::map<std::string, DialogTemplate>& Descriptions() {
  static std::map<std::string, DialogTemplate> descriptions;
  return descriptions;
}

}  // namespace

const ScreenArea& GetScreenArea() { return g_screen; }
void SetScreenArea(const ScreenArea& area) { g_screen = area; }

void RegisterDialogTemplate(const std::string& name, const DialogTemplate& layout) {
  std::lock_guard lock(g_mutex);
  Descriptions()[name] = layout;
}

int FittedPointSize(const DialogTemplate& layout, const ScreenArea& screen) {
  const DialogFontMetrics& metrics = GetDialogFontMetrics();
  const double height = static_cast<double>(layout.height) * metrics.char_height / 8;
  const double width = static_cast<double>(layout.width) * metrics.average_char_width / 4;
  const int p = std::max(1, layout.point_size);
  const int s = ScaleByTextFactor(p);
  const double f = std::max(height * s / (std::max(1, screen.height) * static_cast<double>(p)),
                            width * s / (std::max(1, screen.width) * static_cast<double>(p)));
  if (f <= 0.85) return s;
  return std::max(1, static_cast<int>(s * 0.85 / f));
}

std::optional<DialogTemplate> LoadDialogTemplate(const std::string& name) {
  DialogTemplate layout;
  {
    std::lock_guard lock(g_mutex);
    auto found = Descriptions().find(name);
    if (found == Descriptions().end()) return std::nullopt;
    layout = found->second;
  }
  layout.point_size = FittedPointSize(layout, g_screen);
  return layout;
}

}  // namespace quob::framework::dialogs
