// The FAME and Haver browsers over the services' stand-in libraries: every readable series
// listed with its calendar, count and description, values read by name when asked for (the
// databases' missing codes as missing values), the server password from the password store,
// and the alerts that leave no window (missing library, no database).
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "datawindows/dlx_series_browser.h"
#include "datawindows/fame_series_browser.h"
#include "datawindows/series_drag_records.h"
#include "datawindows/series_window_shower.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "platform/shared_library.h"
#include "runtime/calendar/day_number.h"
#include "runtime/missing_value.h"
#include "runtime/settings/settings_table.h"
#include "services/dialogs/fame_connection.h"
#include "services/dialogs/fame_doc_dialog.h"
#include "services/dialogs/fame_password_dialog.h"

namespace quob::datawindows {
namespace {

using framework::dialogs::EDialog;
using framework::dialogs::MemoryDialogHost;
using framework::dialogs::PressItem;
using framework::dialogs::testing::Alerts;
using framework::dialogs::testing::DialogFixture;

// The Haver stand-in is loaded by its full name first, so the reader's load by name finds it.
const bool haver_loaded = platform::OpenSharedLibrary(QUOB_FAKE_HAVER "/libdlxapi.so", nullptr) != nullptr;

struct Shown {
  std::unique_ptr<EDataDocument> window;
  std::string title;
};
std::vector<Shown>& ShownWindows() {
  static std::vector<Shown> shown;
  return shown;
}

std::string TestFile(const char* name) {
  return ::testing::TempDir() + name + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Bits(double x) {
  char hex[20];
  std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
  return hex;
}

class RecordingStore : public services::dialogs::FamePasswordStore {
 public:
  std::optional<std::string> Load() override { return password; }
  void Save(const std::string& text) override { password = text; }
  std::optional<std::string> password;
};

class DatabaseBrowsersTest : public ::testing::Test {
 protected:
  DatabaseBrowsersTest() : log_(TestFile("chli.log")), database_(TestFile("fame.db")) {
    runtime::ResetSettings();
    services::dialogs::RegisterFameDocDescription();
    services::dialogs::RegisterFamePasswordDescription();
    services::dialogs::SetFamePasswordStore(&store_);
    ShownWindows().clear();
    SetSeriesWindowShower([](std::unique_ptr<EDataDocument> window, const std::string& title) {
      ShownWindows().push_back({std::move(window), title});
    });
    std::remove(log_.c_str());
    setenv("FAKE_CHLI_LOG", log_.c_str(), 1);
    setenv("FAME", QUOB_FAKE_FAME, 1);
    // GDP monthly from 1999:3 with FAME's "not available" code in the middle; a series
    // without values (no dates of its own), a boolean annual series, a name longer than a
    // list's names, and an object that is not a series.
    std::ofstream(database_) << "FAKECHLI 1\n"
                             << "OBJ GDP 1 5 129 1 4 " << 1999 * 12 + 2 << "\nDES Gross domestic product\n"
                             << "VAL " << Bits(1.5) << ' ' << Bits(1.7014134571974606e38) << ' ' << Bits(3.25) << '\n'
                             << "OBJ EMPTY 1 5 129 1 4 0\nVAL\n"
                             << "OBJ FLAGS 1 3 203 1 4 2001\nVAL 1 fd 0\n"
                             << "OBJ EXPORTS_OF_GOODS_AND_SERVICES 1 5 162 1 4 " << 2000 * 4 << "\nVAL "
                             << Bits(7) << '\n'
                             << "OBJ NOTES 2 5 129 1 4 0\nVAL\n";
  }
  ~DatabaseBrowsersTest() override {
    SetSeriesWindowShower(nullptr);
    ShownWindows().clear();
    services::dialogs::SetFamePasswordStore(nullptr);
    runtime::ResetSettings();
  }
  std::string Log() const { return ReadText(log_); }
  // The dialog's script: server mode with the database and the connection text, then OK.
  void AnswerServer(const std::string& connection) {
    dialogs_.runner.scripts.push_back([this, connection](EDialog& dialog, MemoryDialogHost& host) {
      PressItem(dialog, 4);
      shown_connection_ = host.ItemText(9);
      host.SetItemText(7, database_);
      if (!connection.empty()) host.SetItemText(9, connection);
      PressItem(dialog, 1);
    });
  }

  std::string log_, database_, shown_connection_;
  DialogFixture dialogs_;
  RecordingStore store_;
};

TEST_F(DatabaseBrowsersTest, FAMEListsEveryReadableSeriesAndReadsValuesByName) {
  std::snprintf(runtime::Settings().fame_db_local, 512, "%s", database_.c_str());
  dialogs_.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost&) { PressItem(dialog, 1); });
  RunFAMEBrowser();
  ASSERT_EQ(ShownWindows().size(), 1u);
  EXPECT_EQ(ShownWindows()[0].title, "FAME - Main Categories");
  EDataDocument& list = *ShownWindows()[0].window;
  EXPECT_TRUE(list.IsReadOnly());
  ASSERT_EQ(list.ItemCount(), 3);  // EMPTY has no dates, NOTES is no series
  const struct {
    const char* name;
    std::int16_t calendar_class;
    std::int32_t frequency;
    int year, period;
    std::int64_t count;
    const char* comment;
  } rows[] = {{"GDP", runtime::kPerYear, 12, 1999, 3, 3, "Gross domestic product"},
              {"FLAGS", runtime::kPerYear, 1, 2001, 1, 3, ""},
              {"EXPORTS_OF_GOODS", runtime::kPerYear, 4, 2000, 1, 1, ""}};
  for (std::int64_t key = 1; key <= 3; ++key) {
    const auto& row = rows[key - 1];
    const SeriesListItem& item = list.Item(key);
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(item.name, row.name);
    EXPECT_EQ(item.calendar.calendar_class, row.calendar_class);
    EXPECT_EQ(item.calendar.frequency, row.frequency);
    EXPECT_EQ(runtime::FullYear(item.calendar.start_year), row.year);
    EXPECT_EQ(item.calendar.start_period, row.period);
    EXPECT_EQ(item.count, row.count);
    EXPECT_STREQ(item.FirstComment(), row.comment);
  }
  // Values only when asked for, by the database's full name: a drag of the first line
  // into another list carries them.
  EXPECT_EQ(Log().find("cfmrrng"), std::string::npos);
  list.SelectOnly(0);
  std::vector<DraggedSeries> dragged;
  ASSERT_TRUE(DecodeSeries(EncodeSelectedSeries(list), dragged));
  ASSERT_EQ(dragged.size(), 1u);
  EXPECT_STREQ(dragged[0].item.name, "GDP");
  ASSERT_EQ(dragged[0].values.size(), 3u);
  EXPECT_EQ(dragged[0].values[0], 1.5);
  EXPECT_FALSE(runtime::IsValidValue(dragged[0].values[1]));
  EXPECT_NE(Log().find("cfmrrng GDP"), std::string::npos);
  const double* gdp = list.LoadValues(1);
  EXPECT_EQ(gdp[0], 1.5);
  EXPECT_FALSE(runtime::IsValidValue(gdp[1]));
  EXPECT_EQ(gdp[2], 3.25);
  const double* flags = list.LoadValues(2);
  EXPECT_EQ(flags[0], 1.0);
  EXPECT_FALSE(runtime::IsValidValue(flags[1]));  // boolean 253
  EXPECT_EQ(flags[2], 0.0);
  EXPECT_EQ(list.LoadValues(3)[0], 7.0);
  const std::string log = Log();
  EXPECT_NE(log.find("cfmopdb \"" + database_ + "\" mode=1"), std::string::npos) << log;
  EXPECT_NE(log.find("cfmrrng GDP"), std::string::npos) << log;
  EXPECT_NE(log.find("cfmrrng EXPORTS_OF_GOODS_AND_SERVICES"), std::string::npos) << log;
  // Closing the window closes the database.
  ShownWindows().clear();
  EXPECT_NE(Log().find("cfmcldb"), std::string::npos);
}

TEST_F(DatabaseBrowsersTest, TheServerPasswordComesFromTheStoreAndNeverFromTheSettings) {
  AnswerServer("fame|host.example|ann|s3cret");
  RunFAMEBrowser();
  ASSERT_EQ(ShownWindows().size(), 1u);
  EXPECT_EQ(ShownWindows()[0].window->ItemCount(), 3);
  EXPECT_EQ(store_.password, std::optional<std::string>("s3cret"));
  EXPECT_EQ(std::string(runtime::Settings().fame_server), "fame|host.example|ann|");
  EXPECT_EQ(std::string(runtime::Settings().fame_db_local), "");  // server mode leaves it
  // Shown again masked; left so, the stored password connects.
  AnswerServer("");
  RunFAMEBrowser();
  EXPECT_EQ(shown_connection_, "fame|host.example|ann|********");
  ASSERT_EQ(ShownWindows().size(), 2u);
  const std::string log = Log();
  const std::string connect = "cfmopcn service=fame host=host.example user=ann password_length=6";
  const std::size_t first = log.find(connect);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_NE(log.find(connect, first + 1), std::string::npos) << log;
  EXPECT_NE(log.find("cfmopdc " + database_ + " mode=1 connection=7"), std::string::npos) << log;
  EXPECT_EQ(log.find("s3cret"), std::string::npos);
  for (const std::string& alert : Alerts()) EXPECT_EQ(alert.find("s3cret"), std::string::npos) << alert;
  // A connection text of fewer parts passes empty ones.
  AnswerServer("fame|host.example");
  RunFAMEBrowser();
  EXPECT_NE(Log().find("cfmopcn service=fame host=host.example user= password_length=0"), std::string::npos);
}

// Without a stored password the user is asked for it at connection; the answer is kept in
// the store (memory where no service answers), and Cancel opens nothing.
TEST_F(DatabaseBrowsersTest, AMissingPasswordIsAskedForAtConnection) {
  AnswerServer("fame|host.example|ann");
  dialogs_.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    EXPECT_EQ(host.ItemText(3), "Password for ann on host.example");
    host.SetItemText(4, "pw2");
    PressItem(dialog, 1);
  });
  RunFAMEBrowser();
  EXPECT_EQ(dialogs_.runner.titles, (std::vector<std::string>{"Fame Browser Source", "FAME Server Password"}));
  ASSERT_EQ(ShownWindows().size(), 1u);
  EXPECT_EQ(store_.password, std::optional<std::string>("pw2"));
  EXPECT_NE(Log().find("cfmopcn service=fame host=host.example user=ann password_length=3"), std::string::npos);
  EXPECT_EQ(std::string(runtime::Settings().fame_server), "fame|host.example|ann|");

  store_.password.reset();
  AnswerServer("");
  dialogs_.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost&) { PressItem(dialog, 2); });
  RunFAMEBrowser();
  EXPECT_EQ(ShownWindows().size(), 1u);
  EXPECT_EQ(Log().find("cfmopcn", Log().find("cfmopcn") + 1), std::string::npos);  // no second connection
}

