// Outside commands: word splitting without a shell, the output lines, capture, folder,
// programs that cannot start and the stop request.
#include <gtest/gtest.h>

#include <filesystem>


#include <cerrno>
#include <chrono>
#include <thread>

#include "app/outside_command.h"
#include "app/tests/app_test_support.h"
#include "runtime/thread_manager.h"

namespace quob::app {
namespace {

using app_testing::KeptOutput;
using app_testing::TempFolder;
using Lines = std::vector<std::string>;

// Each kind of quote hides blanks and the other kind of quote, and the marks themselves are
// dropped. Quoted and bare stretches that touch join into one word, so a"b c"d gives ab cd, while
// a bare '' still yields an empty word.
TEST(OutsideCommand, SplitsWordsAtBlanksOutsideQuotes) {
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"", {}},
      {"  \t ", {}},
      {"ls -l  /tmp", {"ls", "-l", "/tmp"}},
      {"printf \"%s|\" \"a b\" c", {"printf", "%s|", "a b", "c"}},
      {"echo 'it\"s' \"x'y\"", {"echo", "it\"s", "x'y"}},
      {"echo a\"b c\"d ''", {"echo", "ab cd", ""}},
      {"echo a;b $HOME `id` |", {"echo", "a;b", "$HOME", "`id`", "|"}},
  };
  for (const auto& [text, words] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(SplitCommandWords(text), words);
  }
}

// A value's quote marks are characters: they never group or join words.
TEST(OutsideCommand, ValueWordsSplitAtBlanksOnly) {
  // The last case keeps the two quote marks as a word of two characters; in a command, an empty
  // quoted pair like '' yields an empty word instead.
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"", {}},
      {"  cat\ta\"b.txt  ", {"cat", "a\"b.txt"}},
      {"echo 'two words'", {"echo", "'two", "words'"}},
      {"\"\"", {"\"\""}},
  };
  for (const auto& [text, words] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(SplitValueWords(text), words);
  }
}

TEST(OutsideCommand, OutputLinesTakeTheFirstLineEndKind) {
  // Two expected pieces are right only while kOutputLineLength lies from 300 to 599: a smaller
  // limit would need a third piece, and above 600 substr throws.
  const std::string long_line(600, 'x');
  // This line fills the limit exactly, so its line end must close it without adding an empty line
  // before z.
  const std::string exact_line(kOutputLineLength, 'y');
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"last without end", {"last without end"}},
      {long_line + "\n", {long_line.substr(0, kOutputLineLength), long_line.substr(kOutputLineLength)}},
      {exact_line + "\nz\n", {exact_line, "z"}},
  };
  for (const auto& [bytes, lines] : cases) {
    SCOPED_TRACE(bytes.substr(0, 20));
    EXPECT_EQ(SplitOutputLines(bytes), lines);
  }
}

TEST(OutsideCommand, CapturedOutputReachesTheOutputUnit) {
  // The doubled backslashes reach printf as escapes, so the program itself produces the line ends.
  // Both kinds are printed as a plain newline, and a last line without an end gets one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"printf 'one\\r\\ntwo\\r\\n'", "one\ntwo\n"},
      {"printf 'one\\ntwo'", "one\ntwo\n"},
      {"true", ""},
      {"printf \"%s|\" \"a b\" c", "a b|c|\n"},
      {"echo a;b $HOME", "a;b $HOME\n"},  // no shell: nothing is expanded or chained
      {"sh -c \"echo out; echo err >&2\"", "out\nerr\n"},
  };
  for (const auto& [command, printed] : cases) {
    SCOPED_TRACE(command);
    KeptOutput output;
    EXPECT_TRUE(RunExternalCommand(command.c_str(), nullptr, true));
    EXPECT_EQ(output.Text(), printed);
  }
}

TEST(OutsideCommand, RunsInTheGivenFolder) {
  TempFolder folder;
  KeptOutput output;
  EXPECT_TRUE(RunExternalCommand("pwd", folder.Path().c_str(), true));
  EXPECT_EQ(output.Text(), folder.Path() + "\n");
}

