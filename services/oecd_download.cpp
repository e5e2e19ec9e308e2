// The download worker: the loop over mapping rows and areas, the choice of frequency and
// the native files it writes. It touches no window: alerts and progress go through the
// download hooks.
#include "services/oecd_download.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/native_file.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_device.h"
#include "runtime/units/web_address.h"
#include "services/mei_mapping.h"
#include "services/oecd_download_hooks.h"
#include "services/sdmx_dataflow.h"
#include "services/series_matching.h"

namespace quob::services {

namespace {

inline constexpr int kFormatNative = 101;
inline constexpr std::size_t kFirstRow = 2;
// Inclusive. Rows also stops earlier, at the end of the mapping or at the first row without a
// dataflow.
inline constexpr std::size_t kLastRow = 1154;
// Before this column, the code reads the name's stem from column 0, its suffix from 1, the
// dataflow from 3 and the agency from 4.
inline constexpr std::size_t kFirstDimensionColumn = 5;

// The position in this table also indexes countries and country_failed in DownloadRun. The code
// tests the group for "AGG" alone: those areas share one file, the others get a file of their own.
constexpr OECDArea kAreas[] = {
    {"ARG", "ARG"}, {"AUS", "AUS"}, {"AUT", "AUT"}, {"BEL", "BEL"}, {"BGR", "BGR"}, {"BRA", "BRA"},
    {"CAN", "CAN"}, {"CHE", "CHE"}, {"CHL", "CHL"}, {"CHN", "CHN"}, {"COL", "COL"}, {"CRI", "CRI"},
    {"CYP", "CYP"}, {"CZE", "CZE"}, {"DEU", "DEU"}, {"DNK", "DNK"}, {"ESP", "ESP"}, {"EST", "EST"},
    {"FIN", "FIN"}, {"FRA", "FRA"}, {"GBR", "GBR"}, {"GRC", "GRC"}, {"HUN", "HUN"}, {"IDN", "IDN"},
    {"IND", "IND"}, {"IRL", "IRL"}, {"ISL", "ISL"}, {"ISR", "ISR"}, {"ITA", "ITA"}, {"JPN", "JPN"},
    {"KOR", "KOR"}, {"LTU", "LTU"}, {"LUX", "LUX"}, {"LVA", "LVA"}, {"MEX", "MEX"}, {"MLT", "MLT"},
    {"NLD", "NLD"}, {"NOR", "NOR"}, {"NZL", "NZL"}, {"POL", "POL"}, {"PRT", "PRT"}, {"ROU", "ROU"},
    {"RUS", "RUS"}, {"SAU", "SAU"}, {"SVK", "SVK"}, {"SVN", "SVN"}, {"SWE", "SWE"}, {"TUR", "TUR"},
    {"USA", "USA"}, {"ZAF", "ZAF"}, {"A5M", "AGG"}, {"BRIICS", "AGG"}, {"EA19", "AGG"}, {"EU28", "AGG"},
    {"G4E", "AGG"}, {"G7B", "AGG"}, {"G-7", "AGG"}, {"NAFTA", "AGG"}, {"OECDE", "AGG"}, {"ONM", "AGG"},
    {"OECD", "AGG"}, {"SDR", "AGG"},
};

// Taken by StartOECDDownload before it makes the thread, and cleared by the worker at its end, or
// by StartOECDDownload when no thread could be made.
std::atomic<bool> g_running{false};

// One output file: its unit and the native-file writer on it.
struct NativeOutput {
  // The core is handed the addresses of the unit and the cursor, so an output must not be moved
  // once created. This is why the country files are held through pointers.
  runtime::UNIT unit{""};
  datafiles::QUOBCore core;
  datafiles::QUOBCursor cursor;