TEST_F(DatabaseBrowsersTest, FAMEFailuresAreTheirAlertsAndNoWindow) {
  const struct {
    const char* what;
    std::string folder;
    std::string database;
    const char* text;
  } cases[] = {
      {"no library in the folder", ::testing::TempDir(), database_, "FAME Not Installed"},
      {"a file that is not a database", QUOB_FAKE_FAME, log_, "Status: 22"},
  };
  std::ofstream(log_) << "not a database\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("FAME", c.folder.c_str(), 1);
    std::snprintf(runtime::Settings().fame_db_local, 512, "%s", c.database.c_str());
    Alerts().clear();
    dialogs_.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost&) { PressItem(dialog, 1); });
    RunFAMEBrowser();
    EXPECT_TRUE(ShownWindows().empty());
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_NE(Alerts()[0].find(c.text), std::string::npos) << Alerts()[0];
  }
  // Cancel opens nothing and asks nothing of the library.
  dialogs_.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost&) { PressItem(dialog, 2); });
  Alerts().clear();
  RunFAMEBrowser();
  EXPECT_TRUE(ShownWindows().empty());
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(DatabaseBrowsersTest, HaverListsTheSeriesWithDatesOfTheirOwn) {
  ASSERT_TRUE(haver_loaded);
  const std::string csv = TestFile("haver.csv");
  setenv("FAKE_DLX_LOG", TestFile("dlx.log").c_str(), 1);
  std::ofstream(csv) << "GDP,30,1124,Gross product,1,1e9,3\n"
                     << "ODD,99,0,Frequency without a calendar,1\n"
                     << "NODESC,40,11201,!,5\n"
                     << "CPI,40,11203,Prices,2,3\n";
  std::snprintf(runtime::Settings().haver, sizeof runtime::Settings().haver, "%s", csv.c_str());
  Alerts().clear();
  RunDLXBrowser();
  ASSERT_EQ(ShownWindows().size(), 1u);
  EXPECT_EQ(ShownWindows()[0].title, "DLX - Main Categories");
  // The series left out are named in one alert with the first warning, not one alert each.
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0], "1 series was skipped: ODD\nSeries ODD is skipped: its frequency 99 has no calendar here");
  EDataDocument& list = *ShownWindows()[0].window;
  EXPECT_TRUE(list.IsReadOnly());
  ASSERT_EQ(list.ItemCount(), 2);
  EXPECT_STREQ(list.Item(1).name, "GDP");
  EXPECT_EQ(list.Item(1).calendar.frequency, 4);
  EXPECT_EQ(runtime::FullYear(list.Item(1).calendar.start_year), 2012);
  EXPECT_EQ(list.Item(1).calendar.start_period, 4);
  EXPECT_EQ(list.Item(1).count, 3);
  EXPECT_STREQ(list.Item(1).FirstComment(), "Gross product");
  // The line shows the name, the count, the frequency, the dates and the description.
  const std::string line = list.LineText(0);
  EXPECT_EQ(line.rfind("GDP\t3\t", 0), 0u) << line;
  EXPECT_NE(line.find("2012"), std::string::npos) << line;
  EXPECT_TRUE(line.ends_with("\tGross product")) << line;
  EXPECT_STREQ(list.Item(2).name, "CPI");
  EXPECT_EQ(list.Item(2).calendar.frequency, 12);
  EXPECT_EQ(list.Item(2).calendar.start_period, 3);
  const double* gdp = list.LoadValues(1);
  EXPECT_EQ(gdp[0], 1.0);
  EXPECT_FALSE(runtime::IsValidValue(gdp[1]));
  EXPECT_EQ(gdp[2], 3.0);
  EXPECT_EQ(list.LoadValues(2)[1], 3.0);

  // No database named, then one that does not open: the alerts, no window.
  ShownWindows().clear();
  const struct {
    std::string setting, alert;
  } failures[] = {{"", "No Haver Database to Open\nUse OPEN HAVER <<root for database>>"},
                  {"/nonexistent/haver.csv", "Can't open Haver data base /nonexistent/haver.csv"}};
  for (const auto& f : failures) {
    std::snprintf(runtime::Settings().haver, sizeof runtime::Settings().haver, "%s", f.setting.c_str());
    Alerts().clear();
    RunDLXBrowser();
    EXPECT_TRUE(ShownWindows().empty());
    EXPECT_EQ(Alerts(), std::vector<std::string>{f.alert});
  }
}

}  // namespace
}  // namespace quob::datawindows
