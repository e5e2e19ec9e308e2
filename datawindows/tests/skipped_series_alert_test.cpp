#include "datawindows/skipped_series_alert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"

namespace quob::datawindows {
namespace {

std::vector<std::string> g_alerts;

TEST(SkippedSeriesAlert, OneAlertNamesTheFirstFiveAndTheFirstWarning) {
  const auto kept = runtime::GetApplicationHooks().alert_box;
  runtime::GetApplicationHooks().alert_box = [](const char* text) { g_alerts.emplace_back(text); };
  g_alerts.clear();
  {
    SkippedSeriesAlert skipped;
    for (const char* name : {"A1", "A2", "A3", "A4", "A5", "A6", "A7"}) {
      // What a warning of the reader composes reaches the error callback.
      runtime::GetErrorCallback()((std::string("Series ") + name + " was not found on the file").c_str());
      skipped.Skipped(name);
    }
  }
  { SkippedSeriesAlert nothing_skipped; }  // no alert at all
  runtime::GetApplicationHooks().alert_box = kept;
  ASSERT_EQ(g_alerts.size(), 1u);
  EXPECT_EQ(g_alerts[0], "7 series were skipped: A1, A2, A3, A4, A5 ...\nSeries A1 was not found on the file");
}

}  // namespace
}  // namespace quob::datawindows
