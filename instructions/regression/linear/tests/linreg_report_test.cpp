// LINREG's standard report: the fit statistics it publishes against numpy and scipy
// (fixtures/make_linreg_report.py), with and without PRINT, and what PRINT and VCV print.
#include <fstream>
#include <map>
#include <sstream>

#include "estimation/least_squares/last_regression_builtins.h"
#include "estimation/least_squares/regression_results.h"
#include "instructions/data/tests/data_program_fixture.h"
#include "instructions/regression/linear/linreg_instruction.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "language/symbol_table.h"

namespace quob::regression {
namespace {

// A file that cannot be opened gives an empty string and no error here, so a missing fixture shows
// up later, as a failed lookup or a failed run.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string FixturePath(const char* name) {
  return std::string(QUOB_SOURCE_DIR) + "/instructions/regression/tests/fixtures/" + name;
}

// Expected values by case and reserved variable name.
std::map<std::string, std::map<std::string, double>> Expected() {
  std::map<std::string, std::map<std::string, double>> out;
  std::istringstream lines(Slurp(FixturePath("linreg_report_expected.csv")));
  std::string line;
  // The first line is read and dropped, so its text never reaches stod, which throws on text that
  // is not a number.
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    // A row is case,variable,value: a row "OLS,%NOBS,24" is cut at its first two commas and stored
    // as out["OLS"]["%NOBS"] = 24.
    const std::size_t a = line.find(','), b = line.find(',', a + 1);
    out[line.substr(0, a)][line.substr(a + 1, b - a - 1)] = std::stod(line.substr(b + 1));
  }
  return out;
}

class LinregReportTest : public datainstr::testing::DataProgramTest {
 protected:
  // The last regression outlives a single program, so it is cleared both here and in TearDown;
  // otherwise a test could read the record of the one before it.
  void SetUp() override {
    DataProgramTest::SetUp();
    interp::InstallInterpreterHandlers();
    interp::InstallBuiltinBodies();
    InstallLinregHandler();
    estimation::ResetLastRegression();
    folder.Write("data.csv", Slurp(FixturePath("linreg_data.csv")));
  }
  void TearDown() override {
    estimation::ResetLastRegression();
    DataProgramTest::TearDown();
  }
  // The options are appended directly to the word LINREG, so they must be empty or bring their own
  // parentheses. A failing program marks the test as failed but still returns its output.
  std::string RunLinreg(const std::string& options) {
    const auto r = Run("OPEN DATA " + folder.File("data.csv") + "\nDATA(FORMAT=CSV,ORG=COL) / Y X Z W G\nLINREG" +
                       options + " Y\n# CONSTANT X Z\n");
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
  }
  static double Scalar(const char* name) {
    language::SymbolEntry e{};
    EXPECT_TRUE(language::FindSymbol(name, &e, 0)) << name;
    // The -999.0 stands in for a variable without storage, so the comparison fails instead of
    // reading through a null pointer.
    if (e.value.object == nullptr) return -999.0;
    // Integer variables are held as 64-bit integers; reading their bytes as a double would give a
    // meaningless number.
    if (e.type == language::kTypeInteger) return static_cast<double>(*static_cast<std::int64_t*>(e.value.object));
    return *static_cast<double*>(e.value.object);
  }
};

TEST_F(LinregReportTest, PublishedFitStatisticsMatchNumpyWithOrWithoutPrint) {
  const auto expected = Expected();
  struct Case {
    const char* name;
    const char* options;
    bool f_line;  // the weighted residuals of SPREAD do not sum to zero: no F
  } cases[] = {{"OLS", "", true}, {"OLS", "(NOPRINT)", true}, {"SPREAD", "(SPREAD=W)", false},
               {"SPREAD", "(SPREAD=W,NOPRINT)", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + c.options);
    const std::string output = RunLinreg(c.options);
    for (const auto& [name, value] : expected.at(c.name)) {
      if (!c.f_line && (name == "%FSTAT" || name == "%FSIGNIF")) continue;
      // The tolerance is relative above 1 in size and absolute below it: 250 may be off by 2.5e-8,
      // 0.01 by 1e-10.
      EXPECT_NEAR(Scalar(name.c_str()), value, 1e-10 * std::max(1.0, std::fabs(value))) << name;
    }
    const bool printed = std::string(c.options).find("NOPRINT") == std::string::npos;
    EXPECT_EQ(output.find("Usable Observations") != std::string::npos, printed) << output;
    // The data has 24 observations and the card three coefficients, hence 2 slopes in the
    // numerator and 24 - 3 = 21 degrees of freedom in the denominator.
    EXPECT_EQ(output.find("Regression F(2,21)") != std::string::npos, printed && c.f_line) << output;
    if (printed && !c.f_line) {
      EXPECT_NE(output.find("Weighted Least Squares"), std::string::npos);
    }
  }
}

TEST_F(LinregReportTest, VcvPrintsTheCovarianceTableAfterTheReportAndAlsoWithoutPrint) {
  const std::string both = RunLinreg("(VCV)");
  const std::size_t report = both.find("Linear Regression - Estimation by Least Squares");
  const std::size_t table = both.find("Covariance\\Correlation Matrix of Coefficients");
  ASSERT_NE(report, std::string::npos);
  ASSERT_NE(table, std::string::npos);
  EXPECT_LT(report, table);
  const std::string alone = RunLinreg("(VCV,NOPRINT)");
  EXPECT_EQ(alone.find("Linear Regression"), std::string::npos);
  EXPECT_NE(alone.find("Covariance\\Correlation Matrix of Coefficients"), std::string::npos);
  // NOPRINT without VCV must print no table, which shows that the one above came from VCV.
  EXPECT_EQ(RunLinreg("(NOPRINT)").find("Covariance"), std::string::npos);
}

}  // namespace
}  // namespace quob::regression
