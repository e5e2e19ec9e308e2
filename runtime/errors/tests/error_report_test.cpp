// Numbered errors and warnings: composition, delivery, error modes, traps, clean-up
// handlers, unwinding and internal faults.
#include "runtime/errors/error_report.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/application_hooks.h"
#include "runtime/errors/cleanup_handlers.h"
#include "runtime/text/formatter.h"
#include "runtime/units/unit.h"

namespace quob::runtime {
namespace {

// Gathers what both routes deliver: CaptureText adds the text as it is, and the alert stub from
// SetUp adds it behind "alert:", so a test can tell from the string which route was taken.
std::vector<std::string> g_texts;
// The answer 7 lets a test see that the callback's own result came back through ReportWarning or
// ReportParseWarning; a silent ReportParseWarning gives 2 instead.
int CaptureText(const char* text) {
  g_texts.emplace_back(text);
  return 7;
}

std::vector<std::string> g_calls;  // clean-up handlers and interpreter hooks, in order
// The handler argument is read as a C string, so one function serves for every named handler.
// Tests cast const away from their literals only to fit the void* parameter; nothing writes
// through it.
void Record(void* name) { g_calls.emplace_back(static_cast<const char*>(name)); }

// A device that keeps the output text.
class TextDevice : public UNITDEVICE {
 public:
  // Drops the type and joins all writes, so tests compare the marker, the text and its line end as
  // one string.
  bool WriteText(int, const char* text) override {
    out += text;
    return true;
  }
  std::string out;
};

constexpr const char* kMessages =
    "1504.Not enough memory: %.0lf bytes\n"
    "\n"
    "12.Ends in a carriage return\r\n"
    "20.Three   blanks   and\ta  tab %d\n"
    "30.Takes %s and %lf\n"
    "40.Counts %n characters\n"
    "41.Unknown %q conversion\n"
    "50.Nested %Y\n"
    "60.Plain text\n";

// Each case gets its own message file, a capturing callback and recording hooks.
class ErrorReport : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so each test of this fixture writes and later removes a
    // file of its own.
    path_ = testing::TempDir() + "/error_report_" +
            testing::UnitTest::GetInstance()->current_test_info()->name() + ".msg";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next line reads it.
    std::ofstream(path_, std::ios::binary) << kMessages;
    ASSERT_TRUE(OpenMessageFileAt(path_.c_str()));
    ResetErrorReporting();
    ResetFormatter();
    SetErrorCallback(CaptureText);
    g_texts.clear();
    g_calls.clear();
    // The hooks are process-wide, so copies are taken before the lines below replace them;
    // TearDown puts them back.
    saved_app_ = GetApplicationHooks();
    saved_interp_ = GetInterpreterHooks();
    GetInterpreterHooks() = {[] { g_calls.emplace_back("context"); },
                             [] { g_calls.emplace_back("trace"); },
                             [] { g_calls.emplace_back("reset"); }};
    GetApplicationHooks().alert_box = [](const char* text) { g_texts.push_back(std::string("alert:") + text); };
  }
  void TearDown() override {
    GetApplicationHooks() = saved_app_;
    GetInterpreterHooks() = saved_interp_;
    ResetErrorReporting();
    ResetFormatter();
    // Opens the built message file again, so tests that run later in this process do not look up
    // numbers in the short test file.
    OpenMessageFileAt(QUOB_BIN_DIR "/quoberrs.msg");
    std::filesystem::remove(path_);
  }
  // Runs the call and answers the integer it threw, or -1.
  static int Thrown(const std::function<void()>& call) {
    // Only an int is caught. The reports throw 0, so -1 stands apart as "the call returned
    // normally".
    try {
      call();
    } catch (int e) {
      return e;
    }
    return -1;
  }
  std::string path_;
  ApplicationHooks saved_app_;
  InterpreterHooks saved_interp_;
};

