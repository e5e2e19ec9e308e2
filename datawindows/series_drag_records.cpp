/*
 * Packs the selected series of a list into one byte string, and unpacks such a string into items
 * that another list can take. The string is a magic tag, a series count and then one record per
 * series: name, comments, calendar, value count and values. Writer and reader walk the same fields
 * in the same order, so a change to one needs the same change in the other. Decoding checks the
 * remaining length before it reads.
 */
#include "datawindows/series_drag_records.h"

#include <cstdint>
#include <cstring>

#include "datawindows/data_document.h"

namespace quob::datawindows {
namespace {

constexpr char kMagic[8] = {'Q', 'S', 'E', 'R', 'L', 'I', 'S', '1'};

// Copies the value's bytes as they lie in memory, so both sides must agree on type sizes and byte
// order.
template <typename T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Needs at <= in.size(), or the unsigned subtraction would wrap; on failure at does not move.
template <typename T>
bool Take(const std::string& in, std::size_t& at, T& value) {
  if (in.size() - at < sizeof value) return false;
  std::memcpy(&value, in.data() + at, sizeof value);
  at += sizeof value;
  return true;
}

void PutCalendar(std::string& out, const runtime::ECalendar& c) {
  Put(out, c.start_number);
  Put(out, c.panel_kind);
  Put(out, c.panel_record_length);
  Put(out, c.calendar_class);
  Put(out, c.frequency);
  Put(out, c.digits);
  Put(out, c.start_year);
  Put(out, c.start_period);
  Put(out, c.start_day);
}

bool TakeCalendar(const std::string& in, std::size_t& at, runtime::ECalendar& c) {
  return Take(in, at, c.start_number) && Take(in, at, c.panel_kind) && Take(in, at, c.panel_record_length) &&
         Take(in, at, c.calendar_class) && Take(in, at, c.frequency) && Take(in, at, c.digits) &&
         Take(in, at, c.start_year) && Take(in, at, c.start_period) && Take(in, at, c.start_day);
}

}  // namespace

std::string EncodeSelectedSeries(EDataDocument& list) {
  std::string out(kMagic, sizeof kMagic);
  const std::vector<std::int64_t> keys = list.SelectedKeys();
  Put(out, static_cast<std::int64_t>(keys.size()));
  for (std::int64_t key : keys) {
    // The values are loaded for one key at a time, and ReleaseLoaded runs only after the last
    // copy, because the pointers are read until then.
    const double* values = list.LoadValues(key);
    const SeriesListItem& item = list.Item(key);
    out.append(item.name, 16);
    Put(out, item.comment_count);
    out.append(item.comments[0], 80);
    out.append(item.comments[1], 80);
    runtime::ECalendar calendar;
    list.GetCalendar(key, calendar);
    PutCalendar(out, calendar);
    Put(out, item.count);
    out.append(reinterpret_cast<const char*>(values), static_cast<std::size_t>(item.count) * sizeof(double));
  }
  list.ReleaseLoaded();
  return out;
}

// On failure out may still hold the series decoded before the bad record, so callers must go by
// the result.
bool DecodeSeries(const std::string& in, std::vector<DraggedSeries>& out) {
  out.clear();
  if (in.size() < sizeof kMagic || std::memcmp(in.data(), kMagic, sizeof kMagic) != 0) return false;
  std::size_t at = sizeof kMagic;
  std::int64_t n = 0;
  if (!Take(in, at, n) || n < 0) return false;
  for (std::int64_t k = 0; k < n; ++k) {
    DraggedSeries s;
    // Covers the name, the comment count and both comment lines, 16 + 4 + 160 = 180 bytes, which
    // is why the Take of the count below goes unchecked.
    if (in.size() - at < 16 + sizeof(std::int32_t) + 160) return false;
    // The extra byte stays zero, so a name that fills all 16 characters is still terminated; the
    // comment lines use 81 for the same reason.
    char name[17] = {};
    std::memcpy(name, in.data() + at, 16);
    at += 16;
    s.item.SetName(name);
    std::int32_t comments = 0;
    Take(in, at, comments);
    char line1[81] = {}, line2[81] = {};
    std::memcpy(line1, in.data() + at, 80);
    std::memcpy(line2, in.data() + at + 80, 80);
    at += 160;
    s.item.SetComments(comments > 0 ? line1 : "", comments > 1 ? line2 : "");
    std::int64_t count = 0;
    if (!TakeCalendar(in, at, s.item.calendar) || !Take(in, at, count) || count < 0) return false;
    // Dividing the bytes left avoids the overflow that count * 8 could have: 40 bytes left allow
    // at most 5 values. It comes before resize, so a huge count cannot cause a huge allocation.
    if (static_cast<std::uint64_t>(count) > (in.size() - at) / sizeof(double)) return false;
    s.values.resize(static_cast<std::size_t>(count));
    std::memcpy(s.values.data(), in.data() + at, static_cast<std::size_t>(count) * sizeof(double));
    at += static_cast<std::size_t>(count) * sizeof(double);
    s.item.count = count;
    out.push_back(std::move(s));
  }
  // Bytes left over after the last series also make the string invalid.
  return at == in.size();
}

// The items only borrow the value arrays of series, so series must stay alive and unchanged until
// DropItems returns.
int DropSeriesInto(EDataDocument& list, const std::vector<DraggedSeries>& series) {
  std::vector<SeriesListItem> items;
  for (const DraggedSeries& s : series) {
    items.push_back(s.item);
    items.back().loaded_values = s.values.data();
  }
  return list.DropItems(items);
}

}  // namespace quob::datawindows
