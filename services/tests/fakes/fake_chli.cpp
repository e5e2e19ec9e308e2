// A stand-in for the FAME client library, built only for the tests: the cfm* functions over
// databases kept in small text files, a line per call in a log (FAKE_CHLI_LOG, else
// chli_calls.log in the working folder), and a status on demand for any function
// (FAKE_CHLI_STATUS="function=status[,function=status]", else the same in the first line of
// chli_status.txt in the working folder).
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Imitates a C database library in memory: opening a database gives a key, the other calls find
// objects by key and name, and closing a writable database writes it back to its text file. Dates
// are plain integers whose meaning depends on the frequency; PeriodToDate, DateToPeriod, DateOfDay
// and DayOfDate convert them, and a series is a start date plus consecutive values. Entry points
// report through *status, with 0 for success, and pass through DEMAND first, so a test can make a
// chosen call fail before it does its work.
struct Object {
  std::string name;
  int object_class = 1, type = 5, frequency = 0, basis = 1, observed = 4;
  std::int64_t start = 0;  // the fake's date of the first value
  std::vector<std::uint64_t> values;  // raw bits: 8 bytes for type 5, else 4
  std::string description, documentation;
};

// An open database, addressed by its index in the databases vector. Closing only clears open and
// the entry stays, so a key is not given out twice. scan is the position of the next object that
// cfmnxwc returns.
struct Database {
  std::string path;
  bool writable = false;
  bool open = false;
  std::vector<Object> objects;
  std::size_t scan = 0;
};

std::vector<Database> databases(1);  // key 0 is the work database
const char* kMagic = "FAKECHLI 1";

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Opens and closes the file for each line, so a test can read the log while the process still
// runs. When the file can't be opened, the line is dropped and the call goes on.
void Log(const char* format, ...) {
  const char* path = std::getenv("FAKE_CHLI_LOG");
  std::FILE* f = std::fopen(path != nullptr && *path != '\0' ? path : "chli_calls.log", "a");
  if (f == nullptr) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(f, format, args);
  va_end(args);
  std::fputc('\n', f);
  std::fclose(f);
}

// The status asked of a function through FAKE_CHLI_STATUS, 0 when none.
int Demanded(const char* function) {
  // The setting is read afresh at each call, so a test can change it between calls. A variable
  // that is set, even to nothing, keeps chli_status.txt from being read.
  const char* variable = std::getenv("FAKE_CHLI_STATUS");
  std::string spec = variable != nullptr ? variable : "";
  if (variable == nullptr) {
    std::ifstream file("chli_status.txt");
    std::getline(file, spec);
  }
  std::stringstream in(spec);
  std::string item;
  while (std::getline(in, item, ',')) {
    const std::size_t eq = item.find('=');
    // The first exact match wins: with "cfmopdb=23,cfmwhat=13", cfmwhat gets 13. Blanks around a
    // name would prevent the match, and a status that is not a number reads as 0, the same as no
    // demand.
    if (eq != std::string::npos && item.substr(0, eq) == function) return std::atoi(item.c_str() + eq + 1);
  }
  return 0;
}

// Days from 1970-01-01 of a civil date, and back.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097
  // + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // Eras are 400-year blocks of 146097 days; the adjustment for negative z rounds the division
  // down, so dates before the first era keep a doe from 0 to 146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Rounds toward minus infinity where C++ division rounds toward zero, for a positive b:
// FloorDiv(-1, 7) is -1, not 0. Dates before 1970 rely on it.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// 0 means that the frequency has no fixed number of periods in a year; callers then try DayBased.
int PeriodsPerYear(int f) {
  if (f == 32) return 36;
  if (f == 128) return 24;
  if (f == 129) return 12;
  if (f == 144 || f == 145) return 6;
  if (f >= 160 && f <= 162) return 4;
  if (f >= 192 && f <= 203) return 1;
  if (f >= 204 && f <= 209) return 2;
  return 0;
}

bool DayBased(int f) { return f == 8 || f == 9 || (f >= 16 && f <= 22) || (f >= 64 && f <= 77); }

