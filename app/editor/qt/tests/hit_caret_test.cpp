// A find-in-files result opened offscreen in a text window over QScintilla: the caret at
// the result's line and column in CR LF text, after a 5,000-character line and after a
// leading empty line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/editor/hit_caret.h"
#include "app/editor/qt/qt_text_window.h"

namespace quob::editor {
namespace {

namespace fs = std::filesystem;

TEST(HitCaretOffscreen, CaretAtTheLineAndColumnOfTheHit) {
  const fs::path path = fs::temp_directory_path() / "quob_hit_caret.qpf";
  std::string long_line(5000, 'x');
  long_line.replace(4500, 6, "linreg");
  std::ofstream(path, std::ios::binary) << "\r\nset a\r\n" << long_line << "\r\n\tlinreg y\r\nend\r\n";
  // The hits as find in files numbers them: the leading empty line is line 1.
  const struct {
    std::int64_t line, column;
    const char* at;
  } hits[] = {{3, 4501, "linreg"}, {4, 2, "linreg"}, {2, 5, "a"}};
  for (const auto& hit : hits) {
    QtTextWindow window;
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    window.LoadFile(stream, path.string());
    std::fclose(stream);
    IEditor& editor = window.Editor();
    PlaceCaretAtHit(editor, hit.line, hit.column);
    const Position caret = editor.Caret();
    EXPECT_EQ(editor.LineFromPosition(caret), hit.line - 1);
    EXPECT_EQ(caret - editor.PositionFromLine(hit.line - 1), hit.column - 1);
    EXPECT_EQ(editor.GetTextRange(caret, caret + static_cast<Position>(std::string(hit.at).size())), hit.at);
  }
  fs::remove(path);
}

}  // namespace
}  // namespace quob::editor
