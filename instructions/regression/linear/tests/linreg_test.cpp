// LINREG through programs: certified linear datasets, weighted least squares and robust,
// HAC and clustered covariances against numpy, instrumental variables and GMM, LINREG(LAST)
// and the last-regression built-ins; CMOM, MCOV and INSTRUMENTS.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "estimation/least_squares/last_regression_builtins.h"
#include "estimation/least_squares/regression_results.h"
#include "instructions/data/tests/data_program_fixture.h"
#include "instructions/regression/linear/linreg_instruction.h"
#include "instructions/regression/linear/moment_instructions.h"
#include "estimation/least_squares/cross_moment_state.h"
#include "estimation/estimation_state_reset.h"
#include "estimation/least_squares/instrument_list.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/blocks/declarations.h"
#include "interpreter/instructions/equation_handlers.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "language/language_reset.h"
#include "language/matrix.h"
#include "language/symbol_table.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

// An unreadable file yields an empty string. JsonValues then finds no key in it, and the .at(0)
// lookups in Fit throw.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every string value of a key, in the order of the file (a JSON reader is not needed for
// the flat certified files).
std::vector<double> JsonValues(const std::string& text, const std::string& key) {
  std::vector<double> out;
  const std::string quoted = "\"" + key + "\"";
  // The opening quote is part of the search text, so "standard_deviation" does not match inside
  // "residual_standard_deviation", and the closing one keeps "r_squared" from matching
  // "r_squared_note".
  for (std::size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1)) {
    // For "estimate": "1.5" the search goes from the key to the colon, then to the quote that
    // opens the value, and cuts out 1.5. The value must be a quoted string; a bare number would
    // make the search run on to a later quote.
    const std::size_t open = text.find('"', text.find(':', at) + 1);
    out.push_back(std::stod(text.substr(open + 1, text.find('"', open + 1) - open - 1)));
  }
  return out;
}

// Counts agreeing digits as minus the base-10 logarithm of the relative error: 1.001 against 1
// gives 3. Equality is handled first, since log10(0) is infinite, and scores 17, about the
// precision of a double. A certified 0 allows no relative error, so the absolute size is used:
// 1e-8 scores 8.
double CorrectDigits(double value, double certified) {
  if (value == certified) return 17.0;
  if (certified == 0.0) return -std::log10(std::fabs(value));
  return -std::log10(std::fabs(value - certified) / std::fabs(certified));
}

// Base of the tests below: it registers the handlers that their programs use, starts from empty
// estimation state and offers readers for the variables a program leaves behind.
class LinregTest : public datainstr::testing::DataProgramTest {
 protected:
  void SetUp() override {
    DataProgramTest::SetUp();
    interp::InstallInterpreterHandlers();
    interp::InstallBuiltinBodies();
    interp::InstallBlockInstructionHandlers();
    InstallLinregHandler();
    InstallMomentHandlers();
    interp::InstallEquationHandlers();
    // The instrument list, the cross moments and the last regression persist between programs, so
    // without these resets a result could depend on the order in which the tests run.
    estimation::ResetInstrumentList();
    estimation::ResetCrossMomentState();
    estimation::ResetLastRegression();
    estimation::InstallLastRegressionBuiltins();
    estimation::InstallEstimationReset();
  }
  void TearDown() override {
    // Clears the state reset hook, so that nothing stays registered for programs run after this
    // fixture is gone.
    language::SetStateResetHook(nullptr);
    estimation::ResetLastRegression();
    DataProgramTest::TearDown();
  }

  // An unknown name fails the test but does not stop it; the entry starts zeroed, and the readers
  // below check its object pointer for null before using it.
  static language::SymbolEntry Symbol(const char* name) {
    language::SymbolEntry entry{};
    EXPECT_TRUE(language::FindSymbol(name, &entry, 0)) << name;
    return entry;
  }
  //! A REAL or INTEGER variable.
  static double Scalar(const char* name) {
    const language::SymbolEntry e = Symbol(name);
    if (e.value.object == nullptr) return -999.0;
    if (e.type == language::kTypeInteger) return static_cast<double>(*static_cast<std::int64_t*>(e.value.object));
    return *static_cast<double*>(e.value.object);
  }
  //! The elements of a REAL array variable.
  static std::vector<double> Array(const char* name) {
    // The elements are read as doubles without a look at the element type, so the name must be
    // that of a REAL array. An array without storage gives an empty vector, which the size checks
    // of the callers then catch.
    const auto* m = static_cast<const language::MATRIX*>(Symbol(name).value.object);
    if (m == nullptr || m->RawData() == nullptr) return {};
    const auto* d = static_cast<const double*>(m->RawData());
    return std::vector<double>(d, d + m->ElementCount());
  }
  //! Runs the program on a copy of a data file named data.csv; fails the test on an error.
  interp::testing::RunResult RunOn(const std::string& csv_path, const std::string& program) {
    // The copy has a fixed name, so a later call in the same test replaces the data of the earlier
    // one. The status check does not stop the caller, which goes on to read whatever variables
    // exist.
    folder.Write("data.csv", Slurp(csv_path));
    const auto r = Run("OPEN DATA " + folder.File("data.csv") + "\n" + program);
    EXPECT_EQ(r.status, 0) << r.output;
    return r;
  }
  std::string Fixture(const char* name) {
    return std::string(QUOB_SOURCE_DIR) + "/instructions/regression/tests/fixtures/" + name;
  }
};

// The design of a certified dataset: its regressors, built from the CSV columns.
struct Certified {
  const char* name;
  const char* columns;  // DATA list of the CSV
  const char* setup;    // SET lines for the powers
  const char* card;     // regressor card
  double digits;        // required for coefficients, standard errors, residual SD and R^2
};

