// SUR through programs against outside values: the Grunfeld system (General Electric and
// Westinghouse) against systemfit (tests/programs/sur/make_grunfeld.R); robust, HAC and
// clustered sandwiches, two-step systems GMM (moment-product, lagged Kronecker and
// clustered weights), two-stage least squares under a weight never updated and the robust
// three-stage covariance against numpy (fixtures/make_sur_sandwich.py); the model's copies.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "estimation/estimation_state_reset.h"
#include "estimation/least_squares/instrument_list.h"
#include "estimation/least_squares/last_regression_builtins.h"
#include "estimation/least_squares/regression_results.h"
#include "instructions/data/tests/data_program_fixture.h"
#include "instructions/regression/linear/moment_instructions.h"
#include "instructions/regression/systems/sur_instruction.h"
#include "interpreter/blocks/declarations.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/instructions/equation_handlers.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "language/language_reset.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/symbol_table.h"

namespace quob::regression {
namespace {

// A path that can't be opened gives an empty string rather than an error, so a missing fixture
// first shows when the program that reads it fails.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Maps the first field of each row to the numbers after it: a row "k,1.5,2" gives expected["k"] =
// {1.5, 2}. Rows that repeat a name append to the same vector. A field that isn't a number makes
// std::stod throw, and an absent file yields an empty map, so the tests' at() then throws.
std::map<std::string, std::vector<double>> ReadExpected(const std::string& path) {
  std::map<std::string, std::vector<double>> expected;
  std::ifstream in(path);
  std::string line;
  // The heading row is dropped unread; without this its column names would reach std::stod.
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string name, v;
    std::getline(fields, name, ',');
    while (std::getline(fields, v, ',')) expected[name].push_back(std::stod(v));
  }
  return expected;
}

class SurTest : public datainstr::testing::DataProgramTest {
 protected:
  // The base fixture is set up before any handler is installed. The instrument list and the last
  // regression are cleared so that a test can't pass on results left by an earlier one.
  void SetUp() override {
    DataProgramTest::SetUp();
    interp::InstallInterpreterHandlers();
    interp::InstallBuiltinBodies();
    interp::InstallBlockInstructionHandlers();
    interp::InstallEquationHandlers();
    InstallSurHandler();
    InstallMomentHandlers();
    estimation::ResetInstrumentList();
    estimation::ResetLastRegression();
    estimation::InstallLastRegressionBuiltins();
    estimation::InstallEstimationReset();
  }
  void TearDown() override {
    // The hook is cleared before the base class tears down, so nothing done there can call back
    // through it.
    language::SetStateResetHook(nullptr);
    estimation::ResetLastRegression();
    DataProgramTest::TearDown();
  }
  static language::SymbolEntry Symbol(const char* name) {
    // The entry starts zeroed and a failed lookup is recorded without stopping the test; Scalar
    // and Array then test the object pointer before they read through it.
    language::SymbolEntry entry{};
    EXPECT_TRUE(language::FindSymbol(name, &entry, 0)) << name;
    return entry;
  }
  static double Scalar(const char* name) {
    const language::SymbolEntry e = Symbol(name);
    // A variable without a value reads as -999, which fails the comparison instead of
    // dereferencing null.
    if (e.value.object == nullptr) return -999.0;
    // Integer variables are stored as 64-bit integers, so their bytes must not be read as a
    // double; any other type is taken to be real.
    if (e.type == language::kTypeInteger) return static_cast<double>(*static_cast<std::int64_t*>(e.value.object));
    return *static_cast<double*>(e.value.object);
  }
  static std::vector<double> Array(const char* name) {
    const auto* m = static_cast<const language::MATRIX*>(Symbol(name).value.object);
    // An absent or unallocated matrix becomes an empty vector, which the size check in ExpectClose
    // reports.
    if (m == nullptr || m->RawData() == nullptr) return {};
    const auto* d = static_cast<const double*>(m->RawData());
    return std::vector<double>(d, d + m->ElementCount());
  }
  static std::string Fixture(const char* name) {
    return std::string(QUOB_SOURCE_DIR) + "/instructions/regression/tests/fixtures/" + name;
  }
  // Runs the program on a copy of a fixture named data.csv; fails the test on an error.
  void RunOn(const char* csv, const std::string& program) {
    folder.Write("data.csv", Slurp(Fixture(csv)));
    const auto r = Run("OPEN DATA " + folder.File("data.csv") + "\n" + program);
    // The assertion returns from this function only; the calling test carries on with its own
    // checks.
    ASSERT_EQ(r.status, 0) << r.output;
  }
  // Every element within a relative tolerance of the expected values.
  static void ExpectClose(const std::vector<double>& got, const std::vector<double>& want, double tolerance,
                          const std::string& what) {
    // Stops here on a size mismatch, since the loop indexes both vectors by the length of got.
    ASSERT_EQ(got.size(), want.size()) << what;
    // The bound is relative only above one in magnitude: at 1e-9 an expected 250 allows 2.5e-7,
    // while an expected 0.01 allows 1e-9. A tolerance of zero demands equality.
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], want[i], tolerance * std::max(1.0, std::fabs(want[i]))) << what << " element " << i;
  }
};

