// Project files against Python's zipfile and json: files Python wrote (make_fixtures.py)
// read or refused, and files the program wrote read back by Python (check_project.py).
#include <gtest/gtest.h>
#include <json/reader.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/projects/quob_project.h"
#include "runtime/application_hooks.h"
#include "runtime/settings/settings_table.h"
#include "platform/testing/file_size_limit.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::projects {
namespace {

// Ends in a slash, so the fixture names and check_project.py are appended to it as they are.
const std::string kFixtures = std::string(QUOB_SOURCE_DIR) + "/app/projects/tests/fixtures/";

// Gives ReadFile's status, or 0 when the file cannot be opened. The tests expect 1, -1 or -2, so a
// missing fixture fails them instead of passing as a refusal.
int ReadPath(QUOBProject& project, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return 0;
  const int status = project.ReadFile(f);
  std::fclose(f);
  return status;
}

// What check_project.py prints about a file.
Json::Value PythonView(const std::string& path) {
  // The pipe is owned with pclose as its deleter, so the Python process is waited for on return.
  // The path stands between single quotes for the shell and so must not hold one itself.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(
      popen(("/usr/bin/python3 " + kFixtures + "check_project.py '" + path + "'").c_str(), "r"), pclose);
  std::string out;
  char buffer[4096];
  // The buffer is not zero-terminated, so just the n bytes of each read are appended; a read of 0
  // bytes ends the loop.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
  Json::Value view;
  // The JSON extraction throws on text that does not parse, so a script that printed nothing
  // usable fails the test here rather than giving an empty view.
  std::istringstream in(out);
  in >> view;
  return view;
}

// Static because the alert hook is a plain function pointer: the lambda put there cannot capture
// the fixture and needs a place it can reach without one.
std::vector<std::string>& Alerts() {
  static std::vector<std::string> alerts;
  return alerts;
}

class ProjectFile : public ::testing::Test {
 protected:
  // The hooks belong to the whole process, so the old one is kept for TearDown. The alert list
  // outlives each test and is emptied here, or one test would see the alerts of the test before
  // it.
  void SetUp() override {
    saved_ = runtime::GetApplicationHooks().alert_box;
    runtime::GetApplicationHooks().alert_box = [](const char* text) { Alerts().push_back(text); };
    Alerts().clear();
  }
  // Puts back what the tests change for the whole process: the hook, and the limit, which some
  // tests lower to a few megabytes. Without this a later test could refuse files for their size.
  void TearDown() override {
    runtime::GetApplicationHooks().alert_box = saved_;
    runtime::Settings().project_limit = 1024;
  }
  testing_support::TempFolder folder_;
  void (*saved_)(const char*) = nullptr;
};

TEST_F(ProjectFile, PythonFixturesReadOrAreRefusedWithTheirStatus) {
  // A status of 1 means read, -2 an archive refused for the reason in the fault column, and -1 a
  // file that is no archive, which leaves the fault at kNone. The fault is compared just for reads
  // that fail.
  const struct {
    const char* file;
    int status;
    ReadFault fault;
    int limit_mb;
  } cases[] = {
      {"kept_members.qprj", 1, ReadFault::kNone, 1024},
      {"case.qprj", -2, ReadFault::kEntry, 1024},
      {"dotdot.qprj", -2, ReadFault::kName, 1024},
      {"folder.qprj", -2, ReadFault::kName, 1024},
      {"not_json.qprj", -2, ReadFault::kDirectory, 1024},
      {"not_object.qprj", -2, ReadFault::kDirectory, 1024},
      {"missing_entry.qprj", -2, ReadFault::kEntry, 1024},
      {"name_not_text.qprj", -2, ReadFault::kName, 1024},
      {"not_zip.qprj", -1, ReadFault::kNone, 1024},
      {"lying_size.qprj", -2, ReadFault::kSize, 1024},  // claims 50 MB in 8 stored bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    runtime::Settings().project_limit = c.limit_mb;
    // A new project for each file, so neither items nor the fault of one read can show up in the
    // check of the next.
    QUOBProject project;
    const int status = ReadPath(project, kFixtures + c.file);
    EXPECT_EQ(status, c.status);
    if (status != 1) {
      EXPECT_EQ(project.ItemCount(), 0);  // a failed read keeps no items
      EXPECT_EQ(project.LastReadFault(), c.fault);
    }
  }
}

