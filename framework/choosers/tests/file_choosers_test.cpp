// File types by extension, the filters offered, ChooseDataFile and its buffer, the
// extension check, read-only files, folders; the tree lister and the wildcard finder
// against Python's os.walk and fnmatch (fixtures/make_tree_cases.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "framework/choosers/chooser_filters.h"
#include "framework/choosers/file_list.h"
#include "framework/choosers/tests/chooser_test_support.h"

namespace quob::framework::choosers {
namespace {

using testing::Alerts;
using testing::ChooserFixture;
using testing::OpenedFiles;
namespace fs = std::filesystem;

// A fresh folder named after the running test.
fs::path TestFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path folder = fs::temp_directory_path() / (std::string("quob_") + info->test_suite_name() + "_" + info->name());
  // Starting empty matters for the tree test, which expects exactly the files it creates.
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

TEST(FileTypes, FromExtension) {
  ChooserFixture fixture;
  // The dots in "/data.d/file" and "dir\\sub.v\\name" belong to folders and do not count. "X.XML"
  // shows that case is ignored and that 131 wins over 132; "C:file.rtf" has a drive but no
  // separator, and still gives 150.
  const struct {
    const char* name;
    int code;
  } cases[] = {
      {"/data.d/file", 1}, {"C:/x/X.XML", 131}, {"g.eps", 202}, {"noext", 1},
      {"a.unknown", 1},    {"dir\\sub.v\\name", 1}, {"b.Csv", 140}, {"C:file.rtf", 150},
  };
  for (const auto& c : cases) EXPECT_EQ(FileTypeFromExtension(c.name), c.code) << c.name;
  EXPECT_EQ(FileTypeFromExtensionText(""), 1);
  EXPECT_EQ(FileTypeFromExtensionText("XLSX"), 126);
  EXPECT_EQ(FileTypeRow(131), 5);
  EXPECT_EQ(FileTypeRow(999), -1);
}

TEST(FileTypes, FiltersFromTheTable) {
  ChooserFixture fixture;
  const int types[] = {140, 999, 1, 0, 131};
  const ChooserFilters filters = BuildFilters(types, 1);
  ASSERT_EQ(filters.filters.size(), 2u);  // 999 is skipped, the list ends at 0
  EXPECT_EQ(filters.filters[0].name, "CSV Files(*.csv)");
  // The row's "*.csv;*.Txt" is split at the semicolon and each part is given in lower and upper
  // case, so the mixed form itself is not kept.
  EXPECT_EQ(filters.filters[0].patterns, (std::vector<std::string>{"*.csv", "*.CSV", "*.txt", "*.TXT"}));
  EXPECT_EQ(filters.filters[1].patterns, (std::vector<std::string>{"*"}));
  // An index into the filters kept, not into the list passed: with 999 dropped, code 140 is at 0
  // and code 1 at 1.
  EXPECT_EQ(filters.selected, 1);
  // The selected row, "Any Files", has no default extension, yet the result is csv, from the other
  // filter.
  EXPECT_EQ(filters.default_extension, "csv");
  // With an empty list the wanted type is offered by itself.
  const ChooserFilters alone = BuildFilters({}, 131);
  ASSERT_EQ(alone.filters.size(), 1u);
  EXPECT_EQ(alone.filters[0].code, 131);
}

TEST(ChooseDataFile, OffersTheFormatsTypeAndCopiesThePath) {
  ChooserFixture fixture;
  const fs::path file = TestFolder() / "series.txt";
  std::ofstream(file) << "1 2 3\n";
  // The second value is the index of the chosen filter, not a type code: 0 picks the first filter
  // offered, code 2, which GetLastChosenType must then report.
  fixture.chooser.answers.push_back({file.string(), 0});
  char path[512] = "unchanged";
  EXPECT_EQ(ChooseDataFile("GDP", path, sizeof path, 0, 102), 1);
  const ChooserRequest& request = fixture.chooser.requests.at(0);
  EXPECT_EQ(request.title, "File for GDP");
  ASSERT_EQ(request.filters.filters.size(), 2u);
  EXPECT_EQ(request.filters.filters[0].code, 2);
  EXPECT_EQ(request.filters.filters[1].code, 1);
  EXPECT_FALSE(request.save);
  EXPECT_STREQ(path, file.c_str());
  EXPECT_EQ(GetLastChosenType(), 2);
  EXPECT_EQ(CurrentFilePath(), file.string());

  // A format without a type of its own offers "Any Files" alone; cancelling leaves the buffer.
  std::strcpy(path, "unchanged");
  // The one scripted answer is used up, so the backend cancels and the result is -1. The request
  // was recorded all the same and can be read at index 1.
  EXPECT_EQ(ChooseDataFile("X", path, sizeof path, kChooseSave, 55), -1);
  EXPECT_EQ(fixture.chooser.requests.at(1).filters.filters.size(), 1u);
  EXPECT_TRUE(fixture.chooser.requests.at(1).save);
  EXPECT_STREQ(path, "unchanged");
}

TEST(ChooseDataFile, APathLongerThanTheBufferIsRefused) {
  ChooserFixture fixture;
  // The path has 5 + 600 + 4 = 609 characters, while a buffer of 512 holds 511 and the terminator;
  // the alert must name that 511.
  const std::string long_path = "/tmp/" + std::string(600, 'n') + ".txt";
  fixture.chooser.answers.push_back({long_path, 0});
  char path[512] = "unchanged";
  EXPECT_EQ(ChooseDataFile("GDP", path, sizeof path, kChooseWrite | kChooseSave, 102), -1);
  EXPECT_STREQ(path, "unchanged");
  EXPECT_TRUE(OpenedFiles().empty());  // nothing was opened or created
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_NE(Alerts()[0].find("511"), std::string::npos);
  // The runtime's chooser through the adapter, with a buffer of 64.
  const fs::path file = TestFolder() / std::string(70, 'f');
  // The file exists, so the refusal can only come from its length: the name alone has 70
  // characters and the buffer holds 63.
  std::ofstream(file) << "x";
  fixture.chooser.answers.push_back({file.string(), 0});
  char small[64] = "unchanged";
  // The adapter answers 0 where ChooseDataFile answers -1, and its first argument is the whole
  // title, with no "File for " put in front.
  EXPECT_EQ(ChooseDataFileAdapter("File for Y", small, sizeof small, 0, 102), 0);
  EXPECT_STREQ(small, "unchanged");
  EXPECT_EQ(fixture.chooser.requests.back().title, "File for Y");
}

TEST(ChooseFile, TheClassicCheckWarnsOnceForAForeignExtension) {
  ChooserFixture fixture;
  bool warned = false;
  // Extension csv belongs to row 140, a different type from 150, but both rows are text kinds and
  // that is enough to pass without a warning.
  EXPECT_TRUE(CheckChosenExtension("/d/out.csv", 150, true, warned));  // both text kinds
  EXPECT_TRUE(CheckChosenExtension("/d/out", 150, true, warned));      // no extension
  EXPECT_TRUE(CheckChosenExtension("/d/out.rtf", 150, true, warned));
  EXPECT_TRUE(Alerts().empty());
  // Row 125 for xls is not a text kind and type 2 is, so this is refused and the caller's flag is
  // set. The same call below passes because of that flag alone.
  EXPECT_FALSE(CheckChosenExtension("/d/book.xls", 2, true, warned));
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0], "Check \"Save as type:\".\nExtension xls is non-standard for the type chosen");
  EXPECT_TRUE(warned);
  EXPECT_TRUE(CheckChosenExtension("/d/book.xls", 2, true, warned));  // pressed again: accepted
  // A new flag stands for a new dialog and brings the warning back. With save false the alert
  // speaks of "File of type:" instead of "Save as type:".
  bool open_warned = false;
  EXPECT_FALSE(CheckChosenExtension("/d/g.eps", 131, false, open_warned));
  EXPECT_EQ(Alerts()[1], "Check \"File of type:\".\nExtension eps is non-standard for the type chosen");
}