// Follows an untrapped error from end to end: the default callback prints on the output unit, the
// handlers run last pushed first, then come the trace and reset hooks, and 0 is thrown. The number
// stays in LastErrorNumber, and the handler stack is left empty.
TEST_F(ErrorReport, NormalErrorPrintsRunsHandlersTraceResetAndUnwinds) {
  UNIT unit("OUT");
  auto* device = new TextDevice;
  unit.SetDevice(device);
  SetOutputUnit(&unit);
  SetErrorCallback(DefaultErrorCallback);
  PushCleanupHandler(Record, const_cast<char*>("A"));
  PushCleanupHandler(Record, const_cast<char*>("B"));
  EXPECT_EQ(Thrown([] { ReportError(1504, 65536.0); }), 0);
  EXPECT_EQ(device->out, "## Not enough memory: 65536 bytes\n");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"B", "A", "trace", "reset"}));
  EXPECT_EQ(CleanupHandlerCount(), 0);
  EXPECT_EQ(LastErrorNumber, 1504);
}

// An int given for %lf is converted (3 shows as 3.000000), but a missing argument or an int for %s
// makes the report show the raw line with its number. For %Y the first argument is itself a
// format, and it too must find its arguments. Number 77 has no entry, so its argument goes unused.
TEST_F(ErrorReport, ComposedTexts) {
  const double value = 2.5;
  struct Case {
    int number;
    std::function<int()> report;
    std::string want;
  } cases[] = {
      {12, [] { return ReportWarning(12); }, "Ends in a carriage return"},
      {20, [] { return ReportWarning(20, 4); }, "Three blanks and\ta tab 4"},
      {30, [&] { return ReportWarning(30, "x", value); }, "Takes x and 2.500000"},
      {30, [] { return ReportWarning(30, "x", 3); }, "Takes x and 3.000000"},
      // Texts that cannot be formatted with what was passed are shown as their line.
      {30, [] { return ReportWarning(30, "x"); }, "30.Takes %s and %lf"},
      {30, [] { return ReportWarning(30, 5, 2.0); }, "30.Takes %s and %lf"},
      {30, [] { return ReportWarning(30); }, "30.Takes %s and %lf"},
      {40, [] { return ReportWarning(40, 1); }, "40.Counts %n characters"},
      {41, [] { return ReportWarning(41); }, "41.Unknown %q conversion"},
      {50, [] { return ReportWarning(50, "%d items", 3); }, "Nested 3 items"},
      {50, [] { return ReportWarning(50, "%d items"); }, "50.Nested %Y"},
      {77, [] { return ReportWarning(77, 1.0); }, "Unassigned 77"},
  };
  for (const Case& c : cases) {
    // Only the texts are cleared for each case. g_calls grows through the whole loop, so the check
    // after it finds 12 traces for the 12 cases.
    g_texts.clear();
    EXPECT_EQ(c.report(), 7);
    ASSERT_EQ(g_texts.size(), 1u) << c.want;
    EXPECT_EQ(g_texts[0], c.want);
    EXPECT_EQ(LastErrorNumber, c.number);
  }
  EXPECT_EQ(g_calls.size(), std::size(cases));  // a trace before every warning in mode 0
}

// The two texts are cut at different points. Text 5 is two characters in the file and passes 255
// only once %s is filled in; text 6 is already 400 characters long there, so TakeText cuts it at
// load.
TEST_F(ErrorReport, LongTextsAreCutTo255Characters) {
  const std::string wide(400, 'w');
  // Opening the stream truncates the file written by SetUp. The entries are held in memory, so the
  // new lines count only after the file is opened again.
  std::ofstream(path_, std::ios::binary) << "5.%s\n6." << wide << "\n";
  ASSERT_TRUE(OpenMessageFileAt(path_.c_str()));
  ReportWarning(5, wide.c_str());
  ReportWarning(6);
  ASSERT_EQ(g_texts.size(), 2u);
  EXPECT_EQ(g_texts[0], wide.substr(0, 255));
  EXPECT_EQ(g_texts[1], wide.substr(0, 255));
  // Ten bytes leave room for nine characters and the ending NUL, both for a text from the file and
  // for the one that stands for an unknown number.
  char buffer[10];
  EXPECT_STREQ(GetMessageText(6, buffer, sizeof buffer), "wwwwwwwww");
  EXPECT_STREQ(GetMessageText(99, buffer, sizeof buffer), "Unassigne");
}