// Builds each power from the one before: Powers(3) gives "SET X2 = X*X" and then "SET X3 = X2*X".
// The lines must therefore stay in ascending order. A degree below 2 gives no lines.
std::string Powers(int degree) {
  std::string text;
  for (int p = 2; p <= degree; ++p)
    text += "SET X" + std::to_string(p) + " = X" + (p == 2 ? "" : std::to_string(p - 1)) + "*X\n";
  return text;
}

// PowerCard(3, false) gives "# X X2 X3". The order matters, because Fit compares coefficients with
// the certified ones by position, and the names must be those that Powers creates.
std::string PowerCard(int degree, bool constant) {
  std::string card = constant ? "# CONSTANT X" : "# X";
  for (int p = 2; p <= degree; ++p) card += " X" + std::to_string(p);
  return card;
}

// The members start at 17, the score CorrectDigits gives for equality, and are lowered with min,
// so for coefficients and errors the worst element decides.
struct Digits {
  double coefficients = 17, errors = 17, sd = 17, rsquared = 17;
  double Least() const { return std::min({coefficients, errors, sd, rsquared}); }
};

class CertifiedTest : public LinregTest {
 public:
  //! With cmoment, the regression is taken from the cross moments of the regressors and Y.
  Digits Fit(const std::string& name, const std::string& columns, const std::string& setup, const std::string& card,
             bool cmoment = false) {
    const std::string base = std::string(QUOB_TEST_DATA) + "/nist/linear/" + name;
    // Y is added at the end of the regressors on the CMOM card because the regression needs the
    // products with Y and of Y itself from the same matrix. A variable left out of the moments
    // cannot be used afterwards.
    const std::string moments = cmoment ? "CMOM\n" + card + " Y\n" : "";
    RunOn(base + ".csv", "DATA(FORMAT=CSV,ORG=COL) / " + columns + "\n" + setup + moments + "LINREG(" +
                             (cmoment ? "CMOM," : "") + "NOPRINT) Y\n" + card + "\n");
    const std::string json = Slurp(base + ".certified.json");
    const std::vector<double> b = JsonValues(json, "estimate"), se = JsonValues(json, "standard_deviation");
    const std::vector<double> beta = Array("%BETA"), errors = Array("%STDERRS");
    Digits d;
    EXPECT_EQ(beta.size(), b.size()) << name;
    // The loop stops at the shorter list, since the size check above only records a failure and
    // does not leave the function.
    for (std::size_t i = 0; i < std::min(beta.size(), b.size()); ++i) {
      d.coefficients = std::min(d.coefficients, CorrectDigits(beta[i], b[i]));
      d.errors = std::min(d.errors, CorrectDigits(errors[i], se[i]));
    }
    const double sd = JsonValues(json, "residual_standard_deviation").at(0);
    // A certified residual SD of zero means an exact fit, where rounding still leaves a tiny
    // remainder. CorrectDigits would score a remainder of 1e-8 as 8 and miss the nine digits asked
    // for, so below 1e-6 the result counts as full and otherwise as 0.
    d.sd = sd == 0.0 ? (std::sqrt(Scalar("%SEESQ")) < 1e-6 ? 17.0 : 0.0) : CorrectDigits(std::sqrt(Scalar("%SEESQ")), sd);
    // Without a constant the certified R^2 is the uncentered one.
    const bool centred = json.find("\"r_squared_note\": \"centered\"") != std::string::npos;
    // %TRSQ divided by the number of observations gives the uncentered R^2: with %TRSQ 9.9 and 10
    // observations it is 0.99.
    const double r2 = centred ? Scalar("%RSQUARED") : Scalar("%TRSQ") / Scalar("%NOBS");
    d.rsquared = CorrectDigits(r2, JsonValues(json, "r_squared").at(0));
    return d;
  }
};

TEST_F(CertifiedTest, CertifiedDatasetsReachNineDigits) {
  const std::string xs = "X1 X2 X3 X4 X5 X6";
  struct Case {
    std::string name, columns, setup, card;
  };
  // The NoInt cards leave out CONSTANT and so exercise the uncentered R^2 in Fit. The Wampler sets
  // are polynomials of degree 5, so their cards carry six coefficients with the constant.
  const Case cases[] = {
      {"Norris", "Y X", "", "# CONSTANT X"},
      {"Pontius", "Y X", Powers(2), PowerCard(2, true)},
      {"NoInt1", "Y X", "", "# X"},
      {"NoInt2", "Y X", "", "# X"},
      {"Longley", "Y " + xs, "", "# CONSTANT " + xs},
      {"Wampler1", "Y X", Powers(5), PowerCard(5, true)},
      {"Wampler2", "Y X", Powers(5), PowerCard(5, true)},
      {"Wampler3", "Y X", Powers(5), PowerCard(5, true)},
  };
  // Directly from the data, and from the cross moments CMOM stored (in extended precision).
  for (const bool cmoment : {false, true})
    for (const Case& c : cases) {
      // The same design and card serve both passes, so the route through the stored moments is
      // held to the same nine digits as the direct one.
      const Digits d = Fit(c.name, c.columns, c.setup, c.card, cmoment);
      EXPECT_GE(d.coefficients, 9.0) << c.name << (cmoment ? " CMOM" : "");
      EXPECT_GE(d.errors, 9.0) << c.name << (cmoment ? " CMOM" : "");
      EXPECT_GE(d.sd, 9.0) << c.name << (cmoment ? " CMOM" : "");
      EXPECT_GE(d.rsquared, 9.0) << c.name << (cmoment ? " CMOM" : "");
    }
}

