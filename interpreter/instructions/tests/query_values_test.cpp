// The query dialog's typed line read into the variables of QUERY: a hook types one line
// per case, as the dialog does when OK is pressed, and answers what the parser answers.
#include <gtest/gtest.h>

#include <string>

#include "interpreter/blocks/compiled_runner.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "interpreter/instructions/query_values.h"
#include "interpreter/instructions/user_dialogs.h"
#include "interpreter/testing/program_test_util.h"
#include "runtime/application_hooks.h"

namespace quob::interp::testing {
namespace {

const char* typed = "";  // the line the user types
std::string alerts;      // the alert boxes shown, one after another

// The text with each run of blanks made one blank, so that cases need not count columns.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

class QueryValues : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    InstallBuiltinBodies();
    InstallInterpreterHandlers();
    InstallBlockCompiler();
    GetUserDialogHooks().query = [](const char*, const char*, bool) -> std::int16_t {
      bool accepted = false;
      QueryParseValues(&accepted, typed);
      return accepted ? 1 : 0;
    };
    saved_alert_ = runtime::GetApplicationHooks().alert_box;
    runtime::GetApplicationHooks().alert_box = [](const char* text) { alerts += std::string(text) + "|"; };
  }
  void TearDown() override {
    GetUserDialogHooks() = UserDialogHooks{};
    runtime::GetApplicationHooks().alert_box = saved_alert_;
    ProgramTest::TearDown();
  }
  void (*saved_alert_)(const char*) = nullptr;
};

struct QueryCase {
  const char* statements;  // after the set-up
  const char* line;        // typed
  const char* shown;       // what "display st" and the targets print
  const char* alert;       // a text the alerts must hold ("" for no alert at all)
};

TEST_F(QueryValues, TypedLinesAsTheDialogHandsThemOver) {
  const char* setup = "compute a = 0.0, b = 0.0, n = 0, st = 9\ndeclare label l\ndeclare string s\n"
                      "compute l = \"none\", s = \"none\"\n";
  const QueryCase cases[] = {
      {"query(status=st) a b\ndisplay st a b", "1, 2", "1 1.00000 2.00000", ""},
      {"query(status=st) a b\ndisplay st a b", "  1   2  ", "1 1.00000 2.00000", ""},
      {"query(status=st) a b\ndisplay st a b", "1", "0 1.00000 0.00000", ""},
      {"query(status=st) a b\ndisplay st a b", "1,", "0 1.00000 0.00000", ""},
      {"query(status=st) a b\ndisplay st", "1 +* 2", "0", "missing in front of *"},
      {"query(status=st) a b\ndisplay st", "1 undefinedname", "0", "UNDEFINEDNAME"},
      {"compute b = 4\nquery(status=st) a\ndisplay st a", "b*2.5", "1 10.00000", ""},
      {"query(status=st) n a\ndisplay st n a", "7 -0.5", "1 7 -0.50000", ""},
      {"query(status=st,verify=a>5) a\ndisplay st a", "3", "0 3.00000", "Illegal Value|"},
      {"query(status=st,verify=a>5,errors=\"Must be above 5\") a\ndisplay st a", "3", "0 3.00000", "Must be above 5|"},
      {"query(status=st,verify=a>5) a\ndisplay st a", "8", "1 8.00000", ""},
      {"query(status=st) l s\ndisplay st l s", "abc  hello world", "1 abc hello world", ""},
      {"query(status=st) s\ndisplay st s", "\"quoted\"", "1 quoted", ""},
      {"declare vector v(2)\ncompute v = ||5,6||\nquery(status=st) v a\ndisplay st a v(1)", "4", "1 4.00000 5.00000", "cannot be read from the query line"},
  };
  for (const QueryCase& c : cases) {
    typed = c.line;
    alerts.clear();
    const RunResult result = Run(std::string(setup) + c.statements);
    SCOPED_TRACE(std::string(c.statements) + " typed [" + c.line + "]");
    EXPECT_EQ(result.status, 0) << result.output;  // a refused line never stops the run
    EXPECT_NE(Squeezed(result.output).find(c.shown), std::string::npos) << result.output;
    if (c.alert[0] == '\0') EXPECT_EQ(alerts, "");
    else EXPECT_NE(alerts.find(c.alert), std::string::npos) << alerts;
  }
}

TEST_F(QueryValues, ErrorModeAndCallbackAreRestored) {
  typed = "+* 2";
  alerts.clear();
  const runtime::ErrorCallback before = runtime::GetErrorCallback();
  const RunResult result = Run("compute a = 0\nquery a\ncompute a = 1 +* 2");
  EXPECT_EQ(runtime::GetErrorCallback(), before);
  EXPECT_NE(alerts.find("missing in front of *"), std::string::npos) << alerts;
  EXPECT_EQ(result.status, 1);  // the program's own error is an error of the run again
  // The typed line's error went to the alert box, the program's own to the output.
  EXPECT_NE(result.output.find("## A value is missing in front of *"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("##"), result.output.rfind("##")) << result.output;
}

}  // namespace
}  // namespace quob::interp::testing
