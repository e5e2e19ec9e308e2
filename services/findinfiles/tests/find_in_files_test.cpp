// Find in files on a small tree, checked against grep: the files of the chosen kinds, the
// hits and their line numbers, the excerpts, and opening a hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/choosers/file_list.h"
#include "platform/child_process.h"
#include "runtime/application_hooks.h"
#include "services/findinfiles/examples_browser.h"
#include "services/findinfiles/find_in_files_hooks.h"
#include "services/findinfiles/program_line_reader.h"

namespace quob::services::findinfiles {
namespace {

namespace fs = std::filesystem;
using Hits = std::set<std::pair<std::string, std::int64_t>>;

// Builds small files with known line ends and checks three layers on them: the filter of file
// kinds, the line reader and the browser's hits. The expected hits are not written out by hand but
// come from running grep over the same files, with both sides reduced to sets of path and line
// number. Files are written in binary so that the CR and LF bytes reach the reader exactly as
// given.
void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A tree with LF and CR LF files, a file that begins with an empty line, a 5,000-character
// line, x.Src beside x.src.bak, and a subfolder.
class SearchTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, which keeps the tests of this fixture out of
    // each other's trees; remnants of an earlier run are removed before the tree is built.
    root_ = fs::temp_directory_path() / ("quob_find_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "sub");
    Write(root_ / "a.qpf", "linreg y\n# x\n\nLINREG(robust) y x\nset x = 1\tlinreg linreg\nabab abxabab\n");
    Write(root_ / "b.qpf", "set z\r\n\r\nlinreg z\r\nundo do\r\nabc123\r\n");
    Write(root_ / "c.qpf", "\nlinreg first\n\n\nset q 45\n");
    std::string long_line(5000, 'x');
    // The word starts at offset 4500 of its line, beyond the first 4,096-byte block, so the reader
    // has to join two blocks to find it. The file's last line has no line end.
    long_line.replace(4500, 6, "linreg");
    Write(root_ / "d.qpf", "a\n" + long_line + "\nlinreg after\nlast linreg");
    Write(root_ / "x.Src", "procedure linreg\nset do\n");
    Write(root_ / "x.src.bak", "linreg\n");
    Write(root_ / "notes.txt", "linreg\n");
    Write(root_ / "sub" / "e.qpf", "\tLinReg sub\n");
    settings_.folder = root_.string();
    settings_.subfolders = true;
    settings_.program_files = true;
    settings_.procedure_files = true;
  }
  void TearDown() override { fs::remove_all(root_); }