TEST(OutsideCommand, ProgramsThatCannotStartAnswerFalse) {
  TempFolder folder;
  // The five characters of "echo " come on top of kCommandLineLength letters, which puts the
  // command over the limit and gives E2BIG.
  const std::string too_long = "echo " + std::string(kCommandLineLength, 'a');
  struct Case {
    std::string command;
    const char* folder;
    int error;
  };
  // Case stores only a pointer, so this string needs a name that outlives the table; c_str() of a
  // temporary would dangle.
  const std::string missing_folder = folder.File("missing");
  const Case cases[] = {
      {"quob-no-such-program-here", nullptr, ENOENT},
      {"", nullptr, ENOENT},
      {too_long, nullptr, E2BIG},
      {"pwd", missing_folder.c_str(), ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.substr(0, 30));
    KeptOutput output;
    // Cleared for each case, so that the value checked below cannot be left over from an earlier
    // one. It is read before the uncaptured call, which may change it again.
    errno = 0;
    EXPECT_FALSE(RunExternalCommand(c.command.c_str(), c.folder, true));
    EXPECT_EQ(errno, c.error);
    EXPECT_FALSE(RunExternalCommand(c.command.c_str(), c.folder, false));
    EXPECT_EQ(output.Text(), "");
  }
}

TEST(OutsideCommand, WithoutCaptureTheProgramRunsOnByItself) {
  TempFolder folder;
  // The double quotes keep the whole script in one word for sh -c. The redirection works because
  // sh reads it; the word splitter treats > as text.
  const std::string command = "sh -c \"echo ran > " + folder.File("mark") + "\"";
  KeptOutput output;
  EXPECT_TRUE(RunExternalCommand(command.c_str(), nullptr, false));
  // The call does not wait for the program, so the file is polled for at most 200 times 25 ms, 5
  // seconds.
  for (int i = 0; i < 200 && folder.Read("mark").empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_EQ(folder.Read("mark"), "ran\n");
  EXPECT_EQ(output.Text(), "");
}

// The background sleep inherits the shell's standard output, so the pipe can stay open for about 3
// seconds after the shell has ended, and end of file alone does not mark the program's end.
TEST(OutsideCommand, OutputIsCollectedWhenAProgramLeavesAChildHoldingThePipe) {
  KeptOutput output;
  EXPECT_TRUE(RunExternalCommand("sh -c \"sleep 3 & echo done\"", nullptr, true));
  EXPECT_EQ(output.Text(), "done\n");
}

TEST(OutsideCommand, StopRequestEndsTheProgramAndRaisesError1) {
  TempFolder folder;
  // exec replaces the shell without changing its process number, so the number written by echo $$
  // is that of the sleep to be stopped.
  const std::string command = "sh -c \"echo $$ > " + folder.File("pid") + "; exec sleep 60\"";
  // Taken before the second thread starts: inside the lambda the same call would be made from the
  // stopper, not from the thread that runs the command.
  runtime::EThread* self = runtime::EThreadManager::CallingThread();
  std::thread stopper([self, &folder] {
    // Waiting up to 10 seconds for the number makes the request arrive while the program runs. The
    // request is sent even if the file stays empty.
    for (int i = 0; i < 400 && folder.Read("pid").empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    self->RequestCancel();
  });
  KeptOutput output;
  int thrown = -1;
  try {
    RunExternalCommand(command.c_str(), nullptr, true);
  } catch (int number) {
    thrown = number;
  }
  stopper.join();
  EXPECT_EQ(thrown, 1);
  // The request is used up by the error, so it does not also stop whatever this thread runs next.
  EXPECT_FALSE(self->CancelSet());
  // stoi drops the newline that echo wrote. An ended child that nobody waited for would keep its
  // /proc entry, so the missing entry proves both steps.
  const std::string pid = std::to_string(std::stoi(folder.Read("pid")));
  EXPECT_FALSE(std::filesystem::exists("/proc/" + pid));  // ended and reaped
  EXPECT_EQ(output.Text(), "");
}

}  // namespace
}  // namespace quob::app
