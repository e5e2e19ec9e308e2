// A native data file of two series for the wizards' tests: a monthly A from 1990:1
// (132 values, 1 .. 132) and a quarterly B from 1995:1 (64 values, 1 .. 64).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "datafiles/native_file.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_device.h"

namespace quob::wizards::testing {

// Opens one binary unit and has the core write the header, then for A and B in turn the name,
// calendar, values and directory record. The core is flushed while the unit is still attached,
// then detached before the unit closes. A failed open returns from this void function alone, so
// the calling test carries on.
inline void WriteTwoSeries(const std::string& path) {
  runtime::UNIT unit("");
  ASSERT_TRUE(unit.OpenDevice(nullptr, path.c_str(), runtime::kModeWrite | runtime::kModeCreate | runtime::kModeBinary, 101));
  datafiles::QUOBCore core;
  core.InitHeader(datafiles::kNativeVersion);
  core.AttachUnit(&unit, false);
  struct One {
    const char* name;
    int frequency, year, count;
  };
  for (const One& s : {One{"A", 12, 1990, 132}, One{"B", 4, 1995, 64}}) {
    core.AddSeries(0);
    core.SetSeriesName(s.name);
    runtime::ECalendar c;
    c.calendar_class = runtime::kPerYear;
    c.frequency = s.frequency;
    runtime::EDate start;
    start.year = static_cast<std::int16_t>(s.year);
    start.period = 1;
    start.day = 0;
    c.SetStartDate(start);
    c.start_number = 0;
    core.SetCalendar(c);
    core.SetComments(0, nullptr);
    // Values equal their entry number: A ends with 132 at 2000:12 (11 years of 12), B with 64 at
    // 2010:4 (16 years of 4).
    for (int i = 1; i <= s.count; ++i) core.AppendValue(i);
    core.FlushData();
    core.WriteDirectoryRecord();
  }
  core.Flush();
  core.AttachUnit(nullptr, false);
  unit.Close();
}

}  // namespace quob::wizards::testing
