// Text window files: saves checked byte for byte against the fixtures that
// fixtures/make_text_fixtures.py makes, open, Save As of a selection, merge, names, and
// the failures of a save.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/editor/tests/editor_test_support.h"

namespace quob::editor {
namespace {

namespace fs = std::filesystem;
using testing::MemoryWindow;
using testing::ScriptedPrompts;

// Drives a text window through loading, saving, merging and naming, and compares the bytes on disk
// with fixtures or literal strings. Saves go to a temporary folder, so the fixtures stay as they
// were made. ScriptedPrompts answers in place of the user: a test sets chosen and yes before the
// call and reads the recorded alerts, questions and titles after it. A save drops trailing blanks
// and ends its lines with LF, so the saved bytes are compared with files of their own, not with
// the input.
std::string Fixture(const std::string& name) { return std::string(QUOB_SOURCE_DIR "/app/editor/tests/fixtures/") + name; }

// Binary mode keeps CR and LF as they are on disk; text mode could translate them and hide a
// difference. A file that does not open reads as an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

//! A folder of the test's own.
fs::path TestFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path folder = fs::temp_directory_path() / (std::string("quob_editor_") + info->test_suite_name() + "_" + info->name());
  // Clears what an earlier run left behind. A second call within one test would empty the folder
  // again, so a test that needs several files keeps the returned path.
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Opens in binary so that the bytes reach the document untranslated. A failed ASSERT leaves only
// this helper, not the calling test. The stream is closed here, after LoadFile has read it.
void Load(ETextDocument& document, const std::string& path) {
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  ASSERT_NE(stream, nullptr) << path;
  document.LoadFile(stream, path);
  std::fclose(stream);
}

TEST(TextFiles, OpenThenSaveWritesTheExpectedBytes) {
  const fs::path folder = TestFolder();
  for (const char* name : {"trailing", "all_bytes", "selection"}) {
    MemoryWindow w;
    const std::string copy = (folder / (std::string(name) + ".txt")).string();
    // Save overwrites the file it was loaded from, so the window works on a copy.
    fs::copy_file(Fixture(std::string(name) + "_input.txt"), copy);
    Load(w.document, copy);
    EXPECT_EQ(w.editor->GetText(), ReadBytes(copy)) << name;  // opened byte for byte
    EXPECT_FALSE(w.document.IsModified());
    ASSERT_TRUE(w.document.Save()) << name;
    EXPECT_FALSE(w.document.IsModified());
    EXPECT_EQ(ReadBytes(copy), ReadBytes(Fixture(std::string(name) + "_saved.txt"))) << name;
  }
}

TEST(TextFiles, EmptyTextSavesAnEmptyFile) {
  ScriptedPrompts prompts;
  MemoryWindow w;
  prompts.chosen = {2, (TestFolder() / "empty.txt").string()};
  ASSERT_TRUE(w.document.SaveAsChosen());
  EXPECT_TRUE(fs::exists(prompts.chosen.path));
  // An empty range gives no bytes at all, not even the LF that would close a line.
  EXPECT_EQ(fs::file_size(prompts.chosen.path), 0u);
  EXPECT_EQ(w.document.FileName(), prompts.chosen.path);
  // The recent entry is the path followed by the first member of chosen, here 2.
  EXPECT_EQ(prompts.recent, std::vector<std::string>{prompts.chosen.path + ":2"});
}

TEST(TextFiles, SaveAsSelectionWritesItAndKeepsTheName) {
  ScriptedPrompts prompts;
  MemoryWindow w;
  w.document.AssignNewName();
  const std::string name = w.document.FileName();
  w.editor->SetText(ReadBytes(Fixture("selection_input.txt")));
  // The selection covers positions 6 to 14; the character at 15 is not written.
  w.editor->SetSelection(6, 15);
  prompts.chosen = {2, (TestFolder() / "part.txt").string()};
  prompts.yes = true;
  ASSERT_TRUE(w.document.SaveAsChosen());
  EXPECT_EQ(prompts.questions, std::vector<std::string>{"Selected Text Only?"});
  EXPECT_EQ(prompts.initial_names.back(), name);  // the chooser offers the window's name
  EXPECT_EQ(ReadBytes(prompts.chosen.path), ReadBytes(Fixture("selection_part_saved.txt")));
  // Writing a part is no save of the document: the name, the modified mark and the untitled state
  // all stay, since the rest of the text is still unsaved.
  EXPECT_EQ(w.document.FileName(), name);
  EXPECT_TRUE(w.document.IsModified());
  EXPECT_TRUE(w.document.Untitled());

  prompts.yes = false;  // No: the whole text, and the window takes the name
  ASSERT_TRUE(w.document.SaveAsChosen());
  EXPECT_EQ(prompts.initial_names.back(), name);
  EXPECT_EQ(ReadBytes(prompts.chosen.path), ReadBytes(Fixture("selection_saved.txt")));
  EXPECT_EQ(w.document.FileName(), prompts.chosen.path);
  EXPECT_FALSE(w.document.IsModified());
  EXPECT_FALSE(w.document.Untitled());
}

TEST(TextFiles, LinesLongerThanALineBufferAreWrittenWhole) {
  ScriptedPrompts prompts;
  MemoryWindow w;
  std::string line;
  // The 1500 letters cycle through the alphabet, so a piece lost or repeated in the middle would
  // change the text and not just its length.
  for (int i = 0; i < 1500; ++i) line += static_cast<char>('a' + i % 26);
  w.editor->SetText(line + "  \n" + line);
  prompts.chosen = {2, (TestFolder() / "long.txt").string()};
  ASSERT_TRUE(w.document.SaveAsChosen());
  // The two blanks before the first line end are dropped, and the second line gains an LF that the
  // text itself does not have.
  EXPECT_EQ(ReadBytes(prompts.chosen.path), line + "\n" + line + "\n");
}

TEST(TextFiles, CrLfAcrossAChunkStaysOnePair) {
  const fs::path file = TestFolder() / "straddle.txt";
  // With 510 letters before it the CR is the 511th byte and the LF the 512th, so a reader taking
  // 511 bytes at a time would part them. Inserted separately, the two could count as two line ends
  // and give three lines.
  const std::string bytes = std::string(510, 'a') + "\r\nb";  // the CR is byte 511
  std::ofstream(file, std::ios::binary) << bytes;
  MemoryWindow w;
  Load(w.document, file.string());
  EXPECT_EQ(w.editor->GetText(), bytes);
  EXPECT_EQ(w.editor->LineCount(), 2);
}

TEST(TextFiles, MergeThenUndoRemovesExactlyTheMergedText) {
  ScriptedPrompts prompts;
  const fs::path file = TestFolder() / "merge.txt";
  std::ofstream(file, std::ios::binary) << "XY\nZ";
  MemoryWindow w;
  w.editor->SetText("abc");
  // SetText may leave the window modified; clearing the mark here lets the last check show that
  // Undo returns to the clean state.
  w.document.SetModified(false);
  w.editor->SetSelection(1, 1);
  prompts.chosen = {2, file.string()};
  ASSERT_TRUE(w.document.MergeChosen());
  EXPECT_EQ(prompts.titles, std::vector<std::string>{"File to Merge"});
  // The four bytes of the file go in at position 1, between "a" and "bc", with no line end added
  // after "Z".
  EXPECT_EQ(w.editor->GetText(), "aXY\nZbc");
  std::string label;
  ASSERT_TRUE(w.document.UndoText(label));
  EXPECT_EQ(label, "File Merge");
  w.document.Undo();
  EXPECT_EQ(w.editor->GetText(), "abc");
  EXPECT_FALSE(w.document.IsModified());
}

TEST(TextFiles, CancelledChoosersChangeNothing) {
  ScriptedPrompts prompts;
  MemoryWindow w;
  w.editor->SetText("keep");
  // chosen is left as constructed, which the choosers report as a cancel; each command answers
  // false without an alert.
  EXPECT_FALSE(w.document.OpenFromChooser());
  EXPECT_FALSE(w.document.MergeChosen());
  EXPECT_FALSE(w.document.SaveAsChosen());
  EXPECT_EQ(w.editor->GetText(), "keep");
  EXPECT_TRUE(prompts.alerts.empty());
}

TEST(TextFiles, OpenReadOnlyAndSaveRefused) {
  ScriptedPrompts prompts;
  const fs::path file = TestFolder() / "ro.txt";
  std::ofstream(file, std::ios::binary) << "x\n";
  MemoryWindow w;
  // A first member of 1 opens the file read only, where the other tests pass 2.
  prompts.chosen = {1, file.string()};
  ASSERT_TRUE(w.document.OpenFromChooser());
  EXPECT_TRUE(w.document.IsReadOnly());
  EXPECT_EQ(prompts.titles, std::vector<std::string>{"Open Text File"});
  EXPECT_FALSE(w.document.Save());
  EXPECT_EQ(prompts.alerts, std::vector<std::string>{"File is Read Only"});
}

TEST(TextFiles, AFailedSaveKeepsTheWindowModifiedAndTheOldFileWhole) {
  ScriptedPrompts prompts;
  const fs::path folder = TestFolder();
  const fs::path file = folder / "old.txt";
  std::ofstream(file, std::ios::binary) << "old text\n";
  MemoryWindow w;
  Load(w.document, file.string());
  w.editor->SetText("new text");
  // The file is taken away only after loading, so the window still holds its name and Save aims at
  // a path that is now a folder. The new text can be written beside it, but the final replacement
  // fails.
  fs::remove(file);
  fs::create_directory(file);  // a folder where the file was: nothing can replace it
  EXPECT_FALSE(w.document.Save());
  EXPECT_EQ(prompts.alerts, std::vector<std::string>{"Cannot Save"});
  EXPECT_TRUE(w.document.IsModified());

  MemoryWindow gone;
  gone.editor->SetText("x");
  // Here the failure comes earlier: the parent folder does not exist, so no file can be created
  // beside the target.
  prompts.chosen = {2, (folder / "no such folder" / "f.txt").string()};
  EXPECT_FALSE(gone.document.SaveAsChosen());
  // The alerts add up across both windows, one for each failed save.
  EXPECT_EQ(prompts.alerts.size(), 2u);
  // A failed save must remove its temporary file, so the folder may hold nothing but the directory
  // made above.
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_TRUE(entry.path() == file) << "left behind: " << entry.path();
}

//! A program window's name pattern, for the shared counter.
class ProgramNames : public ETextDocument {
  // The pattern takes the shared counter as a number of at least two digits, so 1 gives
  // "noname01.txt".
  const char* NamePattern() const override { return "noname%02d.txt"; }
};

TEST(TextFiles, UntitledNamesShareOneCounter) {
  // The counter outlives a window, and other tests draw names from it too. Without the reset the
  // names below would depend on the order of the tests.
  EditDocument::NameCounter() = 0;
  MemoryWindow text;
  ProgramNames program;
  text.document.AssignNewName();
  program.AssignNewName();
  // The text window takes number 0 and the program window goes on with 1, although their patterns
  // differ.
  EXPECT_EQ(text.document.FileName(), "NONAME00.TXT");
  EXPECT_EQ(program.FileName(), "noname01.txt");
  EXPECT_TRUE(program.Untitled());
}

TEST(TextFiles, PropertiesShowNameAndPath) {
  ScriptedPrompts prompts;
  MemoryWindow w;
  w.document.SetFileName("/data/progs/run.prg");
  w.document.Properties();
  // The recorded string joins the bare file name, the title and the full path with bars. The file
  // need not exist for this.
  EXPECT_EQ(prompts.properties, "run.prg|Edit File|/data/progs/run.prg");
}

}  // namespace
}  // namespace quob::editor