// Ends in a newline so that each test can append its own instructions directly.
const char* const kGrunfeld =
    "DATA(FORMAT=CSV,ORG=COL) / IGE FGE CGE IWH FWH CWH\n"
    "EQUATION GEEQ IGE\n# CONSTANT FGE CGE\nEQUATION WHEQ IWH\n# CONSTANT FWH CWH\n";

// Σ (lower triangle), log|Σ| and the concentrated log likelihood of the last SUR.
std::vector<double> SigmaForms() {
  // Only the first three stored elements are taken, the whole packed triangle of a two-equation Σ;
  // the caller appends the log determinant and the likelihood. A SUR must have set %SIGMA
  // beforehand.
  std::vector<double> v = [] {
    language::SymbolEntry e{};
    language::FindSymbol("%SIGMA", &e, 0);
    const auto* m = static_cast<const language::MATRIX*>(e.value.object);
    const auto* d = static_cast<const double*>(m->RawData());
    return std::vector<double>(d, d + 3);
  }();
  return v;
}

TEST_F(SurTest, GrunfeldSystemMatchesSystemfit) {
  const auto expected = ReadExpected(std::string(QUOB_SOURCE_DIR) + "/tests/programs/sur/grunfeld_expected.csv");
  struct Case {
    const char* options;
    const char* key;
    double tolerance;
  };
  // The second case iterates until its convergence criterion is met, and is held to a looser
  // tolerance than the default run.
  const Case cases[] = {{"NOPRINT,NOSIGMA", "sur", 1e-9}, {"ITERS=500,CVCRIT=1e-12,NOPRINT,NOSIGMA", "isur", 1e-7}};
  for (const Case& c : cases) {
    RunOn("grunfeld.csv", std::string(kGrunfeld) + "SUR(" + c.options + ") 2\n# GEEQ\n# WHEQ\n");
    const std::string key = c.key;
    ExpectClose(Array("%BETA"), expected.at(key + "_beta"), c.tolerance, key + " coefficients");
    ExpectClose(Array("%STDERRS"), expected.at(key + "_se"), c.tolerance, key + " standard errors");
    // The order must match the expected row: three elements of Σ, then the log determinant, then
    // the log likelihood.
    std::vector<double> forms = SigmaForms();
    forms.push_back(Scalar("%LOGDET"));
    forms.push_back(Scalar("%LOGL"));
    ExpectClose(forms, expected.at(key + "_sigma"), c.tolerance, key + " sigma, log determinant, log likelihood");
  }
}

// The range starts at entry 2 because the instruments FGE{1} and FWH{1} have no value at entry 1.
TEST_F(SurTest, ThreeStageLeastSquaresMatchesSystemfit) {
  const auto expected = ReadExpected(std::string(QUOB_SOURCE_DIR) + "/tests/programs/sur/grunfeld_expected.csv");
  // The default update (every pass) with the default two passes: two-stage least squares,
  // then the factored weight from its residuals.
  RunOn("grunfeld.csv", std::string(kGrunfeld) +
                            "INSTRUMENTS CONSTANT CGE CWH FGE{1} FWH{1}\n"
                            "SUR(INSTRUMENTS,NOPRINT,NOSIGMA) 2 2 20\n# GEEQ\n# WHEQ\n");
  ExpectClose(Array("%BETA"), expected.at("3sls_beta"), 1e-8, "coefficients");
  ExpectClose(Array("%STDERRS"), expected.at("3sls_se"), 1e-8, "standard errors");
  // Five instruments in each of two equations give 10 moments; less the 6 coefficients, 4 degrees
  // of freedom remain.
  ExpectClose({Scalar("%JSTAT"), Scalar("%NDFJ")}, {expected.at("3sls_j")[0], 4.0}, 1e-8, "J and its degrees of freedom");
}

