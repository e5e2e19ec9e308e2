// INPUT, READ, ENTER and WRITE run in programs: values from the lines that follow, from files
// and from cards into scalars and arrays, and back out as table rows.
#include <cstdlib>
#include <cstring>

#include "instructions/data/tests/data_program_fixture.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/blocks/compiled_runner.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "language/matrix.h"
#include "language/symbol_table.h"

namespace quob::datainstr::testing {
namespace {

// Runs programs that move values between text, files, cards and variables, then looks at the
// variables or at the written bytes. Each test declares its targets in the program, and the
// helpers here find them by name in the symbol table once Run has returned. Units stay open after
// a run, so tests close DATA or COPY before a file is used again or read back. Matrix elements are
// compared in storage order, column by column, which is why expected lists often look transposed.
class InputWriteTest : public DataProgramTest {
 protected:
  // The base SetUp comes first, as it resets the shared state and installs the data instructions;
  // the interpreter's handlers, block compiler and builtins are added for programs that compute,
  // such as the one calling %CMPLX.
  void SetUp() override {
    DataProgramTest::SetUp();
    interp::InstallInterpreterHandlers();
    interp::InstallBlockCompiler();
    interp::InstallBuiltinBodies();
  }
  static void* Value(const char* name) {
    language::SymbolEntry entry;
    if (!language::FindSymbol(name, &entry, 1)) return nullptr;
    return entry.value.object;
  }
  // Dereferences without a null or type check, as Integer does too: the program must have declared
  // the name with the matching type.
  static double Real(const char* name) { return *static_cast<double*>(Value(name)); }
  static std::int64_t Integer(const char* name) { return *static_cast<std::int64_t*>(Value(name)); }
  static language::MATRIX* Array(const char* name) { return static_cast<language::MATRIX*>(Value(name)); }
  // Copies the elements out, reading them as doubles in storage order, so it suits real arrays
  // only.
  static std::vector<double> Elements(const char* name) {
    const language::MATRIX* m = Array(name);
    const auto* data = static_cast<const double*>(m->RawData());
    return std::vector<double>(data, data + m->ElementCount());
  }
};

TEST_F(InputWriteTest, InputTakesScalarsAndArraysFromTheLinesThatFollow) {
  // The first INPUT fills four targets across lines: X and N take 1.5 and 7, M takes six numbers
  // from the next two lines, and Y takes three. S then takes a whole line, blanks included.
  const interp::testing::RunResult r = Run(
      "DECLARE REAL X\nDECLARE INTEGER N\nDECLARE STRING S\nDECLARE RECT M(2,3)\nDECLARE SYMMETRIC Y(2)\n"
      "INPUT X N M Y\n1.5 7\n1 2 3\n4 5 6\n10 20 30\n"
      "INPUT S\nsome words here\n"
      "COMPUTE N = N + 1\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Real("X"), 1.5);
  EXPECT_EQ(Integer("N"), 8);  // the instruction after the values ran
  // Row by row from text: the first three values fill the first row.
  EXPECT_EQ(Elements("M"), (std::vector<double>{1, 4, 2, 5, 3, 6}));
  // A symmetric array from text takes its values in storage order.
  EXPECT_EQ(Elements("Y"), (std::vector<double>{10, 20, 30}));
  EXPECT_STREQ(static_cast<const char*>(Value("S")), "some words here");
}

TEST_F(InputWriteTest, VariableLengthReadsTakeOneLineOrAll) {
  folder.Write("three.txt", "1 2\n3 4 5\n6\n");
  const std::string open = "OPEN DATA " + folder.File("three.txt") + "\n";
  const struct {
    std::string instruction;
    std::vector<double> values;
  } cases[] = {
      {"INPUT(VAR) V\n1 2\nCOMPUTE V(1) = V(1) + 10\n", {11, 2}},  // the next line is an instruction again
      {open + "READ(VAR,SINGLE) V\n", {1, 2}},
      {open + "READ(VAR) V\n", {1, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instruction);
    const interp::testing::RunResult r = Run("DECLARE VECTOR V\n" + c.instruction);
    // Closed before the assertion, so that the next case opens three.txt from its start even when
    // this one fails.
    runtime::ResolveUnitAlias(runtime::FindUnit(runtime::GetUnitTable(), "DATA", runtime::kFindOrCreate))->Close();
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Elements("V"), c.values);
  }
}

TEST_F(InputWriteTest, ShortageOfValuesIsAnErrorUnlessAStatusIsAsked) {
  folder.Write("two.txt", "1 2\n");
  // Three elements are wanted and the file has two values. With STATUS the run goes on and OK gets
  // 0, which the COMPUTE turns into 10; that also shows the later instruction ran.
  const interp::testing::RunResult quiet =
      Run("DECLARE VECTOR V(3)\nDECLARE INTEGER OK\nOPEN DATA " + folder.File("two.txt") +
          "\nREAD(STATUS=OK) V\nCOMPUTE OK = OK + 10\n");
  runtime::ResolveUnitAlias(runtime::FindUnit(runtime::GetUnitTable(), "DATA", runtime::kFindOrCreate))->Close();
  ASSERT_EQ(quiet.status, 0) << quiet.output;
  EXPECT_EQ(Integer("OK"), 10);

  const interp::testing::RunResult loud = Run("DECLARE VECTOR V(3)\nOPEN DATA " + folder.File("two.txt") + "\nREAD V\n");
  runtime::ResolveUnitAlias(runtime::FindUnit(runtime::GetUnitTable(), "DATA", runtime::kFindOrCreate))->Close();
  EXPECT_EQ(loud.status, 1);
  // The same shortage without STATUS ends the run with an error.
  EXPECT_EQ(runtime::LastErrorNumber, 1839) << loud.output;
}

TEST_F(InputWriteTest, ReadErrors) {
  const struct {
    const char* program;
    int error;
  } cases[] = {
      {"DECLARE REAL X\nREAD(FORMAT=QUO) X\n", 1843},
      {"DECLARE VECTOR V\nDECLARE REAL X\nINPUT(VAR) V X\n1\n", 1205},
      {"DECLARE RECT M\nINPUT M\n1\n", 601},
      {"DECLARE EQUATION E\nINPUT E\n1\n", 1847},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const interp::testing::RunResult r = Run(c.program);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(runtime::LastErrorNumber, c.error) << r.output;
  }
}

TEST_F(InputWriteTest, EnterTakesTheValuesOfTheCard) {
  // ENTRIES=N reports how many values the VARYING card held, here 5. M gets 1 2 3 4 in storage
  // order, where INPUT would have filled it row by row.
  const interp::testing::RunResult r = Run(
      "DECLARE VECTOR V\nDECLARE INTEGER N\nDECLARE REAL X\nDECLARE INTEGER K\nDECLARE RECT M(2,2)\n"
      "ENTER(VARYING,ENTRIES=N) V\n# 5 4 3 2 1\n"
      "ENTER X K\n# 2.5 9\n"
      "ENTER M\n# 1 2 3 4\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Elements("V"), (std::vector<double>{5, 4, 3, 2, 1}));
  EXPECT_EQ(Integer("N"), 5);
  EXPECT_EQ(Real("X"), 2.5);
  EXPECT_EQ(Integer("K"), 9);
  EXPECT_EQ(Elements("M"), (std::vector<double>{1, 2, 3, 4}));  // storage order

  // The card holds exactly the five values M and X would need, so the error comes from mixing an
  // array with another target and not from a shortage.
  const interp::testing::RunResult mixed = Run("DECLARE RECT M(2,2)\nDECLARE REAL X\nENTER M X\n# 1 2 3 4 5\n");
  EXPECT_EQ(mixed.status, 1);
  EXPECT_EQ(runtime::LastErrorNumber, 1206) << mixed.output;
}

TEST_F(InputWriteTest, WriteGivesALinePerScalarAndPerMatrixRow) {
  const interp::testing::RunResult r = Run(
      "DECLARE REAL X\nDECLARE INTEGER N\nDECLARE COMPLEX Z\nDECLARE RECT M(2,3)\n"
      "COMPUTE X = 0.25\nCOMPUTE N = 3\nCOMPUTE Z = %CMPLX(1.5,-2)\n"
      "COMPUTE M = ||1,2,3|4,5,6||\nSET A 1 3 = T\n"
      "WRITE X N A Z M\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // The series A adds no line between N and Z. A complex value gives its two parts on one line,
  // and a blank follows each number, the last of a line included.
  EXPECT_EQ(r.output, "0.25 \n3 \n1.5 -2 \n1 2 3 \n4 5 6 \n");
}

TEST_F(InputWriteTest, BinaryWriteGivesTheElementsInColumnOrder) {
  const interp::testing::RunResult r = Run("DECLARE RECT M(2,3)\nCOMPUTE M = ||1,2,3|4,5,6||\nOPEN COPY " +
                                           folder.File("m.bin") + "\nWRITE(UNIT=COPY,FORMAT=BINARY) M\n");
  ASSERT_EQ(r.status, 0) << r.output;
  runtime::ResolveUnitAlias(runtime::FindUnit(runtime::GetUnitTable(), "COPY", runtime::kFindOrCreate))->Close();
  const std::string bytes = folder.Read("m.bin");
  // Six doubles and nothing else: the file has no header or record marks.
  ASSERT_EQ(bytes.size(), 6 * sizeof(double));
  double values[6];
  std::memcpy(values, bytes.data(), sizeof values);
  EXPECT_EQ(std::vector<double>(values, values + 6), (std::vector<double>{1, 4, 2, 5, 3, 6}));
}

// numpy's loadtxt reads the file WRITE made back as the same 3 x 2 matrix.
TEST_F(InputWriteTest, NumpyLoadtxtReadsWhatWriteWrote) {
  // A nonzero result means that python3 or numpy cannot be used here, so the test is skipped
  // instead of failing.
  if (std::system("/usr/bin/python3 -c 'import numpy' 2>/dev/null") != 0) GTEST_SKIP() << "no numpy";
  const interp::testing::RunResult r = Run("DECLARE RECT M(3,2)\nCOMPUTE M = ||1.25,-2|1.0E-3,4000.5|-0.5,6||\n"
                                           "OPEN COPY " + folder.File("m.txt") + "\nWRITE(UNIT=COPY) M\n");
  ASSERT_EQ(r.status, 0) << r.output;
  runtime::ResolveUnitAlias(runtime::FindUnit(runtime::GetUnitTable(), "COPY", runtime::kFindOrCreate))->Close();
  // The script prints the shape and then the elements row by row; ndmin=2 keeps the result
  // two-dimensional, so that both shape numbers exist.
  const std::string command = "/usr/bin/python3 -c \"import numpy as np; a = np.loadtxt('" + folder.File("m.txt") +
                              "', ndmin=2); print(a.shape[0], a.shape[1], *a.ravel())\" > " + folder.File("np.txt");
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::istringstream in(folder.Read("np.txt"));
  int rows = 0, cols = 0;
  in >> rows >> cols;
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(cols, 2);
  std::vector<double> seen(6);
  // A value missing from the output leaves its slot at 0, which matches no expected element.
  for (double& v : seen) in >> v;
  EXPECT_EQ(seen, (std::vector<double>{1.25, -2, 0.001, 4000.5, -0.5, 6}));  // row by row
}

}  // namespace
}  // namespace quob::datainstr::testing