TEST(ChooseFile, AReadOnlyFileChosenForUpdateOpensWithoutWriteAccess) {
  ChooserFixture fixture;
  const fs::path file = TestFolder() / "locked.txt";
  std::ofstream(file) << "data\n";
  // This replaces all the permissions, leaving the file without a write bit for anyone.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fixture.chooser.answers.push_back({file.string(), 0});
  std::FILE* opened = nullptr;
  const int types[] = {2, 1, 0};
  // The request asks for writing, but the answer is 1, RecordingOpener's value for reading: the
  // write flag was removed before the opener was called, as the recorded flags confirm.
  EXPECT_EQ(ChooseFileShell(opened, "Update", types, 2, kChooseWrite), 1);
  ASSERT_NE(opened, nullptr);
  std::fclose(opened);
  ASSERT_EQ(OpenedFiles().size(), 1u);
  EXPECT_EQ(OpenedFiles()[0].flags & kChooseWrite, 0);
  // A writable one keeps the write access.
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
  // Filter 1 is the second entry of types, code 1, so the last chosen type changes from 2 to 1.
  fixture.chooser.answers.push_back({file.string(), 1});
  EXPECT_EQ(ChooseFileClassic(opened, "locked.txt", "Update", types, 2, kChooseWrite), 2);
  std::fclose(opened);
  EXPECT_EQ(OpenedFiles()[1].flags & kChooseWrite, kChooseWrite);
  EXPECT_EQ(GetLastChosenType(), 1);
  // The scripted backend does not run the extension check itself; the test only sees that the
  // classic chooser asks for it.
  EXPECT_TRUE(fixture.chooser.requests.back().check_extension);
  EXPECT_EQ(fixture.chooser.requests.back().initial_name, "locked.txt");
}