TEST_F(CertifiedTest, HardDatasetsKeepTheirReportedDigits) {
  for (const char* name : {"Wampler4", "Wampler5"}) {
    // Same degree 5 design as the other Wampler sets, with far larger residuals; the digits are
    // printed so that a gradual loss can be seen before the bound fails.
    const Digits d = Fit(name, "Y X", Powers(5), PowerCard(5, true));
    std::cout << name << ": coefficients " << d.coefficients << ", standard errors " << d.errors << ", residual SD "
              << d.sd << ", R^2 " << d.rsquared << " digits\n";
    EXPECT_GE(d.Least(), 9.0) << name;
  }
  // Filip's X'X fails the Cholesky pivot test; the QR pass keeps all 11 powers. The powers
  // stored as doubles already move the exact solution by about 1e-8 from the certified one.
  const Digits d = Fit("Filip", "Y X", Powers(10), PowerCard(10, true));
  std::cout << "Filip: coefficients " << d.coefficients << ", standard errors " << d.errors << ", residual SD "
            << d.sd << ", R^2 " << d.rsquared << " digits\n";
  // Observations less degrees of freedom is the number of coefficients kept: the constant and ten
  // powers. If one column were dropped as collinear, this would be 10.
  EXPECT_EQ(Scalar("%NOBS") - Scalar("%NDF"), 11.0);
  EXPECT_EQ(Scalar("%NFREE"), 12.0);
  // The bound is below nine digits because the data itself, once rounded to doubles, limits the
  // agreement to roughly eight.
  EXPECT_GE(d.Least(), 7.5);
}

// Rows "name,v1,v2,..." of a fixture, after its header line.
std::map<std::string, std::vector<double>> ReadExpected(const std::string& path) {
  // A row "OLS,0.5,0.25" becomes expected["OLS"] = {0.5, 0.25}. Rows with the same name are
  // appended to one vector, so a repeated name in a fixture would fail the size checks of the
  // tests.
  std::map<std::string, std::vector<double>> expected;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string name, v;
    std::getline(fields, name, ',');
    while (std::getline(fields, v, ',')) expected[name].push_back(std::stod(v));
  }
  return expected;
}

TEST_F(LinregTest, CovarianceOptionsMatchDirectComputations) {
  const std::map<std::string, std::vector<double>> expected = ReadExpected(Fixture("linreg_expected.csv"));
  struct Case {
    const char* name;
    const char* options;
    const char* array;
    const char* note;  // expected in the report ("" for none)
  };
  // The _COEFF rows repeat an option to check %BETA, since weights change the coefficients as well
  // as the errors. LAGS=2.5 is expected to be reported as 2 lags: the fraction affects the weights
  // of the window but adds no further lag.
  const Case cases[] = {
      {"OLS", "", "%STDERRS", ""},
      {"ROBUST", "ROBUST", "%STDERRS", "With Heteroscedasticity-Consistent (Eicker-White) Standard Errors"},
      {"ROBUST_HC1", "ROBUST,HC1", "%STDERRS", "With HC(1) Standard Error Calculations"},
      {"FLAT_LAGS2", "LAGS=2", "%STDERRS", "HAC Standard Errors with Flat Window and 2 Lags"},
      {"BARTLETT_LAGS2", "LAGS=2,DAMP=1", "%STDERRS", "HAC Standard Errors with Newey-West/Bartlett Window and 2 Lags"},
      {"NEWEY_LAGS2_5", "LAGS=2.5,LWINDOW=NEWEY", "%STDERRS", "Newey-West/Bartlett Window and 2 Lags"},
      {"CLUSTER", "CLUSTER=G", "%STDERRS", "With Clustered Standard Error Calculations"},
      {"WEIGHT", "WEIGHT=W", "%STDERRS", ""},
      {"WEIGHT_COEFF", "WEIGHT=W", "%BETA", ""},
      {"SPREAD", "SPREAD=W", "%STDERRS", "Weighted Least Squares"},
      {"SPREAD_COEFF", "SPREAD=W", "%BETA", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The parentheses are added only when there are options, so the plain case runs LINREG without
    // an option list.
    const std::string options = *c.options != '\0' ? std::string("(") + c.options + ")" : "";
    const auto r = RunOn(Fixture("linreg_data.csv"),
                         "DATA(FORMAT=CSV,ORG=COL) / Y X Z W G\nLINREG" + options + " Y\n# CONSTANT X Z\n");
    const std::vector<double> got = Array(c.array), want = expected.at(c.name);
    // This must stop the test on a mismatch, because the loop below indexes got by the length of
    // want.
    ASSERT_EQ(got.size(), want.size());
    // The tolerance is purely relative, so an expected value of exactly 0 would demand an exact
    // match.
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-10 * std::fabs(want[i])) << i;
    if (*c.note != '\0') {
      EXPECT_NE(r.output.find(c.note), std::string::npos) << r.output;
    }
    // No option may drop an entry: weights, spreads and clusters leave the 24 observations in use.
    EXPECT_EQ(Scalar("%NOBS"), 24.0);
  }
}

