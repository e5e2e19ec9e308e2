// A find-in-files result opened in a program window: the caret at its line and column in
// LF and CR LF text, after a 5,000-character line, held to the line's end.
#include <gtest/gtest.h>

#include <string>

#include "app/editor/memory_editor.h"
#include "app/editor/text_search.h"
#include "app/editor/hit_caret.h"
#include "app/find_in_files_hooks.h"
#include "services/findinfiles/find_in_files_hooks.h"

namespace quob::app {
namespace {

TEST(FindHitCaret, LineAndColumnInTheEditorsText) {
  const std::string long_line(5000, 'x');
  const struct {
    std::string text;
    std::int64_t line, column;
    editor::Position caret;
  } cases[] = {
      {"ab\ncd linreg\n", 2, 4, 6},
      {"ab\r\ncd linreg\r\n", 2, 4, 7},
      {"\nlinreg\n", 2, 1, 1},
      {"a\n" + long_line + "\nlinreg after\n", 3, 1, 5003},
      {"ab\ncd\n", 2, 40, 5},  // held to the line's end
  };
  for (const auto& c : cases) {
    editor::MemoryEditor memory;
    memory.SetText(c.text);
    editor::PlaceCaretAtHit(memory, c.line, c.column);
    EXPECT_EQ(memory.Caret(), c.caret) << c.line << ":" << c.column;
    EXPECT_EQ(memory.Anchor(), c.caret);
  }
}

TEST(FindHitCaret, FindInFilesSharesTheProgramWindowsHistory) {
  InstallFindInFilesHooks();
  editor::Search().find_history = {"garch"};
  auto history = services::findinfiles::GetFindInFilesHooks().find_history;
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(*history(), std::vector<std::string>{"garch"});
  editor::Search().find_history.clear();
}

}  // namespace
}  // namespace quob::app