TEST_F(ProjectFile, EntriesBeyondTheLimitAreRefusedBeforeReading) {
  // Python writes a 2 MB entry of varied bytes; a limit of 1 MB refuses it, 3 MB reads it.
  const std::string path = folder_.File("big.qprj");
  // The fixed seed gives the same bytes on each run, and random bytes hardly deflate. The exit
  // status is asserted because a failed script would leave no archive, which ReadPath reports as
  // 0.
  ASSERT_EQ(std::system(("/usr/bin/python3 -c \"import zipfile,json,random;r=random.Random(5);"
                         "z=zipfile.ZipFile('" + path + "','w',zipfile.ZIP_DEFLATED);"
                         "z.writestr('QPFZDirectory',json.dumps({'content':[{'filetype':141,'filename':'b.bin'}]}));"
                         "z.writestr('b.bin',bytes(r.getrandbits(8) for _ in range(2<<20)));z.close()\"").c_str()),
            0);
  // The limit counts megabytes: 1 allows 1,048,576 bytes, while the entry holds 2 << 20 =
  // 2,097,152.
  runtime::Settings().project_limit = 1;
  QUOBProject small;
  EXPECT_EQ(ReadPath(small, path), -2);
  EXPECT_EQ(small.LastReadFault(), ReadFault::kSize);
  runtime::Settings().project_limit = 3;
  QUOBProject large;
  ASSERT_EQ(ReadPath(large, path), 1);
  EXPECT_EQ(large.GetItemContent(0).size(), 2u << 20);
}

TEST_F(ProjectFile, TheEntriesTogetherStayWithinTheLimit) {
  // Two entries of 2 MB: each one within a limit of 3 MB, both together beyond it.
  const std::string path = folder_.File("two.qprj");
  ASSERT_EQ(std::system(("/usr/bin/python3 -c \"import zipfile,json,random;r=random.Random(5);"
                         "z=zipfile.ZipFile('" + path + "','w',zipfile.ZIP_DEFLATED);"
                         "z.writestr('QPFZDirectory',json.dumps({'content':[{'filetype':141,'filename':'a.bin'},"
                         "{'filetype':141,'filename':'b.bin'}]}));"
                         "z.writestr('a.bin',bytes(r.getrandbits(8) for _ in range(2<<20)));"
                         "z.writestr('b.bin',bytes(r.getrandbits(8) for _ in range(2<<20)));z.close()\"").c_str()),
            0);
  // Either entry alone passes 2 against 3, so this refusal can come only from the sum, 2 + 2 = 4
  // MB.
  runtime::Settings().project_limit = 3;
  QUOBProject project;
  EXPECT_EQ(ReadPath(project, path), -2);
  EXPECT_EQ(project.LastReadFault(), ReadFault::kSize);
  EXPECT_EQ(project.ItemCount(), 0);  // a failed read keeps none of the items
  // The same archive with 4 MB against 5 is read, which shows that its size alone caused the
  // refusal.
  runtime::Settings().project_limit = 5;
  QUOBProject large;
  EXPECT_EQ(ReadPath(large, path), 1);
}

TEST_F(ProjectFile, UnknownMembersAndVersionSurviveAndEmptyTextsRemoveTheirMembers) {
  QUOBProject project;
  // Asserted, not just expected: the checks below index items that a failed read would not have
  // kept.
  ASSERT_EQ(ReadPath(project, kFixtures + "kept_members.qprj"), 1);
  ASSERT_EQ(project.ItemCount(), 2);
  EXPECT_STREQ(project.ItemName(1), "data.csv");
  EXPECT_STREQ(project.ItemPath(1), "/tmp/");
  EXPECT_STREQ(project.ItemComment(0), "the program");
  const std::string kept = folder_.File("kept.qprj");
  ASSERT_TRUE(project.WriteFile(kept.c_str()));
  // Not const, because the [] of a mutable Json::Value accepts missing members and gives null for
  // them.
  Json::Value view = PythonView(kept);
  EXPECT_TRUE(view["bad"].isNull());
  // The fraction must survive too: the version is carried over as it was read, not rounded or
  // replaced by one of the writer's.
  EXPECT_EQ(view["directory"]["version"].asDouble(), 12.5);
  EXPECT_EQ(view["directory"]["private"]["tool"].asString(), "other");
  EXPECT_EQ(view["directory"]["private"]["n"][1].asInt(), 2);
  // This body mixes a CR LF with a lone LF, and both come back unchanged, so neither reading nor
  // writing converts line ends.
  EXPECT_EQ(view["bodies"]["a.qpf"].asString(), "x = 1\r\ndisplay x\n");
  EXPECT_EQ(view["bodies"]["data.csv"].asString(), "a,b\n1,2\n");
  // Of the three members just "authors" begins with 'a', so it gets three blanks and the others an
  // empty text. Both must count as no text.
  for (const char* member : {"title", "authors", "helpURL"}) project.Header().SetText(member, member[0] == 'a' ? "   " : "");
  const std::string cleared = folder_.File("cleared.qprj");
  ASSERT_TRUE(project.WriteFile(cleared.c_str()));
  view = PythonView(cleared);
  // Tested with isMember since [] would give null both for an absent member and for one written as
  // null.
  for (const char* member : {"title", "authors", "helpURL"}) EXPECT_FALSE(view["directory"].isMember(member)) << member;
  EXPECT_TRUE(view["directory"].isMember("private"));
}

