// USERMENU, INFOBOX, QUERY and SELECT make exactly the window calls their statements ask
// for, with recording hooks in place of the windows.
#include <gtest/gtest.h>

#include <string>

#include "interpreter/blocks/compiled_runner.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "interpreter/instructions/user_dialogs.h"
#include "interpreter/testing/program_test_util.h"
#include "runtime/errors/error_report.h"
#include "runtime/progress_hooks.h"

namespace quob::interp::testing {
namespace {

// Records dialog and progress calls as text, so that a statement's effect can be compared as one
// string. The hooks append to this shared string, each call ending in a semicolon, which makes
// order and arguments part of the comparison. The fixture puts the recorders in place and empties
// the string before a test, then restores the default hooks. Since the string keeps growing across
// runs, a test with several programs has to clear it before each one.
std::string calls;  // what the hooks were asked to do, one call after another

// A null pointer becomes the bare word null and an empty text becomes a pair of quotes, so an
// omitted argument and an empty one stay distinguishable in the expected strings.
std::string Text(const char* text) { return text == nullptr ? "null" : "\"" + std::string(text) + "\""; }

void RecordingHooks() {
  UserDialogHooks& h = GetUserDialogHooks();
  h.menu_define = [](const char* title, std::int64_t id) { calls += "define " + Text(title) + " " + std::to_string(id) + ";"; };
  h.menu_add_item = [](std::int64_t id, const char* text) { calls += "add " + std::to_string(id) + " " + Text(text) + ";"; };
  h.menu_modify_item = [](std::int64_t id, const char* text, std::int64_t enable, std::int64_t check) {
    calls += "modify " + std::to_string(id) + " " + Text(text) + " " + std::to_string(enable) + " " + std::to_string(check) + ";";
  };
  h.menu_run = [](const OptionRecord*) { calls += "run;"; };
  h.menu_remove = [](std::int64_t id) { calls += "remove " + std::to_string(id) + ";"; };
  h.query = [](const char* prompt, const char* initial_text, bool initial) -> std::int16_t {
    calls += "query " + Text(prompt) + " " + Text(initial_text) + " " + std::to_string(initial) + ";";
    // The answer 1 stands for an accepted dialog; no variable is filled in here.
    return 1;
  };
  // The two unnamed pointers for the picked values are left untouched, so only the choices offered
  // and the multiple flag are recorded. The status pointer may be null and is checked before 1 is
  // stored.
  h.select = [](const char* prompt, const std::vector<ChoiceItem>& choices, std::int64_t*, language::MATRIX*, bool multiple,
                std::int64_t* status) {
    calls += "select " + Text(prompt);
    for (const ChoiceItem& c : choices) calls += " [" + std::string(c.text) + "]=" + std::to_string(c.number);
    calls += multiple ? " multiple;" : ";";
    if (status != nullptr) *status = 1;
  };
  runtime::ProgressHooks& p = runtime::GetProgressHooks();
  p.begin_text = [](const char* text) { calls += "begin " + Text(text) + ";"; };
  p.text = [](const char* text) { calls += "text " + Text(text) + ";"; };
  // The cast to int keeps the record short: a bound of 5.0 is written as 5, not as 5.000000.
  p.range = [](double low, double high) { calls += "range " + std::to_string(static_cast<int>(low)) + " " + std::to_string(static_cast<int>(high)) + ";"; };
  p.step = [](double value) { calls += "step " + std::to_string(static_cast<int>(value)) + ";"; };
  p.end = [] { calls += "end;"; };
}

class UserDialogs : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    InstallBuiltinBodies();
    InstallInterpreterHandlers();
    InstallBlockCompiler();
    RecordingHooks();
    calls.clear();
  }
  // The recorders are process-wide, so they are taken out again here; otherwise tests that follow
  // would go on calling them.
  void TearDown() override {
    GetUserDialogHooks() = UserDialogHooks{};
    runtime::ResetProgressHooks();
    ProgramTest::TearDown();
  }
};

struct DialogCase {
  const char* program;
  // The expected record, compared in full except for the 1e300 case, whose empty string here is
  // not used.
  const char* calls;
  int error;  // the number of the error that ends the run, 0 when none
};