// Monday 0 to Sunday 6 of a day (1970-01-01 was a Thursday).
int MondayWeekday(std::int64_t day) { return static_cast<int>(((day % 7) + 7 + 3) % 7); }

// The fake's date of a day: exact, or status 18 when the day is not one of the frequency's.
int DateOfDay(int f, std::int64_t day, std::int64_t& date) {
  if (f == 8) {
    date = day;
    return 0;
  }
  if (f == 9) {
    // Weekends have no date here, so Friday and the next Monday are consecutive. Day 0, a
    // Thursday, has w = 3 and date 0 * 5 + 3 = 3.
    const int w = MondayWeekday(day);
    if (w >= 5) return 18;
    date = FloorDiv(day + 3, 7) * 5 + w;  // weeks counted from Monday 1969-12-29
    return 0;
  }
  const int step = f >= 64 ? 14 : 7;
  const int sunday_based = (f >= 64 ? f - 64 : f - 16) % 7;
  // Splits the two-week frequencies into alternate weeks: 64 holds days 3, 17 and 31, while 71
  // holds 10, 24 and 38, all of them Sundays.
  const int phase = f >= 71 ? 7 : 0;
  // A day of that weekday: 1970-01-04 was a Sunday.
  const std::int64_t anchor = 3 + sunday_based + phase;
  // Adding step before the second remainder keeps the test right for days before the anchor, where
  // % gives a negative result.
  if (((day - anchor) % step + step) % step != 0) return 18;
  date = FloorDiv(day - anchor, step);
  return 0;
}

// Inverse of DateOfDay, which must change along with it: the step, weekday and phase have to agree
// in both. For frequency 9, date 3 gives 0 * 7 + 3 - 3 = day 0.
std::int64_t DayOfDate(int f, std::int64_t date) {
  if (f == 8) return date;
  if (f == 9) return FloorDiv(date, 5) * 7 + (date - FloorDiv(date, 5) * 5) - 3;
  const int step = f >= 64 ? 14 : 7;
  const int sunday_based = (f >= 64 ? f - 64 : f - 16) % 7;
  const int phase = f >= 71 ? 7 : 0;
  return date * step + 3 + sunday_based + phase;
}

// The first date of a day-based frequency on or after 1 January of a year.
std::int64_t FirstDateOfYear(int f, int year) {
  // DateOfDay refuses days that are not the frequency's, so the search moves forward a day at a
  // time, at most 13 days for a two-week step. It ends only for frequencies that DateOfDay can
  // place, so callers check DayBased first.
  std::int64_t day = DaysFromCivil(year, 1, 1), date = 0;
  while (DateOfDay(f, day, date) != 0) ++day;
  return date;
}

// For a fixed number of periods, dates count periods from year 0: frequency 129, year 2020, period
// 3 gives 2020 * 12 + 2 = 24242. Day-based dates count from the first one in the year. For any
// other frequency the period is the date itself and the year is ignored.
int PeriodToDate(int f, int year, int period, std::int64_t& date) {
  if (const int p = PeriodsPerYear(f); p > 0) {
    date = static_cast<std::int64_t>(year) * p + (period - 1);
    return 0;
  }
  if (DayBased(f)) {
    date = FirstDateOfYear(f, year) + period - 1;
    return 0;
  }
  date = period;
  return 0;
}

// Inverse of PeriodToDate: 24242 at frequency 129 gives year 2020 and period 24242 - 24240 + 1 =
// 3. A frequency without years reports year -1.
void DateToPeriod(int f, std::int64_t date, int& year, int& period) {
  if (const int p = PeriodsPerYear(f); p > 0) {
    year = static_cast<int>(FloorDiv(date, p));
    period = static_cast<int>(date - static_cast<std::int64_t>(year) * p + 1);
    return;
  }
  if (DayBased(f)) {
    int m = 0, d = 0;
    CivilFromDays(DayOfDate(f, date), year, m, d);
    period = static_cast<int>(date - FirstDateOfYear(f, year) + 1);
    return;
  }
  year = -1;
  period = static_cast<int>(date);
}

