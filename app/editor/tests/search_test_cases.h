// The replace cases of fixtures/make_search_fixtures.py, shared by the tests of both forms
// of the editing component.
#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quob::editor::testing {

// Loads the replace cases and the texts they are checked against from the fixtures folder.
// ReadReplaceCases splits a line at its first tab into pattern and replacement. The expected file
// is named by the case's position, counted from 0 before the case is added, so inserting or
// reordering lines shifts the files they pair with.
struct ReplaceCase {
  std::string pattern;
  std::string replacement;
  std::string expected_file;
};

inline std::string SearchFixture(const std::string& name) {
  return std::string(QUOB_SOURCE_DIR "/app/editor/tests/fixtures/") + name;
}

inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(SearchFixture(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<ReplaceCase> ReadReplaceCases() {
  std::vector<ReplaceCase> cases;
  std::ifstream in(SearchFixture("search_cases.txt"));
  std::string line;
  while (std::getline(in, line)) {
    const auto tab = line.find('\t');
    cases.push_back({line.substr(0, tab), line.substr(tab + 1), "search_expected_" + std::to_string(cases.size()) + ".txt"});
  }
  return cases;
}

}  // namespace quob::editor::testing