  // A thrown error and a plain refusal both end as false, so callers need no handler of their own.
  // The header is set up before the unit is attached.
  bool Create(const std::string& path) {
    bool opened = false;
    try {
      opened = unit.OpenDevice("OECD MEI", path.c_str(),
                               runtime::kModeWrite | runtime::kModeCreate | runtime::kModeBinary | runtime::kModeNoRetry,
                               kFormatNative);
    } catch (int) {
      opened = false;
    }
    if (!opened) return false;
    core.InitHeader(datafiles::kNativeVersion);
    core.AttachUnit(&unit, false);
    return true;
  }
  // Writes one series from start to finish: a new entry with a fresh cursor, then name, calendar
  // and comments, then the values, and last the directory record once the data is flushed.
  void Append(const std::string& name, const runtime::ECalendar& calendar, const OECDDownloadState& state,
              const ObservationArray& values) {
    core.AddSeries(0);
    cursor = datafiles::QUOBCursor{};
    core.SetCursor(&cursor);
    core.SetSeriesName(name.c_str());
    core.SetCalendar(calendar);
    // The two comments sit in fixed slots of one block. The second starts exactly one slot in,
    // whatever the first one's length, and a comment too long for its slot is cut there.
    char block[2 * datafiles::kNativeCommentSlot] = {};
    std::snprintf(block, datafiles::kNativeCommentSlot, "%s", state.comment1.c_str());
    std::snprintf(block + datafiles::kNativeCommentSlot, datafiles::kNativeCommentSlot, "%s", state.comment2.c_str());
    core.SetComments(2, block);
    // Both ends are included. Periods without an observation between them still hold the missing
    // value from Reset and are written as such, which keeps the later values on their dates.
    for (std::int64_t i = values.lowest; i <= values.highest; ++i) core.AppendValue(values.values[static_cast<std::size_t>(i)]);
    core.FlushData();
    core.WriteDirectoryRecord();
  }
  void Close() {
    try {
      // The core is flushed while its unit is still attached, then detached before the device
      // closes.
      core.Flush();
      core.AttachUnit(nullptr, false);
      unit.CloseDevice();
    } catch (int) {
      // Already reported; the other files are still closed.
    }
  }
};

std::string Lower(const char* text) {
  std::string lower = text;
  // The cast matters because tolower is undefined for negative values, which a plain char may
  // hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The run over the mapping rows; errors leave it with everything written so far kept.
struct DownloadRun {
  OECDDownloadState state;
  std::filesystem::path folder;
  NativeOutput all, groups;
  bool groups_open = false;
  std::vector<std::unique_ptr<NativeOutput>> countries = std::vector<std::unique_ptr<NativeOutput>>(std::size(kAreas));
  // Remembers a country file that could not be created, so that later rows don't try it again.
  std::vector<bool> country_failed = std::vector<bool>(std::size(kAreas), false);

  void RegisterDimensions() {
    DimensionDictionary& d = state.dictionary;
    d.Clear();
    // The order is fixed: IndexDataflowSeries takes dimension 0 for the area and dimension 1 for
    // the frequency.
    d.AddDimension("REF_AREA");
    const std::int32_t freq = d.AddDimension("FREQ");
    state.freq_monthly = d.AddValue(freq, "M");
    state.freq_quarterly = d.AddValue(freq, "Q");
    state.freq_annual = d.AddValue(freq, "A");
    if (state.mapping.size() > state.header_row) {
      const MappingRow& header = state.mapping[state.header_row];
      for (std::size_t c = kFirstDimensionColumn; c < header.size(); ++c)
        if (header[c] && !header[c]->empty()) d.AddDimension(*header[c]);
    }
    state.dimension_count = d.Size();
  }

  // Writes up to one series per area for a mapping row. The series index must already be built for
  // this row's dataflow, as Rows does when the dataflow changes.
  void ProcessRow(std::size_t row) {
    const OECDDownloadHooks& hooks = GetOECDDownloadHooks();
    for (std::size_t a = 0; a < std::size(kAreas); ++a) {
      // A cancel is raised here as error 1, between areas, so the series of the area before it has
      // been written in full.
      hooks.yield();
      state.monthly.Reset();
      state.quarterly.Reset();
      state.annual.Reset();
      bool any = false;
      // Continues after the last hit until no series matches. All hits are read into the same
      // three arrays, so where two have the same period the later one's value stays.
      for (std::int64_t s = FindMatchingSeries(state, 0, kAreas[a].code, row); s >= 0;
           s = FindMatchingSeries(state, s + 1, kAreas[a].code, row)) {
        ReadSeriesObservations(state, state.series[static_cast<std::size_t>(s)].element);
        any = true;
      }
      if (!any) continue;
      const ObservationArray* chosen = nullptr;
      int frequency = 0;
      // The highest frequency with enough span wins: at least 14 months, 10 quarters or 2 years
      // from first to last. Months 0 to 12 differ by 12 and are not enough. An array left empty
      // gives -1 - 99999, which fails each test.
      if (state.monthly.highest - state.monthly.lowest > 12) chosen = &state.monthly, frequency = 12;
      else if (state.quarterly.highest - state.quarterly.lowest > 8) chosen = &state.quarterly, frequency = 4;
      else if (state.annual.highest - state.annual.lowest > 0) chosen = &state.annual, frequency = 1;
      if (chosen == nullptr) continue;
      state.area_code = kAreas[a].code;
      BuildSeriesComments(state);  // from the filters of the last search

      const std::string* stem = state.Cell(row, 0);
      const std::string* suffix = state.Cell(row, 1);
      const std::string name = BuildSeriesName(kAreas[a].code, stem ? stem->c_str() : "", suffix ? suffix->c_str() : "");
      NativeOutput* destination = nullptr;
      if (std::strcmp(kAreas[a].group, "AGG") == 0) {
        if (!groups_open) continue;
        destination = &groups;
      } else if (!country_failed[a]) {
        // The file is made at the area's first usable series, so a country without data leaves
        // none. "AUS" gives "ausoecd.quo". If it can't be made, destination stays null and the
        // series still goes to the file of all countries.
        if (countries[a] == nullptr) {
          auto file = std::make_unique<NativeOutput>();
          if (file->Create((folder / (Lower(kAreas[a].code) + "oecd.quo")).string())) countries[a] = std::move(file);
          else country_failed[a] = true;
        }
        destination = countries[a].get();
      }
      runtime::ECalendar calendar;
      calendar.calendar_class = runtime::kPerYear;
      calendar.frequency = frequency;
      calendar.start_number = 0;
      // Index 0 is the first period of 1960. A monthly series starting at index 125 gets year 1960
      // + 10 and period 5 + 1, which is June 1970. Annual series always get period 1.
      calendar.start_year = static_cast<std::int16_t>(1960 + chosen->lowest / frequency);
      calendar.start_period = static_cast<std::int16_t>(chosen->lowest % frequency + 1);
      all.Append(name, calendar, state, *chosen);
      if (destination != nullptr) destination->Append(name, calendar, state, *chosen);
    }
  }

  void Rows() {
    std::string previous;
    bool downloaded = true;
    const OECDDownloadHooks& hooks = GetOECDDownloadHooks();
    hooks.progress_range(2, 1155);
    for (std::size_t row = kFirstRow; row <= kLastRow && row < state.mapping.size(); ++row) {
      hooks.progress_step(static_cast<double>(row));
      const std::string* dataflow = state.Cell(row, 3);
      // The first row without a dataflow ends the whole run, not just that row.
      if (dataflow == nullptr || dataflow->empty()) break;
      // Neighbouring rows with the same dataflow share one download. The name is stored before the
      // attempt, so after a reply that could not be used the following rows of that dataflow are
      // skipped without another request.
      if (*dataflow != previous) {
        previous = *dataflow;
        const std::string* agency = state.Cell(row, 4);
        downloaded = DownloadDataflow(state, agency != nullptr ? *agency : std::string(), *dataflow);
        if (downloaded) IndexDataflowSeries(state);
      }
      if (downloaded) ProcessRow(row);
    }
  }
};

}  // namespace

std::span<const OECDArea> OECDAreaTable() { return kAreas; }

std::atomic<bool>& OECDDownloadRunning() { return g_running; }

int OECDDownloadWorker() {
  const OECDDownloadHooks& hooks = GetOECDDownloadHooks();
  {
    // The run lives in this inner block so that its files are gone before the running flag is
    // cleared. Clearing it sooner would let a new download open the same files.
    auto run = std::make_unique<DownloadRun>();
    run->folder = runtime::Settings().oecd_directory;
    const std::string all_path = (run->folder / "allcountries.quo").string();
    bool started = false;
    try {
      // Both addresses are checked before a file is created, so a refused setting leaves the files
      // of an earlier download untouched.
      run->state.oecd_base = runtime::ServiceEndpoint(runtime::Settings().oecd_service, "OECDSERVICE");
      run->state.maker_base = runtime::ServiceEndpoint(runtime::Settings().maker_server, "MAKERSERVER");
      started = true;
    } catch (int) {
      // Refused before any request; the error has been reported.
    }
    if (started && !run->all.Create(all_path)) {
      hooks.alert(("Can't create " + all_path).c_str());
      started = false;
    }
    if (started) {
      // The run goes on without the groups file, unlike the file of all countries, whose failure
      // ends it.
      run->groups_open = run->groups.Create((run->folder / "aggoecd.quo").string());
      hooks.progress_begin("Downloading OECD MEI");
      try {
        // The mapping comes first, because RegisterDimensions reads the dimension names from its
        // header row and Rows walks the rest.
        LoadMEIMapping(run->state, run->state.maker_base + "/downloads/data/oecd/MEI_cube_mapping.xlsx");
        run->RegisterDimensions();
        run->Rows();
      } catch (int) {
        // Cancel (error 1), a failed data request (0) or any other error: what was written stays.
      }
      // Placed after the handler so that a cancelled or failed run also closes its progress box
      // and its files.
      hooks.progress_end();
      run->all.Close();
      if (run->groups_open) run->groups.Close();
      for (auto& file : run->countries)
        if (file != nullptr) file->Close();
    }
  }
  g_running.store(false);
  return 0;
}

runtime::EThread* StartOECDDownload() {
  bool expected = false;
  // Test and set are one atomic step, so of two simultaneous calls just one goes on to make a
  // thread.
  if (!g_running.compare_exchange_strong(expected, true)) {
    GetOECDDownloadHooks().alert("Cancelled Download Isn't Cleared Yet. Please Wait");
    return nullptr;
  }
  runtime::EThread* thread = runtime::EThreadManager::StartThread([] { OECDDownloadWorker(); });
  if (thread == nullptr) {
    // No worker will run to clear the flag, so it is cleared here; otherwise later starts would be
    // refused.
    g_running.store(false);
    return nullptr;
  }
  thread->Resume();
  return thread;
}

}  // namespace quob::services