// Takes off one pair of surrounding double quotes, so a quoted path opens the same file as a bare
// one.
std::string Strip(const char* name) {
  std::string s(name != nullptr ? name : "");
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

// The form in which names are stored and compared: trailing blanks gone, ASCII letters in upper
// case; null becomes an empty name.
std::string Upper(const char* name) {
  std::string s(name != nullptr ? name : "");
  while (!s.empty() && s.back() == ' ') s.pop_back();
  for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return s;
}

// Reads what Save writes: a first line equal to kMagic, then for each object an OBJ line followed
// by optional DES and DOC lines and a VAL line. Lines before the first OBJ have no object to go to
// and are skipped.
bool Load(Database& db) {
  std::ifstream in(db.path, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line != kMagic) return false;
  // Points into db.objects, whose storage may move when an object is added, so it is set again
  // after each emplace_back.
  Object* current = nullptr;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string tag;
    words >> tag;
    if (tag == "OBJ") {
      db.objects.emplace_back();
      current = &db.objects.back();
      words >> current->name >> current->object_class >> current->type >> current->frequency >> current->basis >>
          current->observed >> current->start;
    } else if (current != nullptr && (tag == "DES" || tag == "DOC")) {
      // The text starts after the three-letter tag and one blank, and keeps its inner blanks.
      std::string text = line.size() > 4 ? line.substr(4) : "";
      (tag == "DES" ? current->description : current->documentation) = text;
    } else if (current != nullptr && tag == "VAL") {
      std::string hex;
      while (words >> hex) current->values.push_back(std::strtoull(hex.c_str(), nullptr, 16));
    }
  }
  return true;
}

void Save(const Database& db) {
  std::ofstream out(db.path, std::ios::binary | std::ios::trunc);
  out << kMagic << '\n';
  for (const Object& o : db.objects) {
    out << "OBJ " << o.name << ' ' << o.object_class << ' ' << o.type << ' ' << o.frequency << ' ' << o.basis << ' '
        << o.observed << ' ' << o.start << '\n';
    if (!o.description.empty()) out << "DES " << o.description << '\n';
    if (!o.documentation.empty()) out << "DOC " << o.documentation << '\n';
    out << "VAL";
    // Room for a blank, 16 hex digits and the terminator, 18 bytes in all. Writing raw bits in hex
    // brings floating-point values back exactly.
    char hex[20];
    for (std::uint64_t v : o.values) {
      std::snprintf(hex, sizeof hex, " %llx", static_cast<unsigned long long>(v));
      out << hex;
    }
    out << '\n';
  }
}

// Null for a closed, unknown or work database key. The pointer holds only until the next Open,
// which may move the vector's storage.
Database* Db(int key) {
  if (key < 1 || static_cast<std::size_t>(key) >= databases.size() || !databases[key].open) return nullptr;
  return &databases[key];
}

// Accepts a null db, so callers can pass Db(key) straight in and treat a bad key like a missing
// object. Only the wanted name is put in upper case, so a hand-written database file needs
// upper-case names.
Object* Find(Database* db, const char* name) {
  if (db == nullptr) return nullptr;
  const std::string wanted = Upper(name);
  for (Object& o : db->objects)
    if (o.name == wanted) return &o;
  return nullptr;
}

// Copies the terminator too, so out needs text.size() + 1 bytes.
void Fill(char* out, const std::string& text) { std::memcpy(out, text.c_str(), text.size() + 1); }

int Open(int* key, const char* name, int mode) {
  Database db;
  db.path = Strip(name);
  db.open = true;
  db.writable = mode != 1;
  // Modes 1 and 4 need an existing file: 23 when it can't be opened, 22 when its first line is not
  // the expected one. Other modes start with no objects, whatever the file holds, and closing then
  // overwrites it.
  if (mode == 1 || mode == 4) {
    std::ifstream probe(db.path);
    if (!probe) return 23;
    if (!Load(db)) return 22;
  }
  // The vector starts with the work database at index 0, so the first opened database gets key 1.
  databases.push_back(db);
  *key = static_cast<int>(databases.size() - 1);
  return 0;
}

}  // namespace

