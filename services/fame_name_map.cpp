// The name map: a field ends at a blank, a tab, a comma or the line end; both names are kept
// in capitals, the system's to 16 characters and FAME's to 64.
#include "services/fame_name_map.h"

#include <cctype>

#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_source.h"

namespace quob::services {

namespace {

// Reads a two-column text into pairs of names and looks up the second by the first. Load collects
// the unit's characters and hands them to Read; Find compares in the same form Read stores,
// capitals and at most 16 characters. The entries are searched in file order, so the first of two
// equal names wins.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool Separator(char c) { return c == ' ' || c == '\t' || c == ','; }

// The name as compared: its first 16 characters in capitals, trailing blanks dropped.
std::string Key(const char* name) {
  // Callers may pass a name padded with blanks: "gdp" followed by blanks gives "GDP", as stored.
  std::string key;
  for (std::size_t i = 0; i < 16 && name[i] != '\0'; ++i) key += name[i];
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return Upper(key);
}

}  // namespace

void FAMENameMap::Read(const std::string& text) {
  entries_.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(i, end - i);
    // For a CR LF pair this steps past the CR only; the LF then yields an empty line, which is
    // skipped below.
    i = end + 1;
    std::size_t p = 0;
    std::string fields[2];
    // "gdp, us.gdp" gives "gdp", whose comma is consumed, and then "us.gdp" after the blank;
    // further text is ignored.
    for (std::string& field : fields) {
      while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
      while (p < line.size() && !Separator(line[p])) field += line[p++];
      if (p < line.size() && line[p] == ',') ++p;
    }
    if (fields[0].empty()) continue;
    Entry entry;
    entry.name = Upper(fields[0].substr(0, 16));
    // A line with one name maps it to itself, cut to 16 characters.
    entry.fame_name = Upper(fields[1].empty() ? fields[0].substr(0, 16) : fields[1].substr(0, 64));
    entries_.push_back(std::move(entry));
  }
}

bool FAMENameMap::Load() {
  // Cleared first, so a failed load leaves an empty map and not the previous one.
  entries_.clear();
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), "FAME", runtime::kFindWithFile);
  if (unit == nullptr || unit->file_name[0] == '\0') return false;
  if (unit->Open(0, 0) <= 0) return false;
  unit->Rewind();
  std::string text;
  {
    // The inner block ends the source's life before the unit's device is closed.
    runtime::UnitSource source(unit);
    for (int c = source.ReadChar(); c != runtime::kEndOfInput; c = source.ReadChar()) {
      if (c == runtime::kNoInputNow || c == runtime::kStartMarker) continue;
      text += static_cast<char>(c);
    }
  }
  unit->CloseDevice();
  Read(text);
  return !entries_.empty();
}

const char* FAMENameMap::Find(const char* name) const {
  const std::string key = Key(name);
  for (const Entry& entry : entries_)
    if (entry.name == key) return entry.fame_name.c_str();
  // Null means no entry; a found pointer belongs to the map and is valid until the next Read or
  // Load.
  return nullptr;
}

}  // namespace quob::services
