// The series-database reader of a folder of file groups. File names are found in the
// folder without regard to case; the folder is the one given, with no removable disks.
// Each group's files are read whole, and every record number and value position is
// checked against the bytes they hold.
#include "datafiles/databanks/citibase_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "datafiles/databanks/ordered_bytes.h"
#include "datafiles/shared_text.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/settings/settings_table.h"
#include "runtime/text/string_utils.h"

namespace quob::datafiles {
namespace {

inline constexpr int kWarningNotOnFile = 1830;
inline constexpr std::size_t kIndexRecord = 84;
inline constexpr std::size_t kKeyNameLength = 14;
inline constexpr std::size_t kDirectoryLine = 80;
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 31;

bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

//! The path of the file of the folder whose name equals name without regard to case;
//! empty when there is none.
std::string FindNoCase(const std::string& folder, const std::string& name) {
  std::error_code ec;
  const std::filesystem::path exact = std::filesystem::path(folder) / name;
  if (std::filesystem::is_regular_file(exact, ec)) return exact.string();
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (SameNoCase(it->path().filename().string(), name) && it->is_regular_file(ec)) return it->path().string();
  }
  return {};
}

//! The bytes of a file (at most kMaxFileBytes); false when it cannot be read.
bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxFileBytes) return false;
  bytes.resize(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return true;
}

//! Names compare as bytes, the end of a name counting as a byte 0.
int CompareBytes(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const auto x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

//! Key names compare over 14 characters without regard to case; a blank ends a name.
bool KeyMatches(const char* key, const char* name) {
  for (std::size_t i = 0; i < kKeyNameLength; ++i) {
    const char x = key[i] == ' ' ? '\0' : key[i], y = name[i] == ' ' ? '\0' : name[i];
    if (std::tolower(static_cast<unsigned char>(x)) != std::tolower(static_cast<unsigned char>(y))) return false;
    if (x == '\0') return true;
  }
  return true;
}

}  // namespace

bool DataCitibase::Open() {
  content_ = CONTENT{};
  CONTENT& c = content_;
  c.folder = !folder_.empty() ? folder_ : runtime::Settings().citibase;
  if (c.folder.empty()) c.folder.push_back('.');  // the current folder
  std::vector<std::uint8_t> bytes;
  if (!ReadWhole(FindNoCase(c.folder, "citi.dir"), bytes)) {
    runtime::AlertBox("Couldn't Open Data Files");
    return false;
  }
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  for (std::string line; std::getline(in, line);) {
    if (line.size() > kDirectoryLine) line.resize(kDirectoryLine);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    c.directory.push_back(line);
  }
  if (target != nullptr) target->SortRequests();
  options.last_series = target != nullptr ? target->SeriesWanted() : 0;
  options.current_series = -1;
  return true;
}

bool DataCitibase::LoadGroup(std::int64_t group) {
  CONTENT& c = content_;
  if (group == c.group) return true;
  char base[32];
  if (c.directory.size() < 2) {
    std::snprintf(base, sizeof base, "CITI");
  } else {
    std::snprintf(base, sizeof base, "CITI%lld", static_cast<long long>(group));
  }
  std::vector<std::uint8_t> keys;
  c.group = 0;
  c.keys.clear();
  if (!ReadWhole(FindNoCase(c.folder, std::string(base) + ".KEY"), keys) ||
      !ReadWhole(FindNoCase(c.folder, std::string(base) + ".IND"), c.index) ||
      !ReadWhole(FindNoCase(c.folder, std::string(base) + ".DB"), c.data)) {
    runtime::AlertBox("Couldn't Open Data Files");
    return false;
  }
  std::istringstream in(std::string(keys.begin(), keys.end()));
  std::string name;
  unsigned long number = 0;
  while (in >> name >> number) {
    Key key;
    runtime::CopyStringN(key.name, name.c_str(), kKeyNameLength);
    key.record = static_cast<std::uint16_t>(number);
    c.keys.push_back(key);
  }
  c.group = group;
  return true;
}

bool DataCitibase::NextSeries() {
  CONTENT& c = content_;
  if (target == nullptr || !target->RequestedName(options.current_series + 1)) return false;
  ++options.current_series;
  runtime::CopyStringN(c.name, SharedText().text, 16);
  char* end = c.name + std::strlen(c.name);
  while (end > c.name && end[-1] == ' ') *--end = '\0';
  // The group is the first whose last name does not sort before the name (in capitals, as
  // the database's names are).
  for (char* p = c.name; *p != '\0'; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  std::int64_t group = 0;
  for (std::size_t g = 0; g < c.directory.size(); ++g) {
    if (CompareBytes(c.directory[g].c_str(), c.name) >= 0) {
      group = static_cast<std::int64_t>(g) + 1;
      break;
    }
  }
  if (group == 0 || !LoadGroup(group)) return false;
  c.record = 0;
  for (const Key& key : c.keys) {
    if (KeyMatches(key.name, c.name)) {
      c.record = key.record;
      break;
    }
  }
  SetSharedText(c.name);
  return true;
}

bool DataCitibase::GetSeriesInfo(SeriesInfo& info) {
  CONTENT& c = content_;
  const OrderedBytes index(c.index.data(), c.index.size(), false);
  const std::size_t at = (std::size_t{c.record} - 1) * kIndexRecord;
  if (c.record == 0 || !index.Holds(at, kIndexRecord)) {
    runtime::ReportWarning(kWarningNotOnFile, c.name);
    return false;
  }
  const int code = index.U8(at);
  const int frequency = code == 3 ? 12 : code == 4 ? 4 : code == 5 ? 1 : 0;
  const int start = index.I16(at + 2), end = index.I16(at + 4);
  const int start_year = start / 100 + 1900, start_period = start % 100;
  const int end_year = end / 100 + 1900, end_period = end % 100;
  source_calendar = runtime::ECalendar{};
  std::int64_t count = 0;
  if (frequency > 0) {
    source_calendar.calendar_class = runtime::kPerYear;
    source_calendar.frequency = frequency;
    source_calendar.start_year = static_cast<std::int16_t>(start_year);
    source_calendar.start_period = static_cast<std::int16_t>(std::clamp(start_period, 1, frequency));
    source_calendar.start_number = 0;
    count = std::int64_t{end_year - start_year} * frequency + end_period - start_period + 1;
  }
  // Values from the position recorded, no more than the data file holds.
  const std::uint64_t position = index.U32(at + 8);
  const std::uint64_t offset = position > 0 ? (position - 1) * 4 : 0;
  const std::uint64_t held = offset < c.data.size() ? (c.data.size() - offset) / 4 : 0;
  c.values_left = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max<std::int64_t>(0, count)), held));
  c.next_value = static_cast<std::size_t>(offset);
  options.value_count = static_cast<std::int64_t>(c.values_left);
  char description[73];
  std::memcpy(description, index.Data() + at + 12, 72);
  description[72] = '\0';
  runtime::CopyStringN(info.comment1, description, 80);
  info.comment_lines = 1;
  runtime::CopyStringN(info.name, c.name, 32);
  return true;
}

bool DataCitibase::ReadNextValue() {
  CONTENT& c = content_;
  if (c.values_left == 0) return false;
  const OrderedBytes data(c.data.data(), c.data.size(), false);
  current_value = data.F32(c.next_value);
  c.next_value += 4;
  --c.values_left;
  return true;
}

}  // namespace quob::datafiles