// Returns from the calling function with the demanded status, or sets 0 and goes on. Code after it
// therefore sets *status only on failure. The last line has no semicolon because the use supplies
// it.
#define DEMAND(function)                   \
  if (int d = Demanded(function); d != 0) { \
    *status = d;                           \
    return;                                \
  }                                        \
  *status = 0

extern "C" {

void cfmini(int* status) {
  Log("cfmini");
  DEMAND("cfmini");
}

void cfmopwk(int* status, int* key) {
  Log("cfmopwk");
  *key = 0;
  DEMAND("cfmopwk");
}

void cfmfame(int* status, const char* command) {
  Log("cfmfame %s", command);
  DEMAND("cfmfame");
}

void cfmferr(int* status, char* text) {
  Log("cfmferr");
  DEMAND("cfmferr");
  const char* message = "The fake library failed inside on request.";
  const std::size_t n = std::strlen(message);
  std::memcpy(text, message, n);  // the rest of the room stays as it was, as blanks would
  // Blanks out what the caller's buffer held after the message, up to its first NUL or index 511.
  // No terminator is added, so the text ends where the caller's own NUL stands.
  for (std::size_t i = n; i < 511 && text[i] != '\0'; ++i) text[i] = ' ';
}

void cfmopcn(int* status, int* connection, const char* service, const char* host, const char* user,
             const char* password) {
  // Logs the length of the password, so a test can check that one arrived without the log holding
  // it.
  Log("cfmopcn service=%s host=%s user=%s password_length=%zu", service, host, user, std::strlen(password));
  DEMAND("cfmopcn");
  *connection = 7;
}

void cfmclcn(int* status, int connection) {
  Log("cfmclcn %d", connection);
  DEMAND("cfmclcn");
}

void cfmopdb(int* status, int* key, const char* name, int mode) {
  Log("cfmopdb %s mode=%d", name, mode);
  DEMAND("cfmopdb");
  *status = Open(key, name, mode);
}

void cfmopdc(int* status, int* key, const char* name, int mode, int connection) {
  Log("cfmopdc %s mode=%d connection=%d", name, mode, connection);
  DEMAND("cfmopdc");
  *status = Open(key, name, mode);
}

void cfmcldb(int* status, int key) {
  Log("cfmcldb");
  DEMAND("cfmcldb");
  Database* db = Db(key);
  if (db == nullptr) {
    *status = 6;
    return;
  }
  // Changes reach the file only here; a database left open, or opened in mode 1, leaves its file
  // as it was.
  if (db->writable) Save(*db);
  db->open = false;
}

// The pattern goes to the log only; the scan that starts here returns all objects in stored order.
void cfminwc(int* status, int key, const char* pattern) {
  Log("cfminwc %s", pattern);
  DEMAND("cfminwc");
  if (Database* db = Db(key)) db->scan = 0;
}

// Hands out one object per call and reports 13 at the end of the list, which is how a caller's
// loop stops.
void cfmnxwc(int* status, int key, char* name, int* object_class, int* type, int* frequency) {
  DEMAND("cfmnxwc");
  Database* db = Db(key);
  if (db == nullptr || db->scan >= db->objects.size()) {
    *status = 13;
    return;
  }
  const Object& o = db->objects[db->scan++];
  Fill(name, o.name);
  *object_class = o.object_class;
  *type = o.type;
  *frequency = o.frequency;
}

// The lengths leave out the terminator, so the buffers later given to cfmwhat need one byte more
// each.
void cfmdlen(int* status, int key, const char* name, int* description_length, int* documentation_length) {
  Log("cfmdlen %s", name);
  DEMAND("cfmdlen");
  const Object* o = Find(Db(key), name);
  if (o == nullptr) {
    *status = 13;
    return;
  }
  *description_length = static_cast<int>(o->description.size());
  *documentation_length = static_cast<int>(o->documentation.size());
}

void cfmwhat(int* status, int key, const char* name, int* object_class, int* type, int* frequency, int* basis,
             int* observed, int* first_year, int* first_period, int* last_year, int* last_period, int* cy, int* cm,
             int* cd, int* my, int* mm, int* md, char* description, char* documentation) {
  Log("cfmwhat %s", name);
  DEMAND("cfmwhat");
  const Object* o = Find(Db(key), name);
  if (o == nullptr) {
    *status = 13;
    return;
  }
  *object_class = o->object_class;
  *type = o->type;
  *frequency = o->frequency;
  *basis = o->basis;
  *observed = o->observed;
  *cy = *cm = *cd = *my = *mm = *md = 0;
  // Without values there is no range, and -1 stands in for all four ends. Otherwise the last date
  // is start + size - 1: three values from date 10 end at 12.
  if (o->values.empty()) {
    *first_year = *first_period = *last_year = *last_period = -1;
  } else {
    DateToPeriod(o->frequency, o->start, *first_year, *first_period);
    DateToPeriod(o->frequency, o->start + static_cast<std::int64_t>(o->values.size()) - 1, *last_year, *last_period);
  }
  Fill(description, o->description);
  Fill(documentation, o->documentation);
}

void cfmsrng(int* status, int frequency, int* first_year, int* first_period, int* last_year, int* last_period,
             int* range, int* count) {
  Log("cfmsrng frequency=%d first=%d:%d count=%d", frequency, *first_year, *first_period, *count);
  DEMAND("cfmsrng");
  std::int64_t start = 0, end = 0;
  PeriodToDate(frequency, *first_year, *first_period, start);
  // A last year or period of -1 means that the count sets the end: frequency 129 from 2020:3 with
  // count 12 gives 24242 to 24253. With a last period given, a count of -1 is filled in for the
  // caller instead.
  if (*last_year == -1 || *last_period == -1) {
    end = start + *count - 1;
  } else {
    PeriodToDate(frequency, *last_year, *last_period, end);
    if (*count == -1) *count = static_cast<int>(end - start + 1);
  }
  range[0] = frequency;
  range[1] = static_cast<int>(start);
  range[2] = static_cast<int>(end);
}

void cfmrrng_f(int* status, int key, const char* name, int* range, void* values, int, void*) {
  Log("cfmrrng %s %d..%d", name, range[1], range[2]);
  // The name to use in a status demand ends in _f, while the log line leaves that out; the same
  // holds for the write call.
  DEMAND("cfmrrng_f");
  const Object* o = Find(Db(key), name);
  if (o == nullptr) {
    *status = 13;
    return;
  }
  const std::size_t size = o->type == 5 ? 8 : 4;
  unsigned char* out = static_cast<unsigned char*>(values);
  for (std::int64_t date = range[1]; date <= range[2]; ++date, out += size) {
    // Dates outside the stored values get a filler chosen by type. With start 10 and three values,
    // a request for 9..13 yields filler, the three values, filler.
    const std::int64_t i = date - o->start;
    std::uint64_t bits;
    if (i >= 0 && i < static_cast<std::int64_t>(o->values.size())) {
      bits = o->values[static_cast<std::size_t>(i)];
    } else if (o->type == 5) {
      const double na = 1.7014167023829972e38;
      std::memcpy(&bits, &na, 8);
    } else if (o->type == 3) {
      bits = 255;
    } else {
      const float na = 1.7014167e38f;
      std::uint32_t b;
      std::memcpy(&b, &na, 4);
      bits = b;
    }
    if (size == 8) {
      std::memcpy(out, &bits, 8);
    } else {
      const std::uint32_t b = static_cast<std::uint32_t>(bits);
      std::memcpy(out, &b, 4);
    }
  }
}

void cfmwrng_f(int* status, int key, const char* name, int* range, void* values, int, void*) {
  Log("cfmwrng %s %d..%d", name, range[1], range[2]);
  DEMAND("cfmwrng_f");
  Object* o = Find(Db(key), name);
  if (o == nullptr) {
    *status = 13;
    return;
  }
  // A write replaces the whole series instead of merging: after writing 5..7 the object starts at
  // 5 and holds three values.
  o->start = range[1];
  o->values.clear();
  const unsigned char* in = static_cast<const unsigned char*>(values);
  for (std::int64_t date = range[1]; date <= range[2]; ++date, in += 8) {
    std::uint64_t bits;
    std::memcpy(&bits, in, 8);
    o->values.push_back(bits);
  }
}

void cfmosiz(int* status, int key, const char* name, int* object_class, int* type, int* frequency, int* fy, int* fp,
             int* ly, int* lp) {
  Log("cfmosiz %s", name);
  DEMAND("cfmosiz");
  const Object* o = Find(Db(key), name);
  if (o == nullptr) {
    *status = 13;
    return;
  }
  *object_class = o->object_class;
  *type = o->type;
  *frequency = o->frequency;
  *fy = *fp = *ly = *lp = -1;
}

void cfmdlob(int* status, int key, const char* name) {
  Log("cfmdlob %s", name);
  DEMAND("cfmdlob");
  Database* db = Db(key);
  const std::string wanted = Upper(name);
  if (db != nullptr)
    for (std::size_t i = 0; i < db->objects.size(); ++i)
      if (db->objects[i].name == wanted) {
        // Erasing moves the later objects, so the loop must not go on; returning here keeps the
        // status 0 that DEMAND set, and only a search without a hit reaches 13.
        db->objects.erase(db->objects.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  *status = 13;
}

void cfmnwob(int* status, int key, const char* name, int object_class, int frequency, int type, int basis,
             int observed) {
  Log("cfmnwob %s class=%d frequency=%d type=%d basis=%d observed=%d", name, object_class, frequency, type, basis,
      observed);
  DEMAND("cfmnwob");
  Database* db = Db(key);
  if (db == nullptr) {
    *status = 6;
    return;
  }
  // Find ignores case and trailing blanks, so "abc " counts as a duplicate of "ABC" and gets 14.
  if (Find(db, name) != nullptr) {
    *status = 14;
    return;
  }
  Object o;
  o.name = Upper(name);
  o.object_class = object_class;
  o.frequency = frequency;
  o.type = type;
  o.basis = basis;
  o.observed = observed;
  db->objects.push_back(o);
}

void cfmsdes(int* status, int key, const char* name, const char* text) {
  Log("cfmsdes %s %s", name, text);
  DEMAND("cfmsdes");
  if (Object* o = Find(Db(key), name)) o->description = text;
  else *status = 13;
}

void cfmsdoc(int* status, int key, const char* name, const char* text) {
  Log("cfmsdoc %s %s", name, text);
  DEMAND("cfmsdoc");
  if (Object* o = Find(Db(key), name)) o->documentation = text;
  else *status = 13;
}

void cfmpdat(int* status, int frequency, int* date, int year, int period) {
  DEMAND("cfmpdat");
  std::int64_t d = 0;
  *status = PeriodToDate(frequency, year, period, d);
  *date = static_cast<int>(d);
}

void cfmdatp(int* status, int frequency, int date, int* year, int* period) {
  DEMAND("cfmdatp");
  DateToPeriod(frequency, date, *year, *period);
}

// A day that the frequency does not hold gives status 18 and date 0: a Saturday at frequency 9,
// for example.
void cfmddat(int* status, int frequency, int* date, int year, int month, int day) {
  Log("cfmddat frequency=%d %04d-%02d-%02d", frequency, year, month, day);
  DEMAND("cfmddat");
  std::int64_t d = 0;
  *status = DateOfDay(frequency, DaysFromCivil(year, month, day), d);
  *date = static_cast<int>(d);
}

void cfmdatd(int* status, int frequency, int date, int* year, int* month, int* day) {
  DEMAND("cfmdatd");
  CivilFromDays(DayOfDate(frequency, date), *year, *month, *day);
}

// Builds a frequency number from both parts: base 9 with units 1 gives 9001. PeriodsPerYear and
// DayBased do not know that number, so its dates are the period numbers themselves.
void cfmpfrq(int* status, int* frequency, int base, int units, int, int) {
  Log("cfmpfrq base=%d units=%d", base, units);
  DEMAND("cfmpfrq");
  *frequency = base * 1000 + units;
}

}  // extern "C"
