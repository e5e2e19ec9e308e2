// Report files: written and read back, checked from outside by Python's zipfile and json,
// the files that are refused, and what a failed save leaves.
#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/reports/report_file.h"
#include "app/reports/report_file_commands.h"
#include "app/reports/report_json_check.h"
#include "framework/recent_lists.h"
#include "graphics/json_source.h"
#include "language/spreadreport.h"
#include "platform/testing/file_size_limit.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::reports {
namespace {

using language::SPREADREPORT;

// Writes report tables to archive files, loads them back and compares the tables through their
// JSON text. Documents go out through SaveReportFile or, when built by hand, through
// QUOBReportFile, and return through LoadReportFile or LoadReportDocument. Foreign and mistyped
// content is fed in as well, to tell what is refused as a whole from what is merely dropped. Files
// live in a temporary folder of each test, while the alert hook and the message file are shared by
// the process and are reset by the test that sets them.
struct ReportDeleter {
  void operator()(SPREADREPORT* r) const { language::DeleteObject(r); }
};
using ReportPtr = std::unique_ptr<SPREADREPORT, ReportDeleter>;

ReportPtr NewReport() { return ReportPtr(SPREADREPORT::Create(runtime::kPermanentKind, false)); }

// A table with a title, headers, spans, affixes and pictures.
ReportPtr Estimates() {
  ReportPtr r = NewReport();
  r->SetTitle("Linear Regression - Estimation by Least Squares");
  r->SetColumnHeader(0, 10, 'm', "Variable", language::kFlagLeft | language::kFlagBox1);
  r->SetColumnHeader(1, 9, '0', "Coeff", language::kFlagRight);
  r->PutText(0, 0, language::kFlagLeft, "Constant");
  r->PutReal(0, 1, language::kFlagDecimal | language::kFlagStar2, -0.123456789);
  r->SetCellPicture(0, 1, "%9.4lf");
  r->PutInteger(1, 1, language::kFlagRight, 42);
  r->SetAffixes(0, 0, 1, 1, "$", "%");
  r->PutText(2, 0, language::kFlagSpan, "note across");
  r->FitColumnWidth(language::kReportAllColumns);
  return r;
}

// Two tables count as equal when these texts match, so one string comparison covers everything
// that ToJson writes.
std::string FormOf(const SPREADREPORT& r) {
  Json::Value form;
  r.ToJson(form);
  return form.toStyledString();
}

// Runs the script in the given mode and returns its output. A non-zero exit status fails the test
// and names the command, but the output is still returned.
std::string Python(const std::string& mode, const std::string& path) {
  const std::string command =
      "/usr/bin/python3 " QUOB_SOURCE_DIR "/app/reports/tests/report_zip.py " + mode + " '" + path + "'";
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    EXPECT_EQ(pclose(p), 0) << command;
  }
  return out;
}

TEST(ReportFile, WrittenFileReadsBackIntoTheSameTable) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("ReportFile_ReadsBack.qrfz");
  ReportPtr r = Estimates();
  ASSERT_TRUE(SaveReportFile(path.c_str(), *r));
  EXPECT_EQ(Python("check", path),
            "Json\n8\nQUOBQRFZ\n11.0\nLinear Regression - Estimation by Least Squares\n");
  // Read into a table that held other pictures and styles: none of them stays.
  ReportPtr back = NewReport();
  back->SetColumnHeader(3, 5, 'x', "old", 0);
  back->AddFormat("%5.1lf");
  back->PutReal(4, 4, 0, 1.5);
  ASSERT_EQ(LoadReportFile(path.c_str(), *back), 1);
  EXPECT_EQ(FormOf(*back), FormOf(*r));
  EXPECT_STREQ(back->Title(), r->Title());
  language::CellDisplay shown;
  back->CellText(0, 1, shown);
  // The picture %9.4lf gives two blanks and -0.1235, the star flag adds the two stars, and the
  // affixes enclose it all in $ and %.
  EXPECT_STREQ(shown.text, "$  -0.1235**%");
}

