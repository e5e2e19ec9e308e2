/*
 * Swaps the runtime's error callback for the life of one object and turns what arrives meanwhile
 * into a single alert. The gathered texts are one static vector while the names belong to the
 * object, so passes must follow each other and not nest.
 */
#include "datawindows/skipped_series_alert.h"

#include <string>

#include "runtime/application_hooks.h"

namespace quob::datawindows {
namespace {

constexpr std::size_t kNamesShown = 5;

// The pass runs on the user-interface thread; its warnings wait here for the one alert.
std::vector<std::string>& Gathered() {
  static std::vector<std::string> texts;
  return texts;
}

int Gather(const char* text) {
  Gathered().emplace_back(text != nullptr ? text : "");
  return 0;
}

}  // namespace

SkippedSeriesAlert::SkippedSeriesAlert() : kept_(runtime::SetErrorCallback(&Gather)) { Gathered().clear(); }

SkippedSeriesAlert::~SkippedSeriesAlert() {
  // The former callback returns before the alert is shown, and the texts are cleared only after
  // Text has read them.
  runtime::SetErrorCallback(kept_);
  if (!names_.empty()) runtime::AlertBox(Text().c_str());
  Gathered().clear();
}

void SkippedSeriesAlert::Skipped(const std::string& name) { names_.push_back(name); }

std::string SkippedSeriesAlert::Text() const {
  std::string text = std::to_string(names_.size()) + (names_.size() == 1 ? " series was" : " series were") +
                     " skipped: ";
  // Seven names A to G give "7 series were skipped: A, B, C, D, E ...".
  for (std::size_t i = 0; i < names_.size() && i < kNamesShown; ++i) text += (i > 0 ? ", " : "") + names_[i];
  if (names_.size() > kNamesShown) text += " ...";
  if (!Gathered().empty()) text += "\n" + Gathered().front();
  return text;
}

}  // namespace quob::datawindows