  std::vector<std::string> Kept() const {
    struct List : framework::choosers::FileList {
      // A local struct cannot reach the fixture's members, so it carries a pointer to the
      // settings, which is set before the folder is added.
      const FindInFilesSettings* settings;
      bool AcceptFile(const std::string& path) override { return KeepExampleFile(path, *settings); }
    } list;
    list.settings = &settings_;
    list.AddFolder(settings_.folder, settings_.subfolders);
    std::vector<std::string> paths;
    for (std::int64_t i = 0; i < list.Count(); ++i) paths.emplace_back(list.PathAt(i));
    // Sorting makes the result independent of the order in which the folder is listed.
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  Hits Grep(const char* mode, const std::string& pattern, const std::vector<std::string>& files) {
    // The C locale makes ranges such as "[a-z]" go by byte value, "-H" prints the path even for a
    // single file, and "--" keeps a pattern from being read as an option.
    std::vector<std::string> words = {"env", "LC_ALL=C", "grep", mode, "-H", "--", pattern};
    words.insert(words.end(), files.begin(), files.end());
    std::string output;
    int status = 0;
    // The zero is the result of running the command. The exit status of grep goes to a separate
    // variable and is not tested, since grep exits with 1 when nothing matches.
    EXPECT_EQ(platform::RunAndCollect(words, nullptr, output, [] {}, &status), 0);
    Hits hits;
    std::size_t at = 0;
    while (at < output.size()) {
      std::size_t end = output.find('\n', at);
      const std::string line = output.substr(at, end - at);
      at = end == std::string::npos ? output.size() : end + 1;
      // An output line looks like "/dir/a.qpf:4:text": the path ends at the first colon and the
      // number at the second. This holds as long as the path itself has no colon.
      const std::size_t first = line.find(':');
      const std::size_t second = line.find(':', first + 1);
      hits.emplace(line.substr(0, first), std::stoll(line.substr(first + 1, second - first - 1)));
    }
    return hits;
  }

  static Hits Ours(const ExamplesBrowser& browser) {
    Hits hits;
    for (const ExampleHit& hit : browser.Hits()) {
      const ExampleFile& file = browser.Files()[hit.file];
      // The folder is joined to the name without a separator, so it has to end in one for the path
      // to equal the one grep prints.
      hits.emplace(file.folder + file.name, hit.line);
    }
    return hits;
  }

  fs::path root_;
  FindInFilesSettings settings_;
};

TEST_F(SearchTree, ChosenKindsOnly) {
  const std::vector<std::string> kept = Kept();
  std::vector<std::string> names;
  for (const std::string& path : kept) names.push_back(fs::relative(path, root_).string());
  EXPECT_EQ(names, (std::vector<std::string>{"a.qpf", "b.qpf", "c.qpf", "d.qpf", "sub/e.qpf", "x.Src"}));
  settings_.subfolders = false;
  // Without subfolders the six files lose sub/e.qpf.
  EXPECT_EQ(Kept().size(), 5u);
  // The dot in "dir.qpf/a" belongs to the folder and does not count, "qpf" has no dot at all, and
  // "c:x.prg" is refused because the old program files are not chosen.
  const struct {
    const char* name;
    bool kept;
  } names_cases[] = {{"C:dir\\a.QPF", true}, {"a.qpf.bak", false}, {"dir.qpf/a", false}, {"qpf", false},
                     {"a.", false},          {"b.SRC", true},       {"c:x.prg", false}};
  for (const auto& c : names_cases) EXPECT_EQ(KeepExampleFile(c.name, settings_), c.kept) << c.name;
}

TEST_F(SearchTree, HitsAndLineNumbersAreGrepsForLiteralsAndExpressions) {
  const std::vector<std::string> files = Kept();
  // The modes are grep's: n for line numbers, i to ignore case, F for fixed text and G for basic
  // expressions. No pattern ends in "$", where the two would differ on the CR LF file: grep keeps
  // the CR as part of the line, while the reader drops it.
  const struct {
    const char* pattern;
    bool regular;
    bool case_sensitive;
    const char* grep_mode;
  } cases[] = {
      {"linreg", false, true, "-nF"},         {"linreg", false, false, "-niF"},
      {"set", false, true, "-nF"},            {"LinReg", false, false, "-niF"},
      {"lin.*g", true, true, "-nG"},          {"^set", true, true, "-nG"},
      {"\\<do\\>", true, true, "-nG"},        {"\\(ab\\)\\1", true, true, "-nG"},
      {"[0-9][0-9]*", true, true, "-nG"},     {"x[^x]", true, true, "-nG"},
      {"r.g.*af", true, true, "-nG"},         {"lin[a-z]*G", true, false, "-niG"},
      {"^\\(set\\) .*[0-9]", true, false, "-niG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    RESearch expression;
    if (c.regular) {
      ASSERT_EQ(expression.Compile(c.pattern, c.case_sensitive), nullptr);
    }
    ExamplesBrowser browser(c.regular ? &expression : nullptr);
    const bool found = browser.SearchFiles(files, c.pattern, c.case_sensitive);
    const Hits expected = Grep(c.grep_mode, c.pattern, files);
    EXPECT_EQ(found, !expected.empty());
    EXPECT_EQ(Ours(browser), expected);
    // The sets would hide a line reported twice, so the browser's own count is compared as well.
    EXPECT_EQ(static_cast<std::size_t>(browser.Count()), expected.size());  // one hit a line
  }
}

TEST_F(SearchTree, LinesColumnsExcerptsAndOpening) {
  settings_.text = "linreg";
  ExamplesBrowser browser(nullptr);
  ASSERT_TRUE(browser.Search(settings_));
  EXPECT_EQ(browser.Title(), "Search Results: linreg");
  std::string text;
  bool selected = true;
  ASSERT_GT(browser.Count(), 0);
  std::int64_t long_hit = -1;
  for (std::int64_t i = 0; i < browser.Count(); ++i) {
    ASSERT_TRUE(browser.GetLine(i, text, selected));
    EXPECT_FALSE(selected);
    if (text.rfind("d.qpf(2)\t", 0) == 0) long_hit = i;
  }
  EXPECT_FALSE(browser.GetLine(browser.Count(), text, selected));
  ASSERT_GE(long_hit, 0);
  const ExampleHit& hit = browser.Hits()[static_cast<std::size_t>(long_hit)];
  // Columns count from 1, so offset 4500 is column 4501.
  EXPECT_EQ(hit.column, 4501);
  // The excerpt has 40 characters before the match, the 6 of the word and 33 after it, 79 in all.
  EXPECT_EQ(std::string(hit.excerpt), std::string(40, 'x') + "linreg" + std::string(33, 'x'));

  // The hook is a plain function pointer, so its lambda cannot capture; static variables can be
  // used in it without capturing.
  static std::string opened;
  static std::int64_t at_line = 0, at_column = 0;
  GetFindInFilesHooks().open_program_at = [](const std::string& path, std::int64_t line, std::int64_t column) {
    opened = path;
    at_line = line;
    at_column = column;
    return true;
  };
  EXPECT_TRUE(browser.OpenItem(long_hit));
  EXPECT_EQ(opened, (root_ / "d.qpf").string());
  EXPECT_EQ(at_line, 2);
  EXPECT_EQ(at_column, 4501);
  GetFindInFilesHooks().open_program_at = nullptr;

  static std::string alert;
  auto previous = runtime::GetApplicationHooks().alert_box;
  runtime::GetApplicationHooks().alert_box = [](const char* message) { alert = message; };
  // The other two kinds are off by default, so now no file qualifies and the search reports that
  // instead of an empty result.
  settings_.program_files = settings_.procedure_files = false;
  ExamplesBrowser none(nullptr);
  EXPECT_FALSE(none.Search(settings_));
  EXPECT_EQ(alert, "No matching files");
  runtime::GetApplicationHooks().alert_box = previous;
}

TEST(ExampleExcerpt, StartsFortyBeforeTheMatchAndTurnsTabsToBlanks) {
  std::string line;
  for (int i = 0; i < 130; ++i) line += static_cast<char>('0' + i % 10);
  line[50] = '\t';
  // The excerpt starts at offset column - 41, but never before 0: column 41 still gives 0, column
  // 42 gives 1 and column 120 gives 79. In the last case only 51 of the 130 characters are left,
  // so the excerpt is shorter.
  const struct {
    std::int64_t column;
    std::size_t from;
  } cases[] = {{1, 0}, {41, 0}, {42, 1}, {45, 4}, {120, 79}};
  for (const auto& c : cases) {
    char excerpt[kExcerptLength + 1];
    ExcerptOf(line, c.column, excerpt);
    std::string expected = line.substr(c.from, kExcerptLength);
    std::replace(expected.begin(), expected.end(), '\t', ' ');
    EXPECT_EQ(std::string(excerpt), expected) << c.column;
  }
}

TEST(ProgramLines, EndsPairsAndALeadingEmptyLine) {
  // In "a\n\r\nb" the LF ends "a" and becomes the remembered end. The CR that follows differs from
  // it and is skipped as the second half of a pair; the next LF equals it and so ends an empty
  // line.
  const struct {
    const char* bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb", {"a", "b"}},           {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},   {"\nx\n", {"", "x"}},
      {"\r\nx\r\n", {"", "x"}},       {"a\rb\r\r", {"a", "b", ""}},
      {"a\n\r\nb", {"a", "", "b"}},   {"", {}},
  };
  for (const auto& c : cases) {
    const fs::path path = fs::temp_directory_path() / "quob_program_lines.qpf";
    Write(path, c.bytes);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ProgramLineReader reader(file);
    std::vector<std::string> lines;
    while (reader.Next()) {
      // The line is copied into a string at once, because the view it comes from is valid only
      // until the next call of Next.
      lines.emplace_back(reader.Line());
      EXPECT_EQ(reader.Number(), static_cast<std::int64_t>(lines.size()));
    }
    std::fclose(file);
    fs::remove(path);
    EXPECT_EQ(lines, c.lines) << c.bytes;
  }
}

// Lines and CR LF pairs that straddle the 4,096-byte blocks the file is read in.
TEST(ProgramLines, LinesAcrossBlocks) {
  for (const char* end : {"\n", "\r\n"}) {
    std::vector<std::string> expected;
    std::string bytes;
    for (int i = 0; bytes.size() < 5 * kReadBlock; ++i) {
      // The lengths run 0, 37, 74 and so on below 700, so line ends fall at changing places in the
      // blocks and the first line is empty. The letter changes from line to line, so lost or
      // swapped text shows up in the comparison.
      expected.push_back(std::string(static_cast<std::size_t>(i * 37 % 700), static_cast<char>('a' + i % 26)));
      bytes += expected.back() + end;
    }
    const fs::path path = fs::temp_directory_path() / "quob_program_blocks.qpf";
    Write(path, bytes);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ProgramLineReader reader(file);
    std::vector<std::string> lines;
    while (reader.Next()) lines.emplace_back(reader.Line());
    std::fclose(file);
    fs::remove(path);
    EXPECT_EQ(lines, expected) << (end[0] == '\r' ? "CR LF" : "LF");
  }
}

}  // namespace
}  // namespace quob::services::findinfiles
