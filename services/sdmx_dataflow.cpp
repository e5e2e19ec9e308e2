// SDMX-ML generic data and structure messages through TinyXML.
#include "services/sdmx_dataflow.h"

#include <tinyxml.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/missing_value.h"
#include "runtime/units/web_address.h"
#include "services/oecd_download_hooks.h"

namespace quob::services {

namespace {

// Year of index 0. The array sizes in OECDDownloadState, the start year in ProcessRow and the
// request's startPeriod rest on the same year and must change with it.
inline constexpr int kFirstYear = 1960;

// Gives an empty string for a missing element or attribute, so callers can chain lookups without
// null checks.
const char* Attribute(const TiXmlElement* element, const char* name) {
  const char* value = element != nullptr ? element->Attribute(name) : nullptr;
  return value != nullptr ? value : "";
}

// Without an "@" find returns npos, and substr then keeps the whole id.
std::string Structure(const std::string& dataflow) { return dataflow.substr(0, dataflow.find('@')); }

// The reply as a NUL-terminated text.
std::string ReplyText(const runtime::WebPage& page) {
  // Copies the reply by its length, so the page can be emptied and used again while the text is
  // parsed.
  return std::string(reinterpret_cast<const char*>(page.Data()), static_cast<std::size_t>(page.data_length));
}

}  // namespace

// The array is 0 for months, 1 for quarters and 2 for years: "1970-06" gives 0 and 125, "1961-Q4"
// gives 1 and 7, "1965" gives 2 and 5. A year before 1960 still returns true with a negative
// index, so the caller must check the range. On false neither output is changed.
bool PlacePeriod(const char* period, int& array, std::int64_t& index) {
  // "YYYY", "YYYY-Qq" or "YYYY-MM", read without the C library's scanner (one call per
  // observation).
  const char* end = period + std::strlen(period);
  int year = 0, part = 0;
  auto [after_year, year_error] = std::from_chars(period, end, year);
  if (year_error != std::errc() || after_year == period) return false;
  if (after_year == end) {
    array = 2;
    index = year - kFirstYear;
    return true;
  }
  if (*after_year != '-') return false;
  const bool quarter = after_year + 1 < end && after_year[1] == 'Q';
  const char* digits = after_year + (quarter ? 2 : 1);
  auto [after_part, part_error] = std::from_chars(digits, end, part);
  // The number must reach the end of the text, so a full date such as "1970-06-15" is refused
  // rather than read as a month.
  if (part_error != std::errc() || after_part == digits || after_part != end) return false;
  if (quarter) {
    if (part < 1 || part > 4) return false;
    array = 1;
    index = std::int64_t{year - kFirstYear} * 4 + part - 1;
  } else {
    if (part < 1 || part > 12) return false;
    array = 0;
    index = std::int64_t{year - kFirstYear} * 12 + part - 1;
  }
  return true;
}

// Failures differ in reach. No reply throws 0, which ends the whole run; a reply without the
// expected root returns false, and the rows of this dataflow are skipped. Missing code lists don't
// change the result.
bool DownloadDataflow(OECDDownloadState& state, const std::string& agency, const std::string& dataflow) {
  using runtime::EscapeUrlPart;
  using runtime::UrlPart;
  const OECDDownloadHooks& hooks = GetOECDDownloadHooks();
  state.structure = Structure(dataflow);
  const std::string message = "Dataflow " + dataflow;
  hooks.progress_message(message.c_str());
  hooks.yield();
  const std::string url = state.oecd_base + "/public/rest/data/" + EscapeUrlPart(agency, UrlPart::kPathSegment) + "," +
                          EscapeUrlPart(dataflow, UrlPart::kPathSegment) + ",/........./?startPeriod=1960";
  if (!state.page.Get(url.c_str(), true)) {
    const std::string alert = "Can't Open " + url;
    hooks.alert(alert.c_str());
    throw 0;
  }
  if (state.page.data_length > 2000000000) hooks.alert("Really big");
  const std::string text = ReplyText(state.page);
  // The reply is now held in text, and the same page is used again for the code lists.
  state.page.data_length = 0;
  if (!ParseDataflow(state, text.c_str())) return false;
  // Must follow ParseDataflow: code lists are matched to dimensions already in the dictionary, and
  // that parse adds the ones found in the data.
  LoadDataflowCodeLists(state, dataflow);
  return true;
}

bool ParseDataflow(OECDDownloadState& state, const char* text) {
  // Replacing the document frees the nodes that data_set and the series entries point to, so these
  // are cleared before anything reads them.
  state.document = std::make_unique<TiXmlDocument>();
  state.data_set = nullptr;
  state.series.clear();
  state.pairs.clear();
  state.document->Parse(text);
  // TinyXML does not resolve namespaces, so the prefix is part of the name and must match
  // literally.
  const TiXmlElement* root = state.document->FirstChildElement("message:GenericData");
  if (root == nullptr) return false;
  state.data_set = root->FirstChildElement("message:DataSet");
  // A message without a data set still counts as parsed; it just has no series.
  if (state.data_set != nullptr) {
    for (const TiXmlElement* s = state.data_set->FirstChildElement("generic:Series"); s != nullptr;
         s = s->NextSiblingElement("generic:Series")) {
      const TiXmlElement* key = s->FirstChildElement("generic:SeriesKey");
      for (const TiXmlElement* v = key != nullptr ? key->FirstChildElement("generic:Value") : nullptr; v != nullptr;
           v = v->NextSiblingElement("generic:Value")) {
        // This first pass only fills the dictionary. IndexDataflowSeries needs the full count of
        // areas before it can size its lists.
        state.dictionary.AddValue(state.dictionary.AddDimension(Attribute(v, "id")), Attribute(v, "value"));
      }
    }
  }
  state.dimension_count = state.dictionary.Size();
  return true;
}

void IndexDataflowSeries(OECDDownloadState& state) {
  state.series.clear();
  state.pairs.clear();
  state.series_without_area = {};
  // One set of lists for each known area. The area numbers found below index this vector directly,
  // so the dictionary must be complete before this call.
  state.series_by_area.assign(static_cast<std::size_t>(state.dictionary.ValueCountOf(0)), {});
  if (state.data_set == nullptr) return;
  for (const TiXmlElement* s = state.data_set->FirstChildElement("generic:Series"); s != nullptr;
       s = s->NextSiblingElement("generic:Series")) {
    // The pairs are referred to by position, not by pointer, because the shared vector may move
    // while it grows.
    SeriesEntry entry{s, static_cast<std::int64_t>(state.pairs.size()), 0};
    std::int32_t area = -1, frequency = -1;
    const TiXmlElement* key = s->FirstChildElement("generic:SeriesKey");
    for (const TiXmlElement* v = key != nullptr ? key->FirstChildElement("generic:Value") : nullptr; v != nullptr;
         v = v->NextSiblingElement("generic:Value")) {
      const std::int32_t dimension = state.dictionary.FindDimension(Attribute(v, "id"));
      // A pair with an unknown dimension is neither stored nor counted, so pair_count matches what
      // was pushed.
      if (dimension < 0) continue;
      const std::int32_t value = state.dictionary.FindValue(dimension, Attribute(v, "value"));
      state.pairs.push_back({dimension, value});
      ++entry.pair_count;
      // If a key repeats a dimension, the first known value decides.
      if (dimension == 0 && area < 0) area = value;
      if (dimension == 1 && frequency < 0) frequency = value;
    }
    const auto number = static_cast<std::int32_t>(state.series.size());
    state.series.push_back(entry);
    // The frequency numbers in the state start at -1, which is also the result for an unknown
    // value. Without the test for >= 0 a series of unknown frequency could pass as monthly. Annual
    // and unknown ones go to list 2.
    const int kind = frequency >= 0 && frequency == state.freq_monthly     ? 0
                     : frequency >= 0 && frequency == state.freq_quarterly ? 1
                                                                          : 2;
    auto& lists = area >= 0 ? state.series_by_area[static_cast<std::size_t>(area)] : state.series_without_area;
    // Series are visited in document order, so the numbers in a list ascend.
    lists[static_cast<std::size_t>(kind)].push_back(number);
  }
}

bool LoadDataflowCodeLists(OECDDownloadState& state, const std::string& dataflow) {
  state.structure = Structure(dataflow);
  const std::string url = state.maker_base + "/downloads/data/oecd/" +
                          runtime::EscapeUrlPart(dataflow, runtime::UrlPart::kPathSegment) + ".xml";
  state.page.data_length = 0;
  // Without a server the address would have no host, so no request is made. The user is shown the
  // address that failed, and the download goes on.
  if (state.maker_base.empty() || !state.page.Get(url.c_str(), true)) {
    GetOECDDownloadHooks().alert(url.c_str());
    return false;
  }
  const std::string text = ReplyText(state.page);
  state.page.data_length = 0;
  ParseCodeLists(state, text.c_str());
  return true;
}

void ParseCodeLists(OECDDownloadState& state, const char* text) {
  TiXmlDocument document;
  document.Parse(text);
  // The steps down are guarded one by one, so a message lacking any of these levels leaves the
  // dictionary as it was.
  const TiXmlElement* lists = document.FirstChildElement("message:Structure");
  if (lists != nullptr) lists = lists->FirstChildElement("message:Structures");
  if (lists != nullptr) lists = lists->FirstChildElement("structure:Codelists");
  if (lists == nullptr) return;
  DimensionDictionary& dictionary = state.dictionary;
  for (const TiXmlElement* list = lists->FirstChildElement("structure:Codelist"); list != nullptr;
       list = list->NextSiblingElement("structure:Codelist")) {
    const std::string id = Attribute(list, "id");
    // substr(3) throws on a shorter id. "CL_FREQ" becomes "FREQ", which must then be a known
    // dimension.
    if (id.size() < 3) continue;
    const std::string name = id.substr(3);  // without a prefix such as "CL_"
    const std::int32_t dimension = dictionary.FindDimension(name);
    if (dimension < 0) continue;
    for (const TiXmlElement* code = list->FirstChildElement("structure:Code"); code != nullptr;
         code = code->NextSiblingElement("structure:Code")) {
      const std::string value = Attribute(code, "id");
      if (value == "_Z") continue;
      const char* label = nullptr;
      for (const TiXmlElement* n = code->FirstChildElement("common:Name"); n != nullptr;
           n = n->NextSiblingElement("common:Name")) {
        if (std::strcmp(Attribute(n, "xml:lang"), "en") == 0) {
          // An English name without text gives an empty label. With no English name label stays
          // null, and SetLabel is not called.
          label = n->GetText() != nullptr ? n->GetText() : "";
          break;
        }
      }
      // Set after the search for a name, so these two labels replace whatever the list says.
      if (name == "ADJUSTMENT" && value == "N") label = "NSA";
      if (name == "ADJUSTMENT" && value == "S") label = "SA";
      const std::int32_t number = dictionary.AddValue(dimension, value);
      if (label != nullptr) dictionary.SetLabel(dimension, number, label);
    }
  }
}

// Adds to the arrays without clearing them, so several series can be merged; ProcessRow resets
// them for each area.
bool ReadSeriesObservations(OECDDownloadState& state, const TiXmlElement* series) {
  // In the order of the array numbers that PlacePeriod returns.
  ObservationArray* arrays[3] = {&state.monthly, &state.quarterly, &state.annual};
  for (const TiXmlElement* obs = series->FirstChildElement("generic:Obs"); obs != nullptr;
       obs = obs->NextSiblingElement("generic:Obs")) {
    int array = 0;
    std::int64_t index = 0;
    // An observation without a period element reads as an empty text and is skipped here.
    if (!PlacePeriod(Attribute(obs->FirstChildElement("generic:ObsDimension"), "value"), array, index)) continue;
    ObservationArray& a = *arrays[array];
    // Drops periods before 1960 or after the current year, for which the arrays have no place.
    if (index < 0 || index >= static_cast<std::int64_t>(a.values.size())) continue;
    const TiXmlElement* value = obs->FirstChildElement("generic:ObsValue");
    const char* text = value != nullptr ? value->Attribute("value") : nullptr;
    // An observation without a value is stored as missing but still widens the filled range below.
    a.values[static_cast<std::size_t>(index)] = text != nullptr ? std::strtod(text, nullptr) : runtime::MissingValue();
    if (index < a.lowest) a.lowest = index;
    if (index > a.highest) a.highest = index;
  }
  return true;
}

}  // namespace quob::services
