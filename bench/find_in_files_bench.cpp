// Find in files over 10,000 program files (100 MB): a literal and a regular expression,
// each beside grep on the same tree in the same run. Usage: find_in_files_bench [folder].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "framework/choosers/file_list.h"
#include "platform/child_process.h"
#include "services/findinfiles/examples_browser.h"
#include "services/findinfiles/re_search.h"

namespace fs = std::filesystem;
using quob::services::findinfiles::ExamplesBrowser;
using quob::services::findinfiles::RESearch;

namespace {

constexpr int kFiles = 10000;
constexpr std::size_t kFileBytes = 10000;

// The seed is fixed, so the same tree comes out each time. Files go 500 to a folder: file 1234 is
// p1234.qpf in d2, and the last folder is d19.
void MakeTree(const fs::path& root) {
  std::mt19937 random(7);
  const char* words[] = {"set", "compute", "linreg", "display", "series", "do", "end", "if", "x", "y",
                         "(robust)", "=", "+", "1.5", "#", "graph", "print", "smpl", "2020:1", "value"};
  for (int f = 0; f < kFiles; ++f) {
    const fs::path folder = root / ("d" + std::to_string(f / 500));
    fs::create_directories(folder);
    std::string text;
    // Lines of 3 to 12 words are added until the file has at least 10,000 bytes, so a file ends on
    // a whole line and may be slightly longer.
    while (text.size() < kFileBytes) {
      const int n = 3 + static_cast<int>(random() % 10);
      for (int w = 0; w < n; ++w) {
        text += words[random() % 20];
        text += ' ';
      }
      // About one line in 400 gets the needle, once at most and at its end. No word of the list
      // contains it, so hits counted by line and by occurrence agree.
      if (random() % 400 == 0) text += "NEEDLE_X ";
      text += '\n';
    }
    std::ofstream(folder / ("p" + std::to_string(f) + ".qpf"), std::ios::binary) << text;
  }
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The best of three runs is kept, which leaves out the cost of files not yet in the system's
// cache. Compiling the expression and building the browser stay outside the clock.
double TimeOurs(const std::vector<std::string>& paths, const std::string& text, bool regular, std::size_t& hits) {
  double best = 1e300;
  for (int run = 0; run < 3; ++run) {
    RESearch expression;
    if (regular) expression.Compile(text, true);
    // A new browser for each run keeps the hits of one run out of the next. It is given a pointer
    // to the expression, which is declared first and so outlives it; a null pointer goes with the
    // literal search.
    ExamplesBrowser browser(regular ? &expression : nullptr);
    const auto start = std::chrono::steady_clock::now();
    browser.SearchFiles(paths, text, true);
    best = std::min(best, Ms(std::chrono::steady_clock::now() - start));
    hits = browser.Hits().size();
  }
  return best;
}

double TimeGrep(const char* mode, const std::string& text, const fs::path& root, std::size_t& hits) {
  double best = 1e300;
  for (int run = 0; run < 3; ++run) {
    // LC_ALL=C makes grep compare bytes without decoding characters, and "--" keeps a text that
    // starts with a dash from being read as an option.
    std::vector<std::string> words = {"env", "LC_ALL=C", "grep", mode, "--", text, root.string()};
    std::string output;
    const auto start = std::chrono::steady_clock::now();
    quob::platform::RunAndCollect(words, nullptr, output, [] {});
    best = std::min(best, Ms(std::chrono::steady_clock::now() - start));
    // With -n grep writes one line for each matching line, so the newlines are the hits.
    hits = static_cast<std::size_t>(std::count(output.begin(), output.end(), '\n'));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "quob_find_bench";
  // A folder that exists is searched as it is. After a change to the constants or to MakeTree, the
  // old tree must be deleted for the change to show.
  if (!fs::exists(root)) MakeTree(root);
  struct List : quob::framework::choosers::FileList {
  } list;
  list.AddFolder(root.string(), true);
  std::vector<std::string> paths;
  // The folder is walked once, before the clock starts, while the time of grep includes its own
  // walk with -r.
  for (std::int64_t i = 0; i < list.Count(); ++i) paths.emplace_back(list.PathAt(i));
  std::printf("%zu files\n", paths.size());
  const struct {
    const char* name;
    const char* text;
    bool regular;
    const char* grep_mode;
  } cases[] = {{"literal", "NEEDLE_X", false, "-rnF"}, {"regex", "lin.*g (rob", true, "-rnG"}};
  // In grep's basic syntax a plain "(" is an ordinary character. Only "linreg" among the words
  // ends in g, so the regular expression finds lines where "(robust)" directly follows it.
  for (const auto& c : cases) {
    std::size_t ours_hits = 0, grep_hits = 0;
    const double ours = TimeOurs(paths, c.text, c.regular, ours_hits);
    const double grep = TimeGrep(c.grep_mode, c.text, root, grep_hits);
    std::printf("%-8s ours %9.1f ms (%zu hits)  grep %s %9.1f ms (%zu hits)  ratio grep/ours %.2f\n", c.name, ours,
                ours_hits, c.grep_mode, grep, grep_hits, grep / ours);
  }
  return 0;
}