TEST_F(UserDialogs, EachStatementMakesItsCalls) {
  // In the modify records the last two numbers are enable and check: yes gives 2, no gives 1 and
  // an omitted option gives 0. The 403 case shows that items are handled one at a time, as item 4
  // is already modified when the bad item ends the run.
  const DialogCase cases[] = {
      {"usermenu(action=define,title=\"Tools\",id=3) 1>>\"First\" 2", "define \"Tools\" 3;add 1 \"First\";add 2 null;", 0},
      {"usermenu(action=define,title=\"Empty\")", "define \"Empty\" 0;", 0},
      {"usermenu(action=modify,enable=yes,check=no) 4>>\"Renamed\" 5", "modify 4 \"Renamed\" 2 1;modify 5 null 2 1;", 0},
      {"usermenu(action=modify) 4 *>>\"no id\"", "modify 4 null 0 0;", 403},
      {"usermenu 1>>\"ignored\"", "run;", 0},
      {"usermenu(act=rem,id=7) 1", "remove 7;", 0},
      {"infobox(action=define)", "begin \"Working\";", 0},
      {"infobox(action=define) \"\"", "begin \"\";", 0},
      {"infobox(action=define,progress,lower=5,upper=50) \"Busy\"", "begin \"Busy\";range 5 50;", 0},
      {"infobox \"Still busy\"", "text \"Still busy\";", 0},
      {"infobox(current=12)", "step 12;", 0},
      {"infobox(action=remove)", "end;", 0},
      {"compute r = 2.5\nquery(initial,prompt=\"Rate\") r", "query \"Rate\" \"2.500000\" 1;", 0},
      {"compute n = 42\nquery(initial) n", "query null \"42\" 1;", 0},
      {"compute r = 2.5\nquery r", "query null \"\" 0;", 0},
      {"compute r = 1e300\nquery(initial) r", "", 0},
      {"declare vector[integer] v(3)\ncompute v = ||7,3,12||\nselect(list=v,prompt=\"Which\") k",
       "select \"Which\" [               7]=7 [               3]=3 [              12]=12;", 0},
      {"declare vector[string] s(3)\ncompute s = ||\"a\",\"b\",\"c\"||\ndeclare vector[integer] picks\nselect(strings=s,limit=2) k picks",
       "select null [a]=1 [b]=2 multiple;", 0},
      {"declare vector[integer] v\ncompute st = 5\nselect(list=v,status=st) k\ndisplay st", "", 601},
      {"select k", "", 1221},
      {"select(regressors) k", "", 1401},
  };
  for (const DialogCase& c : cases) {
    calls.clear();
    // Cleared for each program, so that the number checked below comes from this run.
    runtime::LastErrorNumber = 0;
    const RunResult result = Run(c.program);
    // The reset at the start of every run removes the program's menus first.
    if (calls.rfind("remove 0;", 0) == 0) calls.erase(0, 9);
    // Only a prefix and a length are checked for this program, as the exact text depends on where
    // the cut falls. The prefix stops after ten digits because the double nearest 1e300 does not
    // print as a 1 followed by zeros alone.
    if (std::string(c.program).find("1e300") != std::string::npos) {
      // A value whose "%lf" form is longer than the text room is cut, never written past it.
      EXPECT_EQ(calls.rfind("query null \"1000000000", 0), 0u) << c.program;
      // The fixed part is 16 characters, so the limit is 271. Uncut, the value would take 308
      // characters: 301 digits, the point and six decimals.
      EXPECT_LE(calls.size(), std::string("query null \"\" 1;").size() + 255) << c.program;
      continue;
    }
    // A run that ends on an error closes the progress box on the way out.
    std::string made = calls;
    // Stripping is limited to failing runs, because infobox(action=remove) expects its own "end;"
    // and must not lose it. For example, "modify 4 null 0 0;end;" becomes "modify 4 null 0 0;".
    // The size test keeps the subtraction from wrapping below zero on a short record.
    if (c.error != 0)
      while (made.size() >= 4 && made.compare(made.size() - 4, 4, "end;") == 0) made.resize(made.size() - 4);
    EXPECT_EQ(made, c.calls) << c.program;
    EXPECT_EQ(result.status, c.error == 0 ? 0 : 1) << c.program << "\n" << result.output;
    if (c.error != 0) {
      EXPECT_EQ(runtime::LastErrorNumber, static_cast<std::int64_t>(c.error)) << c.program;
    }
  }
}

TEST_F(UserDialogs, AnEmptyChoiceListNeverOpensTheDialog) {
  // No series is declared, so there is nothing to choose from. Unlike the empty vector given as
  // list=, which ends in error 601, this finishes normally. The starting value 5 differs both from
  // the 1 the select hook would store and from the 0 looked for in the output.
  const RunResult result = Run("compute st = 5\nselect(series,status=st) k\ndisplay st");
  EXPECT_EQ(calls, "remove 0;");  // the reset's removal of program menus, and no dialog
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.output.find('0'), std::string::npos) << result.output;
}

}  // namespace
}  // namespace quob::interp::testing