TEST_F(ProjectFile, WrittenFileListsTheDirectoryFirstInCompactJsonAndOneEntryPerItem) {
  QUOBProject project;
  project.Header().SetText("title", "Study");
  project.AddItem(kProgramKind, "run.qpf", "", ConvertItemContent(kProgramKind, "display 1\n"), 0, "");
  project.AddItem(kOutputKind, "run.out", "", ConvertItemContent(kOutputKind, "1\n"), 0, "");
  // Report content is held as a JSON value, not as text, so it goes into the second slot of
  // ItemContent; the writer has to turn it into text itself.
  Json::Value report(Json::objectValue);
  report["filetype"] = "QUOBQRFZ";
  report["report"] = Json::Value(Json::objectValue);
  project.AddItem(kReportKind, "table", "", ItemContent{nullptr, std::make_shared<Json::Value>(report), nullptr}, 0, "");
  project.AddItem(kGraphKind, "graph", "", ConvertItemContent(kGraphKind, R"({"filetype":"QUOBQGFZ","pages":[]})"), 0, "");
  project.AddItem(141, "empty.txt", "", ItemContent{}, 0, "no content");  // written as an empty entry
  const int dropped = project.AddItem(141, "gone.txt", "", ConvertItemContent(141, "x"), 1, "");
  // Deleting only sets a flag: the item stays in the project's list, and the writer has to pass
  // over it in both the directory and the entries.
  project.Item(dropped).flags = kItemDeleted;
  const std::string path = folder_.File("p.qprj");
  ASSERT_TRUE(project.WriteFile(path.c_str()));
  const Json::Value view = PythonView(path);
  const Json::Value& entries = view["entries"];
  // Six items were added and one is deleted: five entries plus the directory. Asserted because the
  // loop below indexes the six names by entry.
  ASSERT_EQ(entries.size(), 6u);
  const char* names[] = {"QPFZDirectory", "run.qpf", "run.out", "table", "graph", "empty.txt"};
  for (Json::ArrayIndex i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i]["name"].asString(), names[i]);
    EXPECT_EQ(entries[i]["method"].asInt(), 8);  // deflated
    // All entries carry one time stamp, the directory's, rather than the time each was written.
    EXPECT_EQ(entries[i]["date"], entries[0]["date"]);
    EXPECT_EQ(entries[i]["extra"].asInt(), 0);
  }
  EXPECT_EQ(view["comment"].asInt(), 0);
  const std::string text = view["directory_text"].asString();
  // These searches work because no title, name or comment used above contains a colon or comma
  // followed by a blank.
  EXPECT_EQ(text.find(": "), std::string::npos);  // compact: no blanks after separators, no line ends
  EXPECT_EQ(text.find(", "), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(view["directory"]["content"].size(), 5u);
  // The directory lists the items in entry order but not itself, so entry 5 of the archive is
  // content 4.
  EXPECT_EQ(view["directory"]["content"][4]["filename"].asString(), "empty.txt");
  EXPECT_EQ(view["bodies"]["table"].asString(), R"({"filetype":"QUOBQRFZ","report":{}})");
  EXPECT_EQ(view["bodies"]["empty.txt"].asString(), "");
  // And it reads back whole, the empty item included.
  QUOBProject again;
  ASSERT_EQ(ReadPath(again, path), 1);
  ASSERT_EQ(again.ItemCount(), 5);
  EXPECT_EQ(again.GetItemContent(0), "display 1\n");
  EXPECT_EQ(again.GetItemContent(4), "");
  EXPECT_EQ(again.Header().Text("title"), "Study");
}

TEST_F(ProjectFile, FailedWritesKeepTheOldFileAndNothingToSave) {
  QUOBProject project;
  // A project without items is refused before any file is created; the alert and the missing file
  // below show both.
  EXPECT_FALSE(project.WriteFile(folder_.File("none.qprj").c_str()));
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Nothing to Save"});
  EXPECT_FALSE(std::filesystem::exists(folder_.File("none.qprj")));
  project.AddItem(141, "a.txt", "", ConvertItemContent(141, "a"), 1, "");
  EXPECT_FALSE(project.WriteFile(folder_.File("no/such/folder.qprj").c_str()));
  EXPECT_FALSE(project.WriteFault().empty());
  // A full disk: the old file stays whole.
  const std::string path = folder_.File("old.qprj");
  ASSERT_TRUE(project.WriteFile(path.c_str()));
  // Taken after the good write, as the measure for both the limit and the check that the file is
  // unchanged.
  const auto old_size = std::filesystem::file_size(path);
  // A million equal bytes deflate well, but by no more than about 1032 to 1, so 1,048,576 bytes
  // still need over 1,000. That is beyond the 100 bytes of room given below, and the write must
  // fail.
  project.AddItem(141, "big.bin", "", ConvertItemContent(141, std::string(1 << 20, 'q')), 1 << 20, "");
  {
    testing_support::FileSizeLimit limit(old_size + 100);
    EXPECT_FALSE(project.WriteFile(path.c_str()));
  }
  EXPECT_EQ(std::filesystem::file_size(path), old_size);
  // An equal size alone would not prove the old content, so the file is read again: one item,
  // without big.bin.
  QUOBProject back;
  EXPECT_EQ(ReadPath(back, path), 1);
  EXPECT_EQ(back.ItemCount(), 1);
}

}  // namespace
}  // namespace quob::projects
