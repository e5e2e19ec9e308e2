// The LINREG handler: options, parameters and the regressor card into a request.
#include <bit>
#include <cmath>

#include "estimation/least_squares/regressor_list.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/linear/linreg_instruction.h"
#include "instructions/regression/option_formula.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/equation.h"
#include "language/frml.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"

namespace quob::regression {
namespace {

constexpr int kNoData = 601;
constexpr std::int64_t kRegressorListKind = 8;

// Options of LINREG, in the order of its option list.
enum Option : int {
  // Each name is used as an index into the current options, so adding or moving one shifts the
  // meaning of those after it.
  kEnt, kEqu, kLas, kPri, kVcv, kSmp, kSpr, kWei, kDfc, kDef, kFrm, kIns, kWma, kIwm, kRob, kLag, kLwi, kLwf,
  kDam, kUnr, kCmo, kCre, kSca, kCoe, kCov, kRes, kReg, kTit, kWin, kOpt, kClu, kFor, kZum, kCen, kZud, kUpd,
  kJro, kIte, kTra, kCvc, kLik, kShu, kHc1,
};

// The value is a raw word: some options hold a number or switch in it and others an object
// address, which the readers below cast.
const interp::OptionRecord& Opt(int k) { return interp::CurrentOptions()[k]; }
bool Given(int k) { return interp::OptionGiven(k); }
bool Switch(int k) { return interp::OptionSwitch(k); }
std::int64_t Integer(int k) { return interp::OptionInteger(k); }
double Real(int k) { return interp::OptionReal(k); }
const char* Text(int k) { return interp::OptionText(k); }

using transform::IsSeriesType;
using transform::SeriesParameter;

// Counts the pairs first, so that the buffer has its full size before the expansion writes to it.
// The items are also remembered as the last parsed card, even when the list is empty.
std::vector<estimation::Pair> ReadRegressors() {
  const std::int64_t kind =
      language::GetTypeTable().Intern(language::kCatDescriptor, kRegressorListKind, language::kTypeInteger);
  const interp::CardValues card = interp::ReadSupplementaryCard(kind, 0, true);
  const std::span<const std::int64_t> items(card.words.data(), static_cast<std::size_t>(card.count));
  std::vector<estimation::Pair> pairs(static_cast<std::size_t>(estimation::CountRegressorList(items)));
  if (!pairs.empty()) estimation::ExpandRegressorList(pairs.data(), items);
  estimation::SetLastParsedCard(items);
  return pairs;
}

// Copies the elements, so the request does not depend on the matrix afterwards. A null matrix or
// one without data is error 601, naming the matrix when there is one.
std::vector<double> VectorValues(int k) {
  const auto* m = reinterpret_cast<const language::MATRIX*>(Opt(k).value);
  if (m == nullptr || m->RawData() == nullptr) runtime::ReportError(kNoData, m != nullptr ? m->Name() : "LWF");
  const auto* d = static_cast<const double*>(m->RawData());
  return std::vector<double>(d, d + m->ElementCount());
}

// Yields null when the option is absent or holds zero. The cast is unchecked, so T must be the
// type that the option accepts; where several types are possible, the caller tests type_id first.
template <typename T>
T* Object(int k) {
  return Given(k) && Opt(k).value != 0 ? reinterpret_cast<T*>(Opt(k).value) : nullptr;
}

const language::MATRIX* MatrixOption(int k) {
  return Given(k) ? reinterpret_cast<const language::MATRIX*>(Opt(k).value) : nullptr;
}

void ReadInstrumentOptions(InstrumentRequest& iv) {
  iv.active = Switch(kIns);
  iv.wmatrix = MatrixOption(kWma);
  iv.iwmatrix = MatrixOption(kIwm);
  // The default is passed on unresolved, because ChooseUpdate needs the weight matrices and the
  // OPTIMAL switch to settle it. Likewise a zero jrobust leaves the choice to JStatistics.
  iv.update = Given(kUpd) ? static_cast<int>(Integer(kUpd)) : kUpdateDefault;
  iv.jrobust = Given(kJro) ? static_cast<int>(Integer(kJro)) : 0;
  iv.iterations = Integer(kIte);
  iv.trace = Switch(kTra);
  iv.optimal_weights = Switch(kOpt);
  iv.cvcrit_given = Given(kCvc);
  iv.cvcrit = Real(kCvc);
  iv.zumean = MatrixOption(kZum);
  iv.centre = Switch(kCen);
}

}  // namespace

// Collects everything into one request, runs EstimateLinreg, then stores the residuals and
// coefficients in the series given as parameters 4 and 5.
void InstrLIN() {
  LinregRequest q;
  q.reuse_last = Switch(kLas);
  q.equation = Object<language::EQUATION>(kEqu);
  // The supplementary card is read only when neither the last regression nor an equation supplies
  // the regressors.
  if (!q.reuse_last && q.equation == nullptr) q.regressors = ReadRegressors();
  q.define = Object<language::EQUATION>(kDef);
  q.frml = Object<language::FRML>(kFrm);
  q.unravel = Switch(kUnr);
  q.cmoment = Switch(kCmo);
  q.create.active = Switch(kCre);
  q.create.coefficients = MatrixOption(kCoe);
  q.create.covariance = MatrixOption(kCov);
  // The option may hold something other than a series, so its type is tested before the cast.
  q.create.residuals = Given(kRes) && IsSeriesType(Opt(kRes).type_id) ? Object<language::SERIES>(kRes) : nullptr;
  q.create.regressors_used = Integer(kReg);
  q.dependent = SeriesParameter(1);
  q.start = EntryParameter(2);
  q.end = EntryParameter(3);
  // The request keeps only the pointers from OrNull, so these four objects must live until
  // EstimateLinreg returns.
  const OptionFormula smpl(kSmp), spread(kSpr), weight(kWei), cluster(kClu);
  q.smpl = smpl.OrNull();
  q.spread = spread.OrNull();
  q.weight = weight.OrNull();
  q.print = Switch(kPri);
  q.vcv = Switch(kVcv);
  q.dfc = Integer(kDfc);
  q.title = Text(kTit);
  // Form 2 makes the estimation use chi-squared tests and a unit variance, form 1 F tests; an
  // explicit form overrides the switch.
  q.test_form = Given(kFor) ? static_cast<int>(Integer(kFor)) : (Switch(kSca) ? 1 : 2);
  if (Given(kShu) && IsSeriesType(Opt(kShu).type_id)) q.shuffle = reinterpret_cast<language::SERIES*>(Opt(kShu).value);
  CovarianceRequest& c = q.covariance;
  c.robust = Switch(kRob);
  c.lags = Real(kLag);
  c.lags_given = Given(kLag);
  c.window = Given(kLwi) ? static_cast<int>(Integer(kLwi)) : kWindowNone;
  c.damp = Real(kDam);
  c.user_window_given = Given(kLwf);
  if (c.user_window_given) c.user_window = VectorValues(kLwf);
  c.cluster = cluster.OrNull();
  c.hc1 = Switch(kHc1);
  ReadInstrumentOptions(q.iv);
  const LinregResult r = EstimateLinreg(q);
  const estimation::RegressionResults& rec = r.record;
  // The residual array is indexed by entry number from 0, which is why the whole array goes in
  // together with the range of the sample.
  if (language::SERIES* residuals = SeriesParameter(4))
    language::StoreResiduals(r.residuals.data(), residuals, {rec.sample.start, rec.sample.end}, rec.dependent->Name());
  if (language::SERIES* coefficients = SeriesParameter(5))
    coefficients->SetFromArray(rec.coefficients, rec.regressor_count);
}

void InstallLinregHandler() {
  const auto table = interp::InstructionTable();
  // Rows are numbered from 1 and the table from 0, hence n - 1. The handler is attached by key, so
  // it follows LIN if its row moves.
  for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
    if (std::string_view(table[static_cast<std::size_t>(n - 1)].key) == "LIN") interp::RegisterInstructionHandler(n, &InstrLIN);
}

}  // namespace quob::regression
