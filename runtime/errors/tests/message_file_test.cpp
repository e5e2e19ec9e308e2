// The message file: its line form, the checks at load, lookup and finding the file.
#include "runtime/errors/message_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "runtime/errors/error_report.h"

namespace quob::runtime {
namespace {

// Counts the lines that are not blank with a separate reader and expects as many entries, so a
// line that the loader passed over shows up even if its form seems right.
TEST(MessageFile, ShippedFileLoadsWholeAndEveryTextIsAccepted) {
  const std::string path = QUOB_SOURCE_DIR "/messages/quoberrs.msg";
  MessageFile file;
  ASSERT_TRUE(file.Load(path.c_str()));
  EXPECT_EQ(file.BadLine(), 0) << "line " << file.BadLine() << " is not NUMBER.TEXT";
  std::ifstream in(path, std::ios::binary);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) lines += line.find_first_not_of(" \t\r") != std::string::npos;
  EXPECT_EQ(static_cast<int>(file.Entries().size()), lines);
  std::set<std::int64_t> numbers;
  for (const MessageEntry& e : file.Entries()) {
    EXPECT_FALSE(e.refused) << "line " << e.line << ": " << e.text;
    // Find answers the first entry with a number, so a second one with the same number could not
    // be reached by lookup.
    EXPECT_TRUE(numbers.insert(e.number).second) << "number " << e.number << " twice, line " << e.line;
    EXPECT_LE(e.text.size(), kMessageTextLength) << "line " << e.line;
  }
  EXPECT_NE(file.Find(1506), nullptr);
}

// Of the ten lines, two are blank and the ninth has no number, which leaves seven entries. Both
// lines numbered 12 are kept, though Find gives the first.
TEST(MessageFile, LineFormAndLookup) {
  MessageFile file;
  file.LoadText(
      "\r\n"
      "  7.Leading blanks before the number\n"
      "\n"
      "12.Text\r\n"
      "12.Second of the same number\n"
      "-3.Negative\n"
      "8. starts with a blank\n"
      "9.\r\n"
      "notanumber\n"
      "10.After the malformed line\n");
  EXPECT_EQ(file.BadLine(), 9);
  ASSERT_EQ(file.Entries().size(), 7u);
  EXPECT_EQ(file.Find(7)->text, "Leading blanks before the number");
  EXPECT_EQ(file.Find(12)->text, "Text");
  EXPECT_EQ(file.Find(-3)->text, "Negative");
  EXPECT_EQ(file.Find(8)->text, " starts with a blank");
  EXPECT_EQ(file.Find(9)->text, "");  // a carriage return alone counts as text
  EXPECT_EQ(file.Find(10)->text, "After the malformed line");
  EXPECT_EQ(file.Find(12)->line, 4);
}

// Each first line breaks the form at another place: no text after the full stop, a blank or a
// letter before it, no digits, or no full stop at all. Skipping ends at the line end, so 6 is
// still read whole.
TEST(MessageFile, MalformedLinesAreSkipped) {
  const char* cases[] = {"5.\n6.x\n", "5 .x\n6.x\n", "5x\n6.x\n", ".x\n6.x\n", "5\n6.x\n"};
  for (const char* text : cases) {
    MessageFile file;
    file.LoadText(text);
    ASSERT_EQ(file.Entries().size(), 1u) << text;
    EXPECT_EQ(file.Find(6)->text, "x") << text;
    EXPECT_EQ(file.BadLine(), 1) << text;
  }
}

// A star takes an argument of its own, so %*d and %.*lf make four, while %10t, %3R- and %% add
// none. The signature is compared only for accepted texts.
TEST(MessageFile, TextsAreCheckedAtLoad) {
  struct Case {
    const char* text;
    bool refused;
    std::size_t arguments;
  } cases[] = {
      {"plain", false, 0},
      {"%d of %s at %lf %lg (%11.5Zg) %Fs %Ld %hu", false, 8},
      {"%*d and %.*lf, %10t%3R- %%", false, 4},
      {"%Y", false, 1},
      {"%n", true, 0},
      {"%ln", true, 0},
      {"50%", true, 0},
      {"100% sure", true, 0},
      {"%ls", true, 0},
      {"%hs", true, 0},
      {"%Zd", true, 0},
      {"%zd", true, 0},
  };
  for (const Case& c : cases) {
    MessageFile file;
    file.LoadText(std::string("1.") + c.text + "\n");
    ASSERT_EQ(file.Entries().size(), 1u) << c.text;
    const MessageEntry& e = file.Entries()[0];
    EXPECT_EQ(e.refused, c.refused) << c.text;
    if (!c.refused) {
      EXPECT_EQ(e.signature.kinds.size(), c.arguments) << c.text;
    }
  }
}

TEST(MessageFile, MissingFileLoadsNothing) {
  MessageFile file;
  EXPECT_FALSE(file.Load("/nonexistent/quoberrs.msg"));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Find(1), nullptr);
}

TEST(MessageFile, OpenMessageFileSearchesThePath) {
  const char* old = std::getenv("PATH");
  // Copies the old value, because the setenv below may overwrite or free the text that getenv
  // pointed to.
  const std::string saved = old ? old : "";
  // The first folder does not exist, so the search has to pass on to the second entry.
  setenv("PATH", "/nonexistent:" QUOB_BIN_DIR, 1);
  char path[256];
  const bool found = FindMessageFile(path);
  const bool opened = OpenMessageFile();
  setenv("PATH", saved.c_str(), 1);
  EXPECT_TRUE(found);
  EXPECT_EQ(std::string(path), QUOB_BIN_DIR "/quoberrs.msg");
  EXPECT_TRUE(opened);
  EXPECT_EQ(GetErrorCallback(), DefaultErrorCallback);
  char text[256];
  EXPECT_STRNE(GetMessageText(1506, text, sizeof text), "Unassigned %d");
}

}  // namespace
}  // namespace quob::runtime
