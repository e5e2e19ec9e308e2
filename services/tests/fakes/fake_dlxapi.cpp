// A stand-in for the Haver DLX client library, built only for the tests. A database is a
// CSV file named by its root: lines "name,frequency,start,description,value,value,...";
// a description of "!" cannot be read. Each call adds a line to the log (FAKE_DLX_LOG, else
// dlx_calls.log in the working folder).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Serves a small series table through C entry points. Opening parses the whole file into one
// process-wide list, and the calls for names, descriptions, info and data then answer from that
// list without touching the file again. The list and the open flag are shared by all callers, so a
// later successful open replaces what an earlier one loaded. A result of 0 means success and 1
// failure; closing empties the list, and lookups fail until the next open.
struct Series {
  std::string name;
  int frequency = 0;
  std::int32_t start = 0;
  std::string description;
  std::vector<double> values;
};

std::vector<Series> database;
bool open = false;

void Log(const std::string& line) {
  const char* path = std::getenv("FAKE_DLX_LOG");
  std::ofstream out(path != nullptr && *path != '\0' ? path : "dlx_calls.log", std::ios::app);
  out << line << '\n';
}

const Series* Find(const char* name) {
  if (!open) return nullptr;
  for (const Series& s : database)
    if (strcasecmp(s.name.c_str(), name) == 0) return &s;
  return nullptr;
}

}  // namespace

extern "C" {

int DLXOpenDatabase(const char* name) {
  Log(std::string("DLXOpenDatabase ") + name);
  std::ifstream in(name);
  // Leaving before the list is cleared means a failed open keeps the database opened earlier.
  if (!in) return 1;
  database.clear();
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::stringstream fields(line);
    Series s;
    std::string field;
    std::getline(fields, s.name, ',');
    std::getline(fields, field, ',');
    s.frequency = std::atoi(field.c_str());
    std::getline(fields, field, ',');
    s.start = static_cast<std::int32_t>(std::atol(field.c_str()));
    std::getline(fields, s.description, ',');
    while (std::getline(fields, field, ',')) s.values.push_back(std::strtod(field.c_str(), nullptr));
    database.push_back(s);
  }
  open = true;
  return 0;
}

int DLXGetNextVar(int, const char* current, char* next) {
  if (!open) return 1;
  std::size_t i = 0;
  // An empty name starts the walk. With series A and B, "" gives A, "A" gives B, and "B" gives 1,
  // the end.
  if (current[0] != '\0') {
    while (i < database.size() && strcasecmp(database[i].name.c_str(), current) != 0) ++i;
    if (i == database.size()) return 1;
    ++i;
  }
  if (i >= database.size()) return 1;
  std::snprintf(next, 256, "%s", database[i].name.c_str());
  return 0;
}

int DLXGetDesc(int, const char* name, char* text, int room) {
  const Series* s = Find(name);
  if (s == nullptr || s->description == "!") return 1;
  // The room excludes the terminator, so the caller's buffer needs room + 1 bytes.
  std::snprintf(text, static_cast<std::size_t>(room) + 1, "%s", s->description.c_str());
  return 0;
}

int DLXGetInfo(int, const char* name, void* record) {
  Log(std::string("DLXGetInfo ") + name);
  const Series* s = Find(name);
  if (s == nullptr) return 1;
  unsigned char* r = static_cast<unsigned char*>(record);
  std::memset(r, 0, 256);
  const std::int32_t count = static_cast<std::int32_t>(s->values.size());
  // Fields go to fixed byte offsets of a 256-byte record; the text at 82 is cut to 173 characters
  // and a terminator.
  std::memcpy(r + 12, &s->start, 4);
  std::memcpy(r + 20, &count, 4);
  std::memcpy(r + 24, &s->frequency, 4);
  std::snprintf(reinterpret_cast<char*>(r + 82), 256 - 82, "%s", s->description.c_str());
  return 0;
}

int DLXGetAllData(int, const char* name, int* first, int* second, double* values) {
  Log(std::string("DLXGetAllData ") + name);
  const Series* s = Find(name);
  if (s == nullptr) return 1;
  *first = 0;
  *second = 0;
  // The caller's array must hold the count that DLXGetInfo stores at offset 20.
  for (std::size_t i = 0; i < s->values.size(); ++i) values[i] = s->values[i];
  return 0;
}

int DLXCloseDatabase() {
  Log("DLXCloseDatabase");
  open = false;
  database.clear();
  return 0;
}

}  // extern "C"