TEST(ReportFile, RefusedFilesLeaveTheTable) {
  testing_support::TempFolder folder;
  folder.Write("text.qrfz", "not a zip at all");
  Python("lower", folder.File("lower.qrfz"));
  ReportPtr r = Estimates();
  {
    Json::Value items(Json::arrayValue);
    graphics::JSONSource source(items);
    ASSERT_EQ(source.Save(folder.File("graph.qgfz").c_str()), 1);
  }
  Json::Value no_type(Json::objectValue);
  no_type["report"] = Json::Value(Json::objectValue);
  no_type["filetype"] = 11;  // not a text
  // Written through the file class directly, because SaveReportFile takes a table and leaves no
  // way to set a wrong filetype.
  ASSERT_TRUE(QUOBReportFile().Write(folder.File("untyped.qrfz").c_str(), no_type));
  // The status tells the cases apart: 0 for a file that is not there, -1 for one that is no
  // archive, and -2 for an archive without a report document, such as a graph or a filetype that
  // is a number. Success is 1.
  const std::pair<const char*, int> cases[] = {
      {"missing.qrfz", 0}, {"text.qrfz", -1}, {"lower.qrfz", -2}, {"graph.qgfz", -2}, {"untyped.qrfz", -2}};
  const std::string before = FormOf(*r);
  for (const auto& [name, status] : cases) {
    EXPECT_EQ(LoadReportFile(folder.File(name).c_str(), *r), status) << name;
    EXPECT_EQ(FormOf(*r), before) << name;
  }
}

TEST(ReportFile, VersionIsNotExaminedAndAMissingReportIsAnEmptyTable) {
  testing_support::TempFolder folder;
  ReportPtr source = Estimates();
  const Json::Value versions[] = {Json::Value(), Json::Value(3), Json::Value("eleven")};
  for (const Json::Value& version : versions) {
    Json::Value document = ReportFileDocument(*source);
    // A null in the list stands for a document without the member, not for one that stores a null.
    if (version.isNull()) document.removeMember("version");
    else document["version"] = version;
    const std::string path = folder.File("version.qrfz");
    ASSERT_TRUE(QUOBReportFile().Write(path.c_str(), document));
    ReportPtr r = NewReport();
    EXPECT_EQ(LoadReportFile(path.c_str(), *r), 1);
    EXPECT_EQ(FormOf(*r), FormOf(*source));
  }
  Json::Value bare(Json::objectValue);
  bare["filetype"] = "QUOBQRFZ";
  ReportPtr r = Estimates();
  // The filetype alone is enough for a load to succeed. The table starts with the contents of
  // Estimates, so no rows and an empty title show that the old contents do not stay.
  EXPECT_TRUE(LoadReportDocument(bare, *r));
  EXPECT_EQ(r->RowCount(), 0);
  EXPECT_STREQ(r->Title(), "");
}

TEST(ReportFile, MembersOfTheWrongTypeDropTheirItem) {
  Json::Value form;
  Estimates()->ToJson(form);
  Json::Value& cells = form["contents"];
  const Json::Value good = cells[0];
  // Each broken cell is the good one with a single member changed, so that member alone accounts
  // for its being dropped.
  auto with = [&](const char* key, const Json::Value& value) {
    Json::Value c = good;
    c[key] = value;
    return c;
  };
  Json::Value bad_modifiers = good;
  bad_modifiers["modifiers"]["justify"] = 3;
  cells.append(with("str", 5));
  cells.append(with("row", "0"));
  cells.append(with("row", 1e12));  // beyond any table a file may open
  cells.append(with("modifiers", "left"));
  cells.append(bad_modifiers);
  cells.append(with("prefix", Json::Value(Json::arrayValue)));
  cells.append(Json::Value("a cell"));
  Json::Value header = form["headers"][0];
  header["title"] = Json::Value(Json::objectValue);
  form["headers"].append(header);
  form["headers"].append(Json::Value(7));
  form["formats"].append(12);
  form["title"] = 3;
  form["rows"] = 1e300;
  const Json::Value checked = CheckedReportJson(form);
  // Seven broken cells were appended and all seven go, which leaves just the cells the table wrote
  // itself.
  EXPECT_EQ(checked["contents"].size(), cells.size() - 7);
  EXPECT_EQ(checked["headers"].size(), form["headers"].size() - 2);
  EXPECT_EQ(checked["formats"].size(), 1u);
  EXPECT_EQ(checked["title"].asString(), "");
  // A row count that is too large is cut to the limit instead of being dropped; 1e300 would not
  // fit a 64-bit integer.
  EXPECT_EQ(checked["rows"].asInt64(), kReportFileRowLimit);
  // The table reads the checked form without an error; the kept items are placed.
  ReportPtr r = NewReport();
  Json::Value document(Json::objectValue);
  document["filetype"] = "QUOBQRFZ";
  // This is the form before checking, so the load has to apply the check itself.
  document["report"] = form;
  ASSERT_TRUE(LoadReportDocument(document, *r));
  EXPECT_EQ(r->UsedColumns(), 2);
  language::CellRecord cell;
  EXPECT_TRUE(r->GetCell(0, 0, cell));
  // A report that is no object at all gives a form with empty contents, not an error.
  for (const Json::Value& odd : {Json::Value(4), Json::Value("x"), Json::Value(Json::arrayValue)})
    EXPECT_EQ(CheckedReportJson(odd)["contents"].size(), 0u);
}