TEST_F(LinregTest, LagWindowsFollowTheirFormulas) {
  const double pi = std::acos(-1.0);
  struct Case {
    const char* what;
    CovarianceRequest request;
    std::int64_t lags;
    std::vector<double> weights;  // lags 0..m
  };
  // Sets lags_given along with the count, so that the lags are taken as requested by the user.
  auto request = [](double lags, int window, double damp) {
    CovarianceRequest c;
    c.lags = lags;
    c.lags_given = true;
    c.window = window;
    c.damp = damp;
    return c;
  };
  // With two lags, q1 = 1/(2+1) is the relative distance of lag 1, and a is the argument 6*pi*q/5
  // of the quadratic spectral kernel at that distance.
  const double q1 = 1.0 / 3.0, a = 6.0 * pi * q1 / 5.0;
  // The damped weights are powers of 1 - j/3: 2/3 and 1/3 for damping 1, their squares 4/9 and 1/9
  // for the case passed as -2. A bandwidth of 2.5 divides by 3.5 and gives about 0.714 and 0.429.
  // For Parzen, lag 1 gives 5/9, and lag 2 lies beyond half the window, where 2(1 - 2/3)^3 = 2/27
  // applies.
  const Case cases[] = {
      {"damping 0 is flat", request(2, kWindowNone, 0), 2, {1, 1, 1}},
      {"damping 1 is Bartlett", request(2, kWindowNone, 1), 2, {1, 2.0 / 3, 1.0 / 3}},
      {"damping 2", request(2, kWindowDamped, -2), 2, {1, 4.0 / 9, 1.0 / 9}},
      {"bandwidth 2.5 keeps two lags", request(2.5, kWindowBartlett, 0), 2, {1, 1 - 1 / 3.5, 1 - 2 / 3.5}},
      {"Parzen", request(2, kWindowParzen, 0), 2, {1, 1 - 6 * q1 * q1 * (1 - q1), 2 * std::pow(1 - 2 * q1, 3)}},
      {"quadratic spans the range", request(2, kWindowQuadratic, 0), 4,
       {1, 25 / (12 * pi * pi * q1 * q1) * (std::sin(a) / a - std::cos(a))}},
      {"White has no lags", request(3, kWindowWhite, 0), 0, {}},
  };
  // Five entries allow at most four lags, which is the count expected of the quadratic window
  // although 2 was requested.
  estimation::ESample range;
  range.start = 1;
  range.end = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LagWindow w = ResolveLagWindow(c.request, range);
    ASSERT_EQ(w.lags, c.lags);
    // The weights run from lag -m to m with lag 0 at index m, so m + i and m - i are mirror
    // images. Just the listed lags are checked: two of five for the quadratic window and none for
    // White.
    for (std::size_t i = 0; i < c.weights.size(); ++i) {
      EXPECT_NEAR(w.weights[static_cast<std::size_t>(w.lags) + i], c.weights[i], 1e-15) << i;
      EXPECT_EQ(w.weights[static_cast<std::size_t>(w.lags) + i], w.weights[static_cast<std::size_t>(w.lags) - i]);
    }
  }
  // A user window that is not symmetric is used through its symmetric part.
  CovarianceRequest user;
  // Five weights mean lags -2 to 2. Averaging each with its mirror gives (1+5)/2, (2+4)/2 and 3,
  // which is 3 throughout.
  user.user_window = {1, 2, 3, 4, 5};
  user.user_window_given = true;
  const LagWindow w = ResolveLagWindow(user, range);
  EXPECT_EQ(w.lags, 2);
  EXPECT_EQ(w.weights, std::vector<double>({3, 3, 3, 3, 3}));
  EXPECT_TRUE(w.symmetric);
}

