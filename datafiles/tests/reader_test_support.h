// Test support of the readers: a unit over bytes in memory and a target that records what
// it is given.
#pragma once
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/base_read.h"
#include "datafiles/shared_text.h"
#include "datafiles/tests/memory_devices.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/text/string_utils.h"
#include "runtime/units/unit.h"

namespace quob::datafiles::testing {

//! A device over a byte string: characters with CR LF folded, and raw reads.
class BytesDevice : public TextBytesDevice {
 public:
  explicit BytesDevice(std::string data) { bytes = std::move(data); }
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes.size()); }
};

//! A unit that owns a BytesDevice.
struct BytesUnit {
  runtime::UNIT unit{"DATA"};
  explicit BytesUnit(const std::string& data) { unit.SetDevice(new BytesDevice(data)); }
};

//! The contents of a fixture file.
inline std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/datafiles/tests/fixtures/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

//! A target that takes every series (or those it is told) and records their values.
class RecordingTarget : public EDataTarget {
 public:
  std::vector<std::string> requested;        //!< names given by the instruction (labels mode 0)
  std::int64_t entries = -1;                 //!< EntryCount
  std::int64_t wanted = -1;                  //!< SeriesWanted
  std::int64_t last_entry = 100000;          //!< target range 1..last_entry
  std::map<std::string, std::map<std::int64_t, double>> values;
  std::vector<std::string> order;            //!< names in the order they ended
  std::vector<std::string> imported;         //!< ImportCell texts
  runtime::ECalendar end_calendar;

  std::int64_t EntryCount() override { return entries; }
  std::int64_t SeriesWanted() override { return wanted; }
  bool HasEntry(std::int64_t n) override { return n >= 1 && n <= last_entry; }
  bool RequestedName(std::int64_t n) override {
    if (n >= static_cast<std::int64_t>(requested.size())) return false;
    SetSharedText(requested[static_cast<std::size_t>(n)].c_str());
    return true;
  }
  bool WantSeries(TransferRecord& r) override { return r.name[0] != '\0'; }
  void StoreValue(std::int64_t n, TransferRecord& r, double value) override { values[r.name][n] = value; }
  void EndSeries(TransferRecord& r, const runtime::ECalendar& calendar, const SeriesInfo*) override {
    order.push_back(r.name);
    end_calendar = calendar;
  }
  int ImportCell(std::int64_t, const char* text) override {
    imported.push_back(text == nullptr ? "<none>" : text);
    return 0;
  }
  //! Value of a series at an entry (missing when not stored).
  double At(const std::string& name, std::int64_t n) {
    auto s = values.find(name);
    if (s == values.end()) return runtime::MissingValue();
    auto v = s->second.find(n);
    return v == s->second.end() ? runtime::MissingValue() : v->second;
  }
};

//! Counts the numbered messages composed while it lives.
class MessageCounter {
 public:
  MessageCounter() { previous_ = runtime::SetErrorCallback(&Count); texts().clear(); }
  ~MessageCounter() { runtime::SetErrorCallback(previous_); }
  static std::vector<std::string>& texts() {
    static std::vector<std::string> t;
    return t;
  }

 private:
  static int Count(const char* text) {
    texts().push_back(text);
    return 0;
  }
  runtime::ErrorCallback previous_;
};

//! Runs f; answers the number of the error it raised, 0 when it raised none.
template <typename F>
int ErrorOf(F f) {
  runtime::LastErrorNumber = 0;
  MessageCounter quiet;
  try {
    f();
  } catch (int) {
    return static_cast<int>(runtime::LastErrorNumber);
  }
  return 0;
}

}  // namespace quob::datafiles::testing
