// Setting keyword tables, the settings file, the start-up tables and the drawing-mode value list.
#include "runtime/settings/startup_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/settings/settings_file.h"
#include "runtime/settings/settings_table.h"
#include "runtime/value_list.h"

namespace quob::runtime {
namespace {

namespace fs = std::filesystem;

// Checks the keyword tables, the settings file, the start-up tables and the drawing-mode values
// against literal expectations. The settings are process-wide, so the tests that change them put
// the start values back before they end, directly or through the fixture. The file tests go
// through a real file in a temporary folder: they save or write it by hand, load it, and then look
// at both the variables and the text on disk.
TEST(SettingsTable, KeywordsStartValuesAndLengths) {
  ResetSettings();
  struct Case {
    const char* keyword;
    const char* stored;  // the format operation's text at start
    std::size_t max_length;
  };
  // Listed in table order, main table first, because the loop compares by position: a new setting
  // has to be added here at the same place as in its table. The last number is the array size less
  // one for texts and 0 for integers.
  const Case cases[] = {
      {"ACCESSIBLE", "1", 0},   {"BATCH", "", 12},       {"BUFFEROUT", "1", 0},     {"PLIV", "", 511},
      {"CITIBASE", "", 511},    {"COLORIZEIN", "0", 0},  {"COLORIZEOUT", "0", 0},   {"CRSP", "", 511},
      {"COMMENTWIDTH", "80", 0}, {"DISPLAYSIZE", "11", 0}, {"EDITFACE", "", 64},    {"EDITSIZE", "12", 0},
      {"FRED", "", 255},        {"HAVER", "", 511},      {"INDENT", "3", 0},        {"LEXER", "1", 0},
      {"LIGHTMODE", "0", 0},    {"LINENUMBERS", "1", 0}, {"LINENUMBERSOUT", "1", 0}, {"NEWWIND", "1", 0},
      {"NEWOUTPUT", "0", 0},    {"ONEGRAPH", "0", 0},    {"PATH", "", 511},         {"PROC", "", 255},
      {"QGFFORMAT", "214", 0},  {"SEARCH", "", 511},     {"SERIES", "0", 0},
      {"DATAFORMAT", "2", 0},   {"EXPORTFORMAT", "122", 0}, {"GRAPHFORMAT", "214", 0},
      {"FAMEDBLOCAL", "", 511}, {"FAMESERVER", "", 511}, {"FAMEDBSERVER", "", 511}, {"OECDDIRECTORY", "", 511},
      {"FREDSERVICE", "https://api.stlouisfed.org", 511}, {"OECDSERVICE", "https://sdmx.oecd.org", 511},
      {"MAKERSERVER", "", 511}, {"WEBCAFILE", "", 511}, {"PROJECTLIMIT", "1024", 0},
  };
  // Has to stop the test on a mismatch: with more rows than cases, cases[k++] would read past the
  // end of the array.
  ASSERT_EQ(SettingsTable().size() + SettingsTable2().size(), std::size(cases));
  std::size_t k = 0;
  for (auto table : {SettingsTable(), SettingsTable2()}) {
    for (const SettingRow& row : table) {
      const Case& c = cases[k++];
      EXPECT_STREQ(row.keyword, c.keyword);
      EXPECT_EQ(row.max_length, c.max_length) << c.keyword;
      char text[kSettingTextSize];
      row.format(text, sizeof text, row.variable);
      EXPECT_STREQ(text, c.stored) << c.keyword;
    }
  }
  ASSERT_EQ(SearchSettingTable().size(), 1u);
  // Compares addresses, not texts, to show that the list row and the main row share one variable.
  EXPECT_EQ(SearchSettingTable()[0].variable, FindSettingRow("SEARCH")->variable);
  ApplyProgramStartSettings();
  EXPECT_STREQ(Settings().edit_face, "Courier New");
  EXPECT_EQ(Settings().edit_size, 10);
  EXPECT_STREQ(Settings().batch, "out");
  ResetSettings();
}

TEST(SettingsTable, ParseOperations) {
  ResetSettings();
  const SettingRow* search = FindSettingRow("SEARCH");
  // A known text is put in first, so that the refused empty text can be seen to leave it alone.
  std::strcpy(Settings().search, "/data");
  EXPECT_FALSE(search->parse("", search->variable, search->max_length));
  EXPECT_STREQ(Settings().search, "/data");
  const SettingRow* size = FindSettingRow("EDITSIZE");
  EXPECT_FALSE(size->parse("large", size->variable, 0));
  EXPECT_EQ(Settings().edit_size, 12);
  EXPECT_TRUE(size->parse("14pt", size->variable, 0));
  EXPECT_EQ(Settings().edit_size, 14);
  // A text longer than the variable is cut to its capacity.
  const SettingRow* batch = FindSettingRow("BATCH");
  EXPECT_TRUE(batch->parse("a-very-long-extension", batch->variable, batch->max_length));
  EXPECT_STREQ(Settings().batch, "a-very-long-");
  EXPECT_EQ(FindSettingRow("NOSUCH"), nullptr);
  ResetSettings();
}

// Gives a test its own file path and fresh settings. The folder is only named and cleared here,
// not created: tests that write the file by hand create it first, and the list test, which does
// not, also shows that saving creates missing folders.
class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test name in the folder name keeps the tests of this fixture apart.
    folder_ = fs::temp_directory_path() / ("quob-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left behind.
    fs::remove_all(folder_);
    path_ = (folder_ / "Velmor" / "QUOB.conf").string();
    ResetSettings();
  }
  void TearDown() override {
    fs::remove_all(folder_);
    ResetSettings();
  }
  std::string Contents() const {
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path folder_;
  std::string path_;
};

TEST_F(SettingsFileTest, PathFollowsTheConfigFolder) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv is called, since changing the variable may invalidate the text getenv
  // returned.
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(SettingsFilePath(), "/tmp/cfg/Velmor/QUOB.conf");
  EXPECT_EQ(SettingsFilePath("QUOBDATA"), "/tmp/cfg/Velmor/QUOBDATA.conf");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsFilePath(), std::string(std::getenv("HOME")) + "/.config/Velmor/QUOB.conf");
  // When the variable did not exist before, leaving it unset is already the right state.
  if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

TEST_F(SettingsFileTest, SaveThenLoadRestoresEverySetting) {
  ApplyProgramStartSettings();
  Settings().indent = 7;
  std::strcpy(Settings().path, "/home/u/data files");
  std::strcpy(Settings().fred, "abc123");
  // A backslash and a line break inside a value have to survive a file that keeps one setting per
  // line, so they test the escaping in both directions.
  std::strcpy(Settings().oecd_directory, "line\\one\nline two");
  // 500 characters fit the 511 that haver can hold, so a shorter line limit on the way out or back
  // would show as a cut text.
  std::string long_path(500, 'p');
  std::strcpy(Settings().haver, long_path.c_str());
  // A file left readable by others is rewritten with mode 0600.
  fs::create_directories(fs::path(path_).parent_path());
  std::ofstream(path_) << "FRED=old\n";
  // Starts from mode 0744, so the check for 0600 further down fails if the old file's mode is
  // carried over.
  fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  ASSERT_TRUE(SaveSettingsToRegistry(path_));
  EXPECT_NE(Contents().find("INDENT=7\n"), std::string::npos);
  EXPECT_NE(Contents().find("EDITFACE=Courier New\n"), std::string::npos);
  // Only the settings file is left in the folder, readable by its owner alone.
  int files = 0;
  // Adds one for each regular file, so a temporary file left beside the settings file would make
  // the count 2.
  for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
  EXPECT_EQ(fs::status(path_).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // Puts the start values back, for example indent from 7 to 3, so that the checks below can only
  // be met by what the file holds.
  ResetSettings();
  ASSERT_TRUE(LoadSettingsFromRegistry(path_));
  EXPECT_EQ(Settings().indent, 7);
  EXPECT_EQ(Settings().edit_size, 10);
  EXPECT_STREQ(Settings().edit_face, "Courier New");
  EXPECT_STREQ(Settings().path, "/home/u/data files");
  EXPECT_STREQ(Settings().fred, "abc123");
  EXPECT_STREQ(Settings().oecd_directory, "line\\one\nline two");
  EXPECT_EQ(std::string(Settings().haver), long_path);
}

TEST_F(SettingsFileTest, OtherValuesSurviveAndBadValuesAreRejected) {
  fs::create_directories(fs::path(path_).parent_path());
  // Mixes a key without a row, a non-number, a line without an equals sign and an empty value, all
  // with CR LF line ends. The carriage return has to be dropped on loading: left in, the SEARCH
  // value would be one character long and would replace "/keep".
  std::ofstream(path_) << "MRU1=/tmp/a.qpf\r\nEDITSIZE=big\r\nINDENT=5\r\nnot a setting line\r\nSEARCH=\r\n";
  std::strcpy(Settings().search, "/keep");
  ASSERT_TRUE(LoadSettingsFromRegistry(path_));
  EXPECT_EQ(Settings().edit_size, 12);
  EXPECT_EQ(Settings().indent, 5);
  EXPECT_STREQ(Settings().search, "/keep");
  ASSERT_TRUE(SaveSettingsToRegistry(path_));
  // The key has no row in the tables, yet it has to come back out, now with a plain line feed.
  EXPECT_NE(Contents().find("MRU1=/tmp/a.qpf\n"), std::string::npos);
  // The refused text "big" is overwritten by the value in force, which is still the start value
  // 12.
  EXPECT_NE(Contents().find("EDITSIZE=12\n"), std::string::npos);
  // A missing file loads nothing and is not an error.
  fs::remove(path_);
  EXPECT_TRUE(LoadSettingsFromRegistry(path_));
}

TEST_F(SettingsFileTest, ListSettings) {
  const SettingRow& search = SearchSettingTable()[0];
  ASSERT_TRUE(SaveListSetting(search, {"/one", "/two", "/three"}, path_));
  const std::string text = Contents();
  // The three entries are numbered from 0, so the count line holds 3 while the highest entry is
  // 2_SEARCH.
  for (const char* line : {"SEARCH=/one\n", "0_SEARCH=/one\n", "1_SEARCH=/two\n", "2_SEARCH=/three\n", "n_SEARCH=3\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  std::vector<std::string> list;
  ASSERT_TRUE(LoadListSetting(search, list, path_));
  EXPECT_EQ(list, (std::vector<std::string>{"/one", "/two", "/three"}));
  // Without a count the bare keyword is entry 0; a damaged count reads what is there.
  std::ofstream(path_) << "SEARCH=/only\n";
  // Loading appends to the list, so it has to be emptied between the cases.
  list.clear();
  LoadListSetting(search, list, path_);
  EXPECT_EQ(list, (std::vector<std::string>{"/only"}));
  // The count promises 999999999 entries but only entry 0 exists: loading has to end with that one
  // entry and add no empty ones.
  std::ofstream(path_) << "n_SEARCH=999999999\n0_SEARCH=/a\n";
  list.clear();
  LoadListSetting(search, list, path_);
  EXPECT_EQ(list, (std::vector<std::string>{"/a"}));
}

TEST(StartupTables, GraphExportFormats) {
  ASSERT_EQ(GraphExportFormats().size(), 12u);
  struct Case {
    const char* word;
    int code;
  };
  // The last three cases show that case is ignored and that an unknown or empty word gives 0.
  const Case cases[] = {{"QGF", 201}, {"QGFZ", 214}, {"EPS", 203}, {"POR", 203}, {"LAN", 202}, {"PDF", 209},
                        {"LPDF", 210}, {"WMF", 206}, {"PNG", 211}, {"JPEG", 212}, {"JPG", 212}, {"GIF", 213},
                        {"jpg", 212}, {"TIFF", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(FindGraphExportFormat(c.word), c.code) << c.word;
}

TEST(StartupTables, ReplacementTables) {
  EXPECT_EQ(ReplaceByTable("a<b & \"c\"", XmlEscapes()), "a&lt;b &amp; &quot;c&quot;");
  EXPECT_EQ(ReplaceByTable("it's >", XmlEscapes()), "it&apos;s &gt;");
  EXPECT_EQ(ReplaceByTable("50%", LatexEscapes()), "50\\%");
  // With the percent sign tested just above, this text uses all 13 rows of the LaTeX table. The
  // backslashes and braces in the result also show that inserted text is not replaced again.
  EXPECT_EQ(ReplaceByTable("a_b\\c~{x}$#&^|<>", LatexEscapes()),
            "a\\_b\\textbackslash c\\textasciitilde \\{x\\}\\$\\#\\&\\textasciicircum \\textbar \\textless "
            "\\textgreater ");
  EXPECT_EQ(ReplaceByTable("a b c", UrlEscapes()), "a%20b%20c");
  EXPECT_EQ(ReplaceByTable("a\tb", TabToBlank()), "a b");
  EXPECT_EQ(ReplaceByTable("", XmlEscapes()), "");
}

TEST(StartupTables, NamesAndDefaultTexts) {
  const auto names = OptimizerMethodNames();
  ASSERT_EQ(names.size(), 7u);
  const char* expected[] = {"", "SIMPLEX", "GENETIC", "ANNEALING", "GA", "BFGS", "BHHH"};
  // The empty entry 0 puts SIMPLEX at index 1, so the order matters as much as the names.
  for (int k = 0; k < 7; ++k) EXPECT_STREQ(names[k], expected[k]);
  EXPECT_STREQ(GetDefaultTexts().graph_autosave_pattern, "*.QGF");
  EXPECT_STREQ(GetDefaultTexts().x11_output_file, "TELQA.out");
}

TEST(GeneralMode, NamesCodesAndLookUp) {
  const GENERALMODE mode;
  // A mode built without a code starts as kModeNoChange, while the default code is 0, the code of
  // "Patterns": the two are separate.
  EXPECT_EQ(mode.Code(), kModeNoChange);
  EXPECT_STREQ(mode.Name(), "No Change");
  EXPECT_EQ(mode.DefaultCode(), 0);
  struct Case {
    int code;
    const char* name;
  };
  // Codes outside the list, here 3, -1 and 1 << 30, read as "No Change" instead of failing.
  const Case names[] = {{0, "Patterns"}, {1, "Colors"}, {2, "No Change"}, {3, "No Change"}, {-1, "No Change"},
                        {1 << 30, "No Change"}};
  for (const Case& c : names) EXPECT_STREQ(mode.ValueName(c.code), c.name);
  // The value list does not depend on the current code, not even on 7, which is not in the list.
  for (int current : {0, 1, 2, 7}) {
    const GENERALMODE m(current);
    ASSERT_EQ(m.ValueCount(), 3);
    EXPECT_EQ(m.ValueCodes()[0], 0);
    EXPECT_EQ(m.ValueCodes()[1], 1);
    EXPECT_EQ(m.ValueCodes()[2], 2);
  }
  // Names have to match exactly, case included. A failed look-up gives 0, which is also the code
  // of "Patterns", so the result alone does not tell the two apart.
  const Case lookups[] = {{1, "Colors"}, {2, "No Change"}, {0, "Patterns"}, {0, "colors"}, {0, "COLORS"},
                          {0, "Color"},  {0, ""}};
  for (const Case& c : lookups) EXPECT_EQ(mode.CodeOfName(c.name), c.code) << c.name;
  EXPECT_EQ(mode.CodeOfName(nullptr), 0);
}

TEST(GeneralMode, WhatTheCodesMeanToGraphs) {
  EXPECT_FALSE(DrawsColourForm(kModeColors, kModeNoChange));
  EXPECT_FALSE(DrawsColourForm(kModeNoChange, kModeColors));
  EXPECT_FALSE(DrawsColourForm(kModePatterns, kModeColors));
  // Of the four pairs tried, this is the only one that draws the colour form: kModeColors on one
  // side is not enough.
  EXPECT_TRUE(DrawsColourForm(kModeColors, kModeColors));
  EXPECT_EQ(RecordedDrawingMode(0, kModeColors), 0);
  EXPECT_EQ(RecordedDrawingMode(1, kModePatterns), 0);
  // Code 2 gives way to the second argument and is recorded as 1, whereas code 0 above stays 0
  // against the same argument.
  EXPECT_EQ(RecordedDrawingMode(2, kModeColors), 1);
  EXPECT_EQ(ToggledDrawingMode(0), 1);
  EXPECT_EQ(ToggledDrawingMode(1), 0);
  // Code 2 toggles to 0, just as 1 does, so a second toggle from there gives 1.
  EXPECT_EQ(ToggledDrawingMode(2), 0);
}

}  // namespace
}  // namespace quob::runtime