// 1504 does have a line in the test file, so "Unassigned 1504" shows that closing took the entries
// away.
TEST_F(ErrorReport, WithoutMessageFileEveryMessageIsUnassigned) {
  CloseMessageFile();
  ReportWarning(1504, 1.0);
  ASSERT_EQ(g_texts.size(), 1u);
  EXPECT_EQ(g_texts[0], "Unassigned 1504");
}

// The trap starts with one handler on the stack. The error runs none, so "outer" and "inner" are
// both still there after the throw; ending the trap cuts the stack back to the one that was there
// at its start, and restores the mode and the callback.
TEST_F(ErrorReport, TrappedErrorGoesToTheAlertAndLeavesNoStaleHandlers) {
  PushCleanupHandler(Record, const_cast<char*>("outer"));
  // The same object goes to BeginErrorTrap and EndErrorTrap, so it has to live until the trap has
  // ended.
  ErrorTrapState trap;
  BeginErrorTrap(&trap);
  EXPECT_EQ(GetErrorMode(), kErrorModeTrapped);
  PushCleanupHandler(Record, const_cast<char*>("inner"));
  GetApplicationHooks().raise_error = [](int) {};  // a trap throws by itself
  EXPECT_EQ(Thrown([] { ReportError(60); }), 0);
  EXPECT_EQ(g_texts, (std::vector<std::string>{"alert:Plain text"}));
  EXPECT_TRUE(g_calls.empty());  // no handler, no trace, no reset
  EXPECT_EQ(CleanupHandlerCount(), 2);
  EndErrorTrap(&trap);
  EXPECT_EQ(CleanupHandlerCount(), 1);
  EXPECT_EQ(GetErrorMode(), kErrorModeNormal);
  EXPECT_EQ(GetErrorCallback(), CaptureText);
  ClearCleanupHandlers();
}

// Error 1506 unwinds without text, handlers or a stored number even in normal mode. In silent mode
// errors still throw 0 and leave LastErrorNumber alone, while ReportWarning stores its number and
// ReportParseWarning does not.
TEST_F(ErrorReport, SilentModeAndError1506) {
  PushCleanupHandler(Record, const_cast<char*>("A"));
  EXPECT_EQ(Thrown([] { ReportError(1506); }), 0);
  EXPECT_TRUE(g_texts.empty());
  EXPECT_EQ(LastErrorNumber, 0);
  EXPECT_TRUE(g_calls.empty());

  SetErrorMode(kErrorModeSilent);
  EXPECT_EQ(Thrown([] { ReportError(60); }), 0);
  EXPECT_EQ(Thrown([] { ReportParseError(60); }), 0);
  EXPECT_EQ(LastErrorNumber, 0);
  EXPECT_EQ(ReportParseWarning(60), 2);
  EXPECT_EQ(LastErrorNumber, 0);
  ReportWarning(12);
  EXPECT_EQ(LastErrorNumber, 12);
  EXPECT_TRUE(g_texts.empty());
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(CleanupHandlerCount(), 1);  // the catch point clears what unwinding left
  ClearCleanupHandlers();
}

// When the query answers true, "<<<<" goes to the output unit while the message goes to the
// callback. Parse reports call the context hook where others call the trace, and only the error
// adds a reset. "A" stays on the stack, so it has to be cleared at the end.
TEST_F(ErrorReport, ParseReportsMarkPrintContextAndRunNoHandlers) {
  UNIT unit("OUT");
  auto* device = new TextDevice;
  unit.SetDevice(device);
  SetOutputUnit(&unit);
  SetParseMarkerQuery([] { return true; });
  PushCleanupHandler(Record, const_cast<char*>("A"));
  EXPECT_EQ(Thrown([] { ReportParseError(60); }), 0);
  EXPECT_EQ(device->out, "<<<<\n");
  EXPECT_EQ(g_texts, (std::vector<std::string>{"Plain text"}));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"context", "reset"}));
  g_calls.clear();
  EXPECT_EQ(ReportParseWarning(12), 7);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"context"}));
  EXPECT_EQ(device->out, "<<<<\n<<<<\n");
  ClearCleanupHandlers();
}