TEST(ChooseFolder, AMissingFolderIsRefusedAndAChosenOneReplacesThePath) {
  ChooserFixture fixture;
  const fs::path folder = TestFolder();
  EXPECT_TRUE(CheckChosenFolder(folder.string()));
  // The one alert counted below comes from this call, so the check of the existing folder before
  // it must have been silent.
  EXPECT_FALSE(CheckChosenFolder((folder / "missing").string()));
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0], "Directory does not exist");
  std::string path = "/start";
  fixture.chooser.answers.push_back({folder.string(), 0});
  EXPECT_TRUE(ChooseFolder(path));
  EXPECT_EQ(path, folder.string());
  EXPECT_TRUE(fixture.chooser.requests.back().folders);
  // The queue is empty now, which cancels; a cancelled chooser must leave the earlier path as it
  // was.
  EXPECT_FALSE(ChooseFolder(path));  // cancelled
  EXPECT_EQ(path, folder.string());
}

// The lists are compared with sorted results, so walked, and the matches of each pattern, must
// stand in sorted order in the fixture.
struct TreeCases {
  std::vector<std::string> dirs, files, walked;
  struct Match {
    std::string pattern, name;
    int kind;
  };
  std::vector<Match> matches;
};

TreeCases ReadTree() {
  TreeCases cases;
  std::ifstream in(QUOB_SOURCE_DIR "/framework/choosers/tests/fixtures/tree_cases.txt");
  std::string line;
  while (std::getline(in, line)) {
    // A line is a letter, one separator and the text from index 2 on. Each line needs at least two
    // characters, because substr(2) throws on a shorter one, a blank line included.
    const std::string rest = line.substr(2);
    switch (line[0]) {
      case 'D':
        cases.dirs.push_back(rest);
        break;
      case 'T':
        cases.files.push_back(rest);
        break;
      case 'W':
        cases.walked.push_back(rest);
        break;
      case 'M': {
        // The first and the last bar delimit the name, so a name may contain a bar but a pattern
        // may not. In "*.txt|a.txt|1" a is 5 and b is 11, which gives the name 5 characters from
        // index 6 and leaves "1" as the kind.
        const std::size_t a = rest.find('|'), b = rest.rfind('|');
        cases.matches.push_back({rest.substr(0, a), rest.substr(a + 1, b - a - 1), std::stoi(rest.substr(b + 1))});
        break;
      }
      default:
        break;
    }
  }
  return cases;
}

TEST(FileList, AddFolderAndFindMatchingFileAgreeWithPython) {
  const TreeCases cases = ReadTree();
  // A fixture that cannot be opened reads as empty lists; stopping here keeps the comparisons
  // below from passing with nothing to compare.
  ASSERT_FALSE(cases.walked.empty());
  const fs::path root = TestFolder();
  // Folders come first, since opening a stream does not create the parent folder of a file.
  for (const auto& d : cases.dirs) fs::create_directories(root / d);
  for (const auto& f : cases.files) std::ofstream(root / f).put('x');

  FileList list;
  list.AddFolder(root.string(), true);
  std::vector<std::string> found;
  // Paths are made relative to the root, as the fixture has them, and sorted below so that the
  // order of listing does not matter.
  for (std::int64_t i = 0; i < list.Count(); ++i) found.push_back(fs::path(list.PathAt(i)).lexically_relative(root).string());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, cases.walked);

  FileList flat;
  flat.AddFolder(root.string(), false);
  for (std::int64_t i = 0; i < flat.Count(); ++i) EXPECT_EQ(fs::path(flat.PathAt(i)).parent_path(), root);

  std::vector<std::string> patterns;
  for (const auto& m : cases.matches)
    if (std::find(patterns.begin(), patterns.end(), m.pattern) == patterns.end()) patterns.push_back(m.pattern);
  // When the fixture has no match for this pattern, expected stays empty and the very first call
  // has to return 0.
  patterns.push_back("zz*");
  for (const auto& pattern : patterns) {
    SCOPED_TRACE(pattern);
    std::vector<std::pair<std::string, int>> expected, got;
    for (const auto& m : cases.matches)
      if (m.pattern == pattern) expected.emplace_back(m.name, m.kind);
    std::string name;
    const std::string full = (root / pattern).string();
    // A path starts a search and null continues it, until 0 ends it. The position is kept between
    // the calls, so each search is run to its end before the next one starts.
    for (int kind = FindMatchingFile(full.c_str(), name); kind != 0; kind = FindMatchingFile(nullptr, name))
      got.emplace_back(name, kind);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(FindMatchingFile(nullptr, name), 0);  // the ended search stays ended
  }
}

}  // namespace
}  // namespace quob::framework::choosers