TEST(ReportFile, AFailedSaveLeavesTheOldFileWhole) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("ReportFile_FailedSave.qrfz");
  ReportPtr r = Estimates();
  ASSERT_TRUE(SaveReportFile(path.c_str(), *r));
  const std::string old = folder.Read("ReportFile_FailedSave.qrfz");
  // A table far larger than the file-size limit: the write fails part way.
  ReportPtr big = NewReport();
  char text[64];
  for (int i = 0; i < 4000; ++i) {
    // Every row differs in its number and its hexadecimal product; row 2 ends in 3dde. Identical
    // rows would compress to far less.
    std::snprintf(text, sizeof text, "row %d of a long table %x", i, i * 7919);
    big->PutText(i, 0, 0, text);
  }
  {
    // The limit of 4096 bytes ends with this block, since the same table has to be saved
    // successfully further down.
    testing_support::FileSizeLimit limit(4096);
    EXPECT_FALSE(SaveReportFile(path.c_str(), *big));
  }
  EXPECT_EQ(folder.Read("ReportFile_FailedSave.qrfz"), old);
  int files = 0;  // the new file that failed is gone
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
  EXPECT_FALSE(SaveReportFile("/dev/full", *r));  // a device is never replaced: refused before writing
  EXPECT_FALSE(SaveReportFile(folder.File("no/such/folder.qrfz").c_str(), *r));
  // A second save replaces the whole archive.
  ASSERT_TRUE(SaveReportFile(path.c_str(), *big));
  ASSERT_TRUE(SaveReportFile(path.c_str(), *r));
  EXPECT_EQ(Python("check", path).substr(0, 5), "Json\n");
}

// Menu Save and the opening of a report file, with the recent-files list: a save that fails
// is an alert naming the file and leaves the list as it was.
TEST(ReportFile, SaveAndOpenCommandsKeepTheRecentFiles) {
  ASSERT_TRUE(runtime::OpenMessageFileAt(QUOB_SOURCE_DIR "/messages/quoberrs.msg"));
  testing_support::TempFolder folder;
  // A list of the test's own, so the counts below start from 0.
  framework::EMRUManager recent;
  static std::string alert;
  alert.clear();
  runtime::GetApplicationHooks().alert_box = [](const char* text) { alert = text; };
  ReportPtr r = Estimates();
  const std::string bad = folder.File("no/such/folder/r.qrfz");
  EXPECT_FALSE(SaveReportWindow(bad.c_str(), *r, recent));
  EXPECT_EQ(alert, "The report file " + bad + " could not be written; the file there is unchanged");
  EXPECT_EQ(recent.FileCount(), 0u);
  const std::string good = folder.File("ReportFile_Commands.qrfz");
  ASSERT_TRUE(SaveReportWindow(good.c_str(), *r, recent));
  framework::RecentFile entry;
  ASSERT_TRUE(recent.GetFile(0, entry));
  EXPECT_EQ(entry, (framework::RecentFile{good, kReportFileCode}));
  ReportPtr opened = NewReport();
  EXPECT_FALSE(OpenReportWindowFile(bad.c_str(), *opened, recent));
  // The failed open neither adds its path nor removes the entry of the good file.
  EXPECT_EQ(recent.FileCount(), 1u);
  EXPECT_TRUE(OpenReportWindowFile(good.c_str(), *opened, recent));
  EXPECT_STREQ(opened->Title(), r->Title());
  runtime::GetApplicationHooks().alert_box = nullptr;
  runtime::CloseMessageFile();
}

}  // namespace
}  // namespace quob::reports