// A raise_error hook that returns makes ReportError return as well, so code after a report can go
// on running. The hook is given 0, the value otherwise thrown, and not the message number 60.
TEST_F(ErrorReport, FlaggedRaisingReturnsToTheCaller) {
  // Being static, the variable can be set by a lambda that captures nothing; -1 would show that
  // the hook was not called.
  static int raised = -1;
  GetApplicationHooks().raise_error = [](int number) { raised = number; };
  ReportError(60);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(g_texts, (std::vector<std::string>{"Plain text"}));
}

// AbortInstruction only throws, and AbortWithReset calls the reset hook first unless an error trap
// is active. ResetAndAbort resets even then, so the single "reset" recorded inside the trap is its
// own.
TEST_F(ErrorReport, AbortOperations) {
  EXPECT_EQ(Thrown(AbortInstruction), 0);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(Thrown(AbortWithReset), 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"reset"}));
  g_calls.clear();
  ErrorTrapState trap;
  BeginErrorTrap(&trap);
  GetApplicationHooks().raise_error = [](int) {};
  EXPECT_EQ(Thrown(AbortWithReset), 0);  // no reset while trapped
  EXPECT_EQ(Thrown(ResetAndAbort), 0);
  EndErrorTrap(&trap);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"reset"}));
  EXPECT_TRUE(g_texts.empty());
}

// Handlers 0 to 24 are pushed and the pop drops 24, so 24 remain and run from 23 down to 0:
// order[0] is 23 and order[23] is 0.
TEST_F(ErrorReport, MoreThanTwentyHandlersAreAllKeptAndRunInReverse) {
  static std::vector<long> order;
  order.clear();
  for (long i = 0; i < 25; ++i) {
    PushCleanupHandler([](void* a) { order.push_back(reinterpret_cast<long>(a)); },
                       reinterpret_cast<void*>(i));
  }
  PopCleanupHandler();
  EXPECT_EQ(CleanupHandlerCount(), 24);
  EXPECT_EQ(Thrown([] { ReportError(60); }), 0);
  ASSERT_EQ(order.size(), 24u);
  for (long i = 0; i < 24; ++i) EXPECT_EQ(order[i], 23 - i);
  EXPECT_EQ(CleanupHandlerCount(), 0);
}

// The second handler runs first and reports error 12. That inner error runs "A", the only one
// left, and throws. A count of 1 shows that a handler is off the stack before it is called;
// otherwise the inner report would call it again.
TEST_F(ErrorReport, HandlerThatReportsAnErrorIsCalledOnce) {
  static int calls = 0;
  calls = 0;
  PushCleanupHandler(Record, const_cast<char*>("A"));
  PushCleanupHandler([](void*) {
    ++calls;
    ReportError(12);
  }, nullptr);
  EXPECT_EQ(Thrown([] { ReportError(60); }), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(g_calls.front(), "A");  // run by the inner error
  EXPECT_EQ(CleanupHandlerCount(), 0);
}

// A second thread reporting at the same time gets its own texts intact.
int CheckText(const char* text) {
  // Answers 0 for an intact text and 1 for a mixed one. ReportWarning passes this on, so the sum
  // in the test below is the number of damaged texts.
  const std::string t(text);
  return (t == "Takes a and 1.000000" || t == "Three blanks and\ta tab 9") ? 0 : 1;
}

TEST_F(ErrorReport, ConcurrentCompositionIsSafe) {
  // The usual callback and hooks append to g_texts and g_calls, which have no lock. This callback
  // stores nothing and the hooks are emptied, so the two threads share only the reporting code and
  // the atomic counter.
  SetErrorCallback(CheckText);
  GetInterpreterHooks() = {};
  std::atomic<int> bad{0};
  auto work = [&](bool first) {
    for (int i = 0; i < 500; ++i) {
      bad += first ? ReportWarning(30, "a", 1.0) : ReportWarning(20, 9);
    }
  };
  std::thread a(work, true);
  std::thread b(work, false);
  a.join();
  b.join();
  EXPECT_EQ(bad.load(), 0);
}

// Uses no fixture, as the fault ends the process. In the pattern, eight backslashes in the source
// are four in the string, which the regular expression reads as two literal ones.
TEST(ProgramBugDeathTest, ShowsSourceAndLineThenExitsWithStatus2) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ProgramBug("ememory", 927), testing::ExitedWithCode(2),
              "Program Bug:\\\\\\\\ememory Line 927");
}

}  // namespace
}  // namespace quob::runtime
