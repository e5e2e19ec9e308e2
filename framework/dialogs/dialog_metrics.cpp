// The installed dialog font metrics and the conversions of dialog units.
#include "framework/dialogs/dialog_metrics.h"

namespace quob::framework::dialogs {
namespace {
DialogFontMetrics g_metrics;
}

const DialogFontMetrics& GetDialogFontMetrics() { return g_metrics; }
void SetDialogFontMetrics(const DialogFontMetrics& metrics) { g_metrics = metrics; }
void ResetDialogFontMetrics() { g_metrics = DialogFontMetrics{}; }

int DialogTextPixels(std::string_view text) {
  if (g_metrics.text_width != nullptr) return g_metrics.text_width(text);
  return static_cast<int>(text.size()) * g_metrics.average_char_width;
}

int DialogUnitsToPixelsX(int x) { return x * g_metrics.average_char_width / 4; }
int DialogUnitsToPixelsY(int y) { return y * g_metrics.char_height / 8; }

int ScaleByTextFactor(int point_size) { return static_cast<int>(point_size * g_metrics.text_scale); }

}  // namespace quob::framework::dialogs