TEST_F(SurTest, SandwichesAndTwoStepGmmMatchTextbookFormulas) {
  const auto expected = ReadExpected(Fixture("sur_expected.csv"));
  // G3 numbers blocks of three consecutive entries: T = 1, 2, 3 give 1 and T = 4 gives 2. It
  // serves as the cluster variable of the clustered GMM weight.
  const std::string setup =
      "DATA(FORMAT=CSV,ORG=COL) / Y1 Y2 X1 X2 X3 Z1 Z2 Z3 G\n"
      "EQUATION E1 Y1\n# CONSTANT X1 X2\nEQUATION E2 Y2\n# CONSTANT X3\n"
      "INSTRUMENTS CONSTANT Z1 Z2 Z3 X2\n"
      "SET G3 = FIX((T+2)/3)\n";
  struct Case {
    const char* options;
    const char* array;
    const char* key;
  };
  // Each case names the options, the one output array to compare and its row in the expected file,
  // so coefficients and standard errors of one estimator take two runs.
  const Case cases[] = {
      {"NOPRINT,NOSIGMA", "%BETA", "sur_beta"},
      {"ROBUST,NOPRINT,NOSIGMA", "%STDERRS", "robust_se"},
      {"ROBUST,LAGS=2,LWINDOW=NEWEY,NOPRINT,NOSIGMA", "%STDERRS", "newey_se"},
      {"ROBUST,CLUSTER=G,NOPRINT,NOSIGMA", "%STDERRS", "cluster_se"},
      {"INSTRUMENTS,ZUDEP,NOPRINT,NOSIGMA", "%BETA", "gmm_beta"},
      {"INSTRUMENTS,ZUDEP,NOPRINT,NOSIGMA", "%STDERRS", "gmm_se"},
      {"INSTRUMENTS,CLUSTER=G3,NOPRINT,NOSIGMA", "%BETA", "gmm_cluster_beta"},
      {"INSTRUMENTS,CLUSTER=G3,NOPRINT,NOSIGMA", "%STDERRS", "gmm_cluster_se"},
      {"INSTRUMENTS,LAGS=2,LWINDOW=NEWEY,NOPRINT,NOSIGMA", "%BETA", "gmm_nozu_beta"},
      {"INSTRUMENTS,LAGS=2,LWINDOW=NEWEY,NOPRINT,NOSIGMA", "%STDERRS", "gmm_nozu_se"},
      {"INSTRUMENTS,UPDATE=NONE,NOPRINT,NOSIGMA", "%BETA", "2sls_beta"},
      {"INSTRUMENTS,ROBUST,NOPRINT,NOSIGMA", "%STDERRS", "3sls_robust_se"},
  };
  for (const Case& c : cases) {
    RunOn("sur_data.csv", setup + "SUR(" + c.options + ") 2\n# E1\n# E2\n");
    ExpectClose(Array(c.array), expected.at(c.key), 1e-9, c.key);
    // %JSTAT belongs to the latest run, so it is checked right after the ZUDEP run it describes.
    if (std::string(c.key) == "gmm_se") ExpectClose({Scalar("%JSTAT")}, expected.at("gmm_j"), 1e-9, "gmm J");
  }
}

TEST_F(SurTest, ModelKeepsTheCovarianceRangeAndCopiesOfTheSample) {
  RunOn("grunfeld.csv", std::string(kGrunfeld) +
                            "GROUP BOTH GEEQ WHEQ\n"
                            "SUR(MODEL=BOTH,NOPRINT,NOSIGMA,SMPL=T<>5,WEIGHT=1.0+T/20.0) * 1 20\n"
                            "COMPUTE CV = %MODELGETVCV(BOTH)\n");
  const auto* model = static_cast<const language::MODEL*>(Symbol("BOTH").value.object);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->first_entry, 1);
  EXPECT_EQ(model->last_entry, 20);
  // Zero tolerance: the model must hold exactly the Σ the instruction reported.
  ExpectClose(Array("CV"), Array("%SIGMA"), 0.0, "model covariance");
  // The instruction's temporaries are gone: the model holds arrays of its own.
  const language::ModelSample& sample = model->sample;
  ASSERT_EQ(sample.mask.size(), 20u);
  // The mask counts from zero, so entry 5, excluded by SMPL=T<>5, is element 4 and entry 6 is
  // element 5.
  EXPECT_EQ(sample.mask[4], 0);
  EXPECT_EQ(sample.mask[5], 1);
  // The weights are indexed by entry number, so 20 entries take 21 elements; entry 10 has 1.0 +
  // 10/20 = 1.5.
  ASSERT_EQ(sample.weight.size(), 21u);
  EXPECT_DOUBLE_EQ(sample.weight[10], 1.5);
  // The run gives no option for a spread or a map, so both stay empty.
  EXPECT_TRUE(sample.spread.empty());
  EXPECT_TRUE(sample.map.empty());
}

}  // namespace
}  // namespace quob::regression