TEST_F(LinregTest, ExcludedEntriesAndCounts) {
  // Entry 2 has a missing weight, entry 4 a zero spread, entry 6 a missing regressor.
  folder.Write("d.csv", "Y,X,W,S\n1,1,1,1\n3,2,NA,1\n2,3,1,1\n5,4,1,0\n4,5,1,1\n6,NA,1,1\n7,7,1,1\n");
  const auto r = Run("OPEN DATA " + folder.File("d.csv") + "\nDATA(FORMAT=CSV,ORG=COL) / Y X W S\n"
                     "LINREG(WEIGHT=W,SPREAD=S) Y / RES\n# CONSTANT X\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // Seven entries less the three excluded leave 4, and two coefficients leave 2 degrees of
  // freedom. The remaining weights and spreads are 1, so the fit is plain least squares on those
  // four points.
  EXPECT_EQ(Scalar("%NOBS"), 4.0);
  EXPECT_EQ(Scalar("%NMISS"), 3.0);
  EXPECT_EQ(Scalar("%NDF"), 2.0);
  EXPECT_NE(r.output.find("Skipped/Missing (from 7)"), std::string::npos) << r.output;
  // The fit on entries 1, 3, 5 and 7 (x 1 3 5 7, y 1 2 4 7) is y = -0.5 + x.
  const std::vector<double> beta = Array("%BETA");
  ASSERT_EQ(beta.size(), 2u);
  EXPECT_NEAR(beta[0], -0.5, 1e-12);
  EXPECT_NEAR(beta[1], 1.0, 1e-12);
}

TEST_F(LinregTest, LastReusesTheWeightedSample) {
  // LAST runs without a card: the regressors, the weight and the SMPL condition must come from the
  // record of the first LINREG. Doubling Y doubles the estimates of a linear fit, which gives a
  // check that needs no fixture.
  const auto first = RunOn(Fixture("linreg_data.csv"),
                           "DATA(FORMAT=CSV,ORG=COL) / Y X Z W G\nLINREG(WEIGHT=W,SMPL=G<>3) Y\n# CONSTANT X Z\n"
                           "SET Y2 = 2*Y\nLINREG(LAST,NOPRINT) Y2\n");
  // 20 of the 24 observations remain, so the condition G<>3 has carried over to the second
  // regression.
  EXPECT_EQ(Scalar("%NOBS"), 20.0);
  // Copied now because the next program overwrites %BETA.
  const std::vector<double> beta = Array("%BETA");
  interp::testing::RunResult again = Run("OPEN DATA " + folder.File("data.csv") +
                                         "\nDATA(FORMAT=CSV,ORG=COL) / Y X Z W G\nLINREG(WEIGHT=W,SMPL=G<>3,NOPRINT) Y\n# CONSTANT X Z\n");
  ASSERT_EQ(again.status, 0) << again.output;
  const std::vector<double> once = Array("%BETA");
  ASSERT_EQ(beta.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(beta[i], 2 * once[i], 1e-12 * std::fabs(once[i])) << i;
}

TEST_F(LinregTest, SaveLoadAndRangeBuiltIns) {
  // The first regression covers entries 3 to 20 and is saved; the second, on the full range,
  // replaces it. What is read after %REGLOAD must therefore belong to the first, or the second
  // regression has leaked through.
  const auto r = RunOn(Fixture("linreg_data.csv"),
                       "DATA(FORMAT=CSV,ORG=COL) / Y X Z W G\n"
                       "LINREG(NOPRINT) Y 3 20\n# CONSTANT X\n"
                       "COMPUTE RSS1 = %RSS\n"
                       "DECLARE VECTOR[INTEGER] SAVED\nDECLARE VECTOR[STRING] LABELS\n"
                       "COMPUTE SAVED = %REGSAVE()\n"
                       "LINREG(NOPRINT) Y\n# CONSTANT X Z\n"
                       "COMPUTE DUMMY = %REGLOAD(SAVED)\n"
                       "COMPUTE S1 = %REGSTART(), E1 = %REGEND(), LABELS = %REGLABELS()\n"
                       "COMPUTE RSS2 = %RSS, RES3 = %RESIDS(3)\n"
                       "COMPUTE DUMMY2 = %REGSETRANGE(10,12)\n"
                       "COMPUTE S2 = %REGSTART(), E2 = %REGEND(), KIND = %REGSTATUS()\n");
  EXPECT_EQ(Scalar("S1"), 3.0);
  EXPECT_EQ(Scalar("E1"), 20.0);
  const auto* labels = static_cast<const language::MATRIX*>(Symbol("LABELS").value.object);
  ASSERT_NE(labels, nullptr);
  // A VECTOR may report no columns, so the column count is raised to at least 1 before
  // multiplying. The loaded regression has two regressors, hence two labels.
  ASSERT_EQ(labels->Rows() * std::max<std::int64_t>(labels->Cols(), 1), 2);
  // String elements lie one after another at a fixed width, so an offset of one ElementSize
  // reaches the second label, after that of CONSTANT.
  EXPECT_STREQ(static_cast<const char*>(labels->RawData()) + labels->ElementSize(), "X");
  EXPECT_EQ(Scalar("RSS2"), Scalar("RSS1"));
  // %REGSETRANGE replaces the loaded range 3 to 20 by 10 to 12.
  EXPECT_EQ(Scalar("S2"), 10.0);
  EXPECT_EQ(Scalar("E2"), 12.0);
  EXPECT_EQ(Scalar("KIND"), 127.0);
  // Entry 3 is the first one of the loaded range, so its residual must be a number. The program
  // reads it before the range is narrowed to 10 to 12, which no longer contains it.
  EXPECT_TRUE(runtime::IsValidValue(Scalar("RES3")));
}

// Two-stage least squares, robust and HAC variants, two-step and iterated GMM against the
// textbook matrix formulas (fixtures/make_iv_gmm.py).
TEST_F(LinregTest, InstrumentalVariablesAndGmmMatchMatrixFormulas) {
  const std::map<std::string, std::vector<double>> expected = ReadExpected(Fixture("iv_expected.csv"));
  struct Case {
    const char* name;
    const char* options;
    // The value "J" compares %JSTAT with its significance level %JSIGNIF instead of its degrees of
    // freedom.
    const char* array;  // compared with the row; "" compares %JSTAT and %NDFJ
  };
  // Some expected rows serve more than one option set: IV_ROBUST_J is reached with ROBUST and with
  // JROBUST=STANDARD, and IV_COEFF also through the two explicit weight matrices.
  const Case cases[] = {
      {"IV_COEFF", "", "%BETA"},
      {"IV_SE", "", "%STDERRS"},
      {"IV_J", "", ""},
      {"IV_ROBUST_SE", "ROBUST", "%STDERRS"},
      {"IV_ROBUST_J", "ROBUST", ""},
      {"IV_BARTLETT2_SE", "ROBUST,LAGS=2,LWINDOW=BARTLETT", "%STDERRS"},
      {"IV_CLUSTER_SE", "CLUSTER=G", "%STDERRS"},
      {"IV_WEIGHT_COEFF", "WEIGHT=WT", "%BETA"},
      {"IV_WEIGHT_SE", "WEIGHT=WT", "%STDERRS"},
      {"GMM_BARTLETT2_COEFF", "UPDATE=ONCE,LAGS=2,LWINDOW=BARTLETT", "%BETA"},
      {"GMM_BARTLETT2_SE", "UPDATE=ONCE,LAGS=2,LWINDOW=BARTLETT", "%STDERRS"},
      {"GMM_COEFF", "UPDATE=ONCE", "%BETA"},
      {"GMM_SE", "UPDATE=ONCE", "%STDERRS"},
      {"GMM_J", "UPDATE=ONCE", ""},
      {"IV_ROBUST_J", "JROBUST=STANDARD", ""},  // the sandwich is formed without ROBUST too
      {"IV_JDIST", "JROBUST=DISTRIBUTION", "J"},
      {"GMM_ITERATED_COEFF", "OPTIMALWEIGHTS,ITERS=200,CVCRIT=1e-12", "%BETA"},
      // Z'Z given as the inverse weights, or its inverse as the weights, is two-stage least squares.
      {"IV_COEFF", "IWMATRIX=ZZ", "%BETA"},
      {"IV_COEFF", "WMATRIX=ZZI", "%BETA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.options);
    // G puts entries 1 to 4 in cluster 0, 5 to 8 in cluster 1 and so on, ten clusters for 40
    // entries; WT cycles through 1, 1.5 and 0.5. CMOM(INSTRUMENTS) takes its variables from the
    // list and leaves Z'Z in %CMOM, so it has to follow INSTRUMENTS and come before ZZ and its
    // inverse are computed.
    RunOn(Fixture("iv_data.csv"), std::string("DATA(FORMAT=CSV,ORG=COL) / Y X W Z1 Z2 Z3\n") +
                                      "SET G = FIX((T-1)/4)\nSET WT = 0.5+%MOD(T,3)/2.0\n"
                                      "INSTRUMENTS CONSTANT W Z1 Z2 Z3\nCMOM(INSTRUMENTS)\nDECLARE SYMMETRIC ZZ ZZI\n"
                                      "COMPUTE ZZ = %CMOM\nCOMPUTE ZZI = INV(ZZ)\nLINREG(NOPRINT,INSTRUMENTS" +
                                      (*c.options != '\0' ? "," : "") + c.options + ") Y\n# CONSTANT X W\n");
    const std::vector<double> want = expected.at(c.name);
    const std::string array = c.array;
    const std::vector<double> got = array == "J"  ? std::vector<double>{Scalar("%JSTAT"), Scalar("%JSIGNIF")}
                                    : array == "" ? std::vector<double>{Scalar("%JSTAT"), Scalar("%NDFJ")}
                                                  : Array(c.array);
    ASSERT_EQ(got.size(), want.size());
    // The significance comes from a numerical integral (Imhof's), good to about 1e-8.
    const double tolerance = array == "J" ? 1e-7 : 1e-9;
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance * std::fabs(want[i])) << i;
    EXPECT_EQ(Scalar("%NOBS"), 40.0);
    // A symmetric matrix stores one triangle: five instruments give 5*6/2 = 15 elements.
    EXPECT_EQ(Array("%WMATRIX").size(), 15u);
    if (std::string(c.name) == "GMM_ITERATED_COEFF") {  // the iterated passes converge and say so
      EXPECT_EQ(Scalar("%CONVERGED"), 1.0);
      EXPECT_LE(Scalar("%CVCRIT"), 1e-12);
      // More than two passes shows that the weights were really iterated and not stopped after the
      // two-step estimate.
      EXPECT_GT(Scalar("%ITERS"), 2.0);
    }
  }
}

TEST_F(LinregTest, ExactlyIdentifiedInstrumentsHaveNoJ) {
  RunOn(Fixture("iv_data.csv"), "DATA(FORMAT=CSV,ORG=COL) / Y X W Z1 Z2 Z3\nINSTRUMENTS CONSTANT W Z1\n"
                                "LINREG(NOPRINT,INSTRUMENTS) Y\n# CONSTANT X W\n");
  // Three instruments for three coefficients leave 3 - 3 = 0 overidentifying restrictions.
  EXPECT_EQ(Scalar("%NDFJ"), 0.0);
  EXPECT_EQ(Scalar("%JSTAT"), 0.0);
  // With as many instruments as coefficients the moment conditions can be solved exactly, so this
  // quadratic form is zero up to rounding, whereas %JSTAT above must be exactly 0.
  EXPECT_NEAR(Scalar("%UZWZU"), 0.0, 1e-12);
}

// CMOM and MCOV on the instrument data against numpy (fixtures/make_cmom_mcov.py).
TEST_F(LinregTest, CrossMomentsMatchDirectComputations) {
  const std::map<std::string, std::vector<double>> expected = ReadExpected(Fixture("cmom_expected.csv"));
  struct Case {
    const char* name;
    const char* program;
    const char* array;
  };
  const Case cases[] = {
      {"CMOM", "CMOM\n# CONSTANT X W\n", "%CMOM"},
      {"CMOM_CENTER", "CMOM(CENTER)\n# CONSTANT X W\n", "%CMOM"},
      {"CMOM_MEANS", "CMOM(CENTER)\n# CONSTANT X W\n", "%MEANV"},
      {"CMOM_CORR_1_20", "CMOM(CORR) 1 20\n# CONSTANT X W\n", "%CMOM"},
      {"MCOV_WHITE", "MCOV / %RESIDS\n# CONSTANT X W\n", "%CMOM"},
      {"MCOV_BARTLETT2", "MCOV(LAGS=2,LWINDOW=BARTLETT) / %RESIDS\n# CONSTANT X W\n", "%CMOM"},
      {"MCOV_NOSQUARE_Y", "MCOV(NOSQUARE) / Y\n# CONSTANT X W\n", "%CMOM"},
      {"MCOV_CENTER_Y", "MCOV(CENTER) / Y\n# CONSTANT X W\n", "%CMOM"},
      {"MCOV_MEANS_Y", "DECLARE VECTOR MV\nMCOV(MEANS=MV) / Y\n# CONSTANT X W\n", "MV"},
      {"MCOV_TWO", "MCOV / %RESIDS Y\n# CONSTANT X W\n", "%CMOM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The regression runs first in every case because several MCOV programs use its %RESIDS; the
    // CMOM programs do not depend on it.
    RunOn(Fixture("iv_data.csv"), std::string("DATA(FORMAT=CSV,ORG=COL) / Y X W Z1 Z2 Z3\n") +
                                      "LINREG(NOPRINT) Y\n# CONSTANT X W\n" + c.program);
    const std::vector<double> want = expected.at(c.name), got = Array(c.array);
    ASSERT_EQ(got.size(), want.size());
    // The added 1 gives an absolute floor, since a moment can be close to zero, where a purely
    // relative tolerance would reject ordinary rounding.
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-10 * (1.0 + std::fabs(want[i]))) << i;
  }
}

// MCOV(OPG=x) stores the statistic n^2 m'(G'G)^-1 m into x.
TEST_F(LinregTest, OpgStatisticReachesItsVariable) {
  const double want = ReadExpected(Fixture("cmom_expected.csv")).at("MCOV_OPG_Y").at(0);
  // OPG starts at -1, a value the statistic cannot take because it is a quadratic form in an
  // inverse cross-product matrix. If MCOV left the variable untouched, the comparison would fail.
  RunOn(Fixture("iv_data.csv"), "DATA(FORMAT=CSV,ORG=COL) / Y X W Z1 Z2 Z3\nCOMPUTE OPG = -1.0\n"
                                "MCOV(OPG=OPG) / Y\n# CONSTANT X W\n");
  EXPECT_NEAR(Scalar("OPG"), want, 1e-10 * want);
}

// A reset frees the series; the instrument list, the cross moments and the last regression,
// which point at them, go with them, so what follows meets an empty state.
TEST_F(LinregTest, ResetForgetsInstrumentsMomentsAndTheLastRegression) {
  folder.Write("d.csv", "Y,X\n1,1\n3,2\n2,3\n5,4\n");
  const std::string data = "OPEN DATA " + folder.File("d.csv") + "\nDATA(FORMAT=CSV,ORG=COL) / Y X\n";
  // The program fills the instrument list, the last regression and the cross moments, resets, and
  // then reads the data again because the reset removed the series. The errors below thus come
  // from the emptied state and not from an unknown Y or X.
  const std::string before = data + "INSTRUMENTS CONSTANT X\nLINREG(INSTRUMENTS,NOPRINT) Y\n# CONSTANT X\n"
                                    "CMOM\n# CONSTANT X Y\nEND(RESET)\n" + data;
  // Each instruction relies on one of the three pieces of state and must report its own number for
  // finding it empty.
  const struct {
    const char* after;
    int number;
  } cases[] = {
      {"LINREG(INSTRUMENTS) Y\n# CONSTANT X\n", 1408},
      {"LINREG(LAST) Y\n", 1401},
      {"LINREG(CMOM) Y\n# CONSTANT X\n", 1402},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    // Cleared before each run, so a number left by the previous case cannot satisfy the check.
    runtime::LastErrorNumber = 0;
    const auto r = Run(before + c.after);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(runtime::LastErrorNumber, c.number) << r.output;
  }
  EXPECT_TRUE(estimation::InstrumentList().empty());
  EXPECT_FALSE(estimation::LastRegressionExists());
  EXPECT_TRUE(estimation::GetCrossMomentState().variables.empty());
}

TEST_F(LinregTest, InstrumentListAddsDropsAndSkipsDuplicates) {
  folder.Write("d.csv", "Y,X,Z\n1,1,2\n3,2,1\n2,3,5\n5,4,4\n");
  // The second X is skipped, so the first list has 3 entries; adding Z makes 4, and dropping Y
  // brings it back to 3.
  const auto r = Run("OPEN DATA " + folder.File("d.csv") + "\nDATA(FORMAT=CSV,ORG=COL) / Y X Z\n" +
                     "INSTRUMENTS CONSTANT X Y X\nCOMPUTE A = %NINSTR\nINSTRUMENTS(ADD) Z\nCOMPUTE B = %NINSTR\n"
                     "INSTRUMENTS(DROP,PRINT) Y\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Scalar("A"), 3.0);
  EXPECT_EQ(Scalar("B"), 4.0);
  EXPECT_EQ(Scalar("%NINSTR"), 3.0);
  // The remaining instruments keep their order, with Z last because it was added last.
  EXPECT_NE(r.output.find("List of Instrumental Variables - 3 Total\nConstant\nX\nZ\n"), std::string::npos) << r.output;
}

// CMOMENT reproduces the regression from the data; EQUATION, DEFINE and FRML receive it;
// CREATE takes the coefficients and covariance it is given.
TEST_F(LinregTest, MomentsEquationsFormulasAndCreate) {
  const std::string data = "DATA(FORMAT=CSV,ORG=COL) / Y X W Z1 Z2 Z3\n";
  RunOn(Fixture("iv_data.csv"), data + "LINREG(NOPRINT) Y\n# CONSTANT X W\n");
  const std::vector<double> beta = Array("%BETA"), se = Array("%STDERRS");
  // Y is on the CMOM card as well, because the regression takes its products with the regressors
  // from the stored matrix.
  RunOn(Fixture("iv_data.csv"), data + "CMOM\n# CONSTANT X W Y\nLINREG(CMOM,NOPRINT) Y\n# CONSTANT X W\n");
  const std::vector<double> mbeta = Array("%BETA"), mse = Array("%STDERRS");
  ASSERT_EQ(mbeta.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(mbeta[i], beta[i], 1e-11 * std::fabs(beta[i]));
    EXPECT_NEAR(mse[i], se[i], 1e-11 * se[i]);
  }
  // Z1, given as a parameter, takes the place of E1's own dependent variable in the first LINREG,
  // whose result goes to E2 and F1. The second names no dependent variable, so it explains Y
  // through E1 and stores its estimates there. FIT is computed last and still has to use the F1 of
  // the first regression.
  RunOn(Fixture("iv_data.csv"), data +
                                    "EQUATION E1 Y\n# CONSTANT X W\nDECLARE EQUATION E2\n"
                                    "LINREG(EQUATION=E1,DEFINE=E2,FRML=F1,NOPRINT) Z1\nCOMPUTE A = %BETA\n"
                                    "COMPUTE B = %EQNCOEFFS(E2)\nLINREG(EQUATION=E1,NOPRINT)\nCOMPUTE C = %EQNCOEFFS(E1)\n"
                                    "SET FIT = F1(T)\n");
  EXPECT_EQ(Array("B"), Array("A"));  // DEFINE receives the estimates of Z1 ...
  EXPECT_EQ(Array("C"), beta);        // ... and leaves E1 explaining Y
  language::SymbolEntry fit = Symbol("FIT");
  const auto* fitted = static_cast<const language::SERIES*>(fit.value.object);
  const std::vector<double> a = Array("A");
  ASSERT_NE(fitted, nullptr);
  // The two constants are the values of X and W in the first row of the data, so this is the
  // fitted value of entry 1 worked out by hand.
  EXPECT_NEAR(fitted->Value(1), a[0] + a[1] * -1.050 + a[2] * 0.777, 1e-12);  // the FRML of the Z1 fit
  RunOn(Fixture("iv_data.csv"),
        data + "COMPUTE BB = ||1.0,2.0,3.0||\nDECLARE SYMMETRIC VV(3,3)\nCOMPUTE VV = 4.0*%IDENTITY(3)\n"
               "LINREG(CREATE,COEFFS=BB,COVMAT=VV,FORM=CHI,NOPRINT) Y\n# CONSTANT X W\n");
  EXPECT_EQ(Array("%BETA"), std::vector<double>({1.0, 2.0, 3.0}));
  // The covariance is 4 times the identity, so each standard error is sqrt(4) = 2. Exact equality
  // holds because nothing is estimated from the data.
  EXPECT_EQ(Array("%STDERRS"), std::vector<double>({2.0, 2.0, 2.0}));
}

// INITIAL: Yule-Walker for the AR part (lag-1 autocorrelation 0.5 about a mean of 10), the
// MA fit to given autocovariances of an MA(1) with theta 0.5, and copying by TRANSFORM.
TEST_F(LinregTest, InitialEstimatesOfArmaEquations) {
  // X is 11, 11, 11, 9, 9, 9, so the deviations from 10 are three times 1 and three times -1.
  // Their squares sum to 6 and their lag-1 products to 1+1-1+1+1 = 3, which gives the AR
  // coefficient 3/6 = 0.5 and the constant 10*(1 - 0.5) = 5. C holds the autocovariances from lag
  // 0 on: 1 + 0.5^2 = 1.25 and 0.5.
  const auto r = Run(
      "ALLOCATE 6\nSET X = %IF(T<=3,11.0,9.0)\nEQUATION E1 X\n# CONSTANT X{1}\nINITIAL(NOPRINT) E1\n"
      "COMPUTE A = %EQNCOEFFS(E1)\nSET C = 0.0\nSET C 1 1 = 1.25\nSET C 2 2 = 0.5\nEQUATION E2 X\n"
      "# %MVGAVGE{1}\nINITIAL(COV=C,NOPRINT) E2\nCOMPUTE B = %EQNCOEFFS(E2)\nEQUATION E3 X\n"
      "# CONSTANT X{2} X{1}\nINITIAL(TRANSFORM=E1) E3\nCOMPUTE D = %EQNCOEFFS(E3)\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> a = Array("A"), b = Array("B"), d = Array("D");
  ASSERT_EQ(a.size(), 2u);
  EXPECT_NEAR(a[0], 5.0, 1e-12);
  EXPECT_NEAR(a[1], 0.5, 1e-12);
  ASSERT_EQ(b.size(), 1u);
  // A coefficient of 2 with a smaller variance would have the same autocovariances; the invertible
  // solution 0.5 is the one expected. The tolerance is wider than for the AR part, which has a
  // direct solution.
  EXPECT_NEAR(b[0], 0.5, 1e-6);
  // TRANSFORM matches terms by variable and lag, not by position: E3 lists X{2} before X{1}, so
  // the coefficient of X{1} moves to third place, and X{2}, which E1 lacks, gets 0.
  EXPECT_EQ(d, std::vector<double>({a[0], 0.0, a[1]}));
  EXPECT_NE(r.output.find("Initial Estimates for Equation E3"), std::string::npos) << r.output;
}

TEST_F(LinregTest, NumberedErrors) {
  folder.Write("d.csv", "Y,X\n1,1\n3,2\n2,3\n5,4\n");
  const std::string data = "OPEN DATA " + folder.File("d.csv") + "\nDATA(FORMAT=CSV,ORG=COL) / Y X\n";
  struct Case {
    const char* what;
    std::string program;
    int number;
  };
  // Some numbers cover more than one situation: 605 stands for the short saved vector and for a
  // 3x3 weight matrix with two instruments, and 1402 is raised for centred moments as well as for
  // absent ones.
  const Case cases[] = {
      {"LAST without a regression", "LINREG(LAST) Y\n", 1401},
      {"a short saved vector", "LINREG(NOPRINT) Y\n# CONSTANT X\nDECLARE VECTOR[INTEGER] V(86)\nCOMPUTE D = %REGLOAD(V)\n", 605},
      {"instruments without a list", "LINREG(INSTRUMENTS) Y\n# CONSTANT X\n", 1408},
      {"fewer instruments than regressors", "INSTRUMENTS CONSTANT\nLINREG(INSTRUMENTS) Y\n# CONSTANT X\n", 1409},
      {"a weight matrix of the wrong size",
       "INSTRUMENTS CONSTANT X\nDECLARE SYMMETRIC WM(3,3)\nCOMPUTE WM = %IDENTITY(3)\n"
       "LINREG(INSTRUMENTS,WMATRIX=WM) Y\n# CONSTANT X\n",
       605},
      {"ADD with DROP", "INSTRUMENTS(ADD,DROP) X\n", 1420},
      {"INITIAL of an undefined equation", "DECLARE EQUATION EU\nINITIAL EU\n", 803},
      {"centred moments", "CMOM(CENTER)\n# CONSTANT X Y\nLINREG(CMOM) Y\n# CONSTANT X\n", 1402},
      {"a regressor outside the moments", "CMOM\n# CONSTANT Y\nLINREG(CMOM) Y\n# CONSTANT X\n", 1405},
      {"CREATE of a new regressor list without its arrays", "LINREG(CREATE) Y\n# X\n", 1403},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runtime::LastErrorNumber = 0;
    // Each case loads the data anew, but the estimation state is not reset between them, so a case
    // that needs particular instruments or moments sets them itself.
    const auto r = Run(data + c.program);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(runtime::LastErrorNumber, c.number) << r.output;
  }
}

}  // namespace
}  // namespace quob::regression
