// The SUR handler: options, the parameters (equation count, range, equated positions) and
// the equation cards, or the members of the MODEL option, into a request.
#include "estimation/least_squares/regressor_list.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/option_formula.h"
#include "instructions/regression/systems/sur_instruction.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/equation.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"

namespace quob::regression {
namespace {

constexpr int kMissingParameter = 403;
// Raised for a MODEL without members as well as for a member that is a formula or carries no
// equation.
constexpr int kNotAnEquation = 1311;
constexpr int kCardWithout = 702;
constexpr int kNoData = 601;

// Options of SUR, in the order of its option list.
enum Option : int {
  // Each enumerator's value is the index passed to the interp accessors, so inserting or moving a
  // name shifts every option after it.
  kMod, kCv, kSmp, kSpr, kWei, kIte, kTra, kCvc, kIns, kMas, kWma, kIwm, kRob, kLag, kLwi, kLwf, kDam, kClu,
  kZud, kCen, kOpt, kSec, kSw, kIsw, kSwo, kPri, kVcv, kTit, kSig, kCvo, kRes, kCoe, kDfc, kCmo, kSet, kCre,
  kUnr, kZum, kUpd, kJro, kEqu, kShu,
};

const interp::OptionRecord& Opt(int k) { return interp::CurrentOptions()[k]; }
bool Given(int k) { return interp::OptionGiven(k); }
bool Switch(int k) { return interp::OptionSwitch(k); }
std::int64_t Integer(int k) { return interp::OptionInteger(k); }
double Real(int k) { return interp::OptionReal(k); }

// Null stands both for an option not given and for one whose stored value is zero. The cast is
// unchecked, so T has to match the type the option holds.
template <typename T>
T* Object(int k) {
  return Given(k) && Opt(k).value != 0 ? reinterpret_cast<T*>(Opt(k).value) : nullptr;
}

using transform::IsSeriesType;

std::vector<double> VectorValues(const language::MATRIX* m) {
  // The lines below dereference m, so they rely on ReportError not returning.
  if (m == nullptr || m->RawData() == nullptr) runtime::ReportError(kNoData, m != nullptr ? m->Name() : "LWFORM");
  const auto* d = static_cast<const double*>(m->RawData());
  return std::vector<double>(d, d + m->ElementCount());
}

// The integers of a list with TO ranges.
std::vector<std::int64_t> ExpandPositions(const std::vector<std::int64_t>& items) {
  std::vector<std::int64_t> out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // A TO marker counts only between a position already written and a following item; a leading
    // or trailing one falls through and is dropped.
    if (items[i] == estimation::kItemTo && !out.empty() && i + 1 < items.size()) {
      // The start is already in the output and ++i consumes the end, so neither is written twice:
      // 2 TO 5 gives 2, 3, 4, 5, while 5 TO 2 gives 5, 2, 3, 4.
      const std::int64_t from = out.back(), to = items[++i];
      for (std::int64_t v = std::min(from, to); v <= std::max(from, to); ++v)
        if (v != from) out.push_back(v);
      continue;
    }
    if (items[i] != estimation::kItemTo) out.push_back(items[i]);
  }
  return out;
}

// The positions after the range (the word and at least one integer), else EQUATE.
std::vector<std::int64_t> EquatedPositions() {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  // Record 4 holds the introducing word and the positions begin at record 5. Without the word
  // nothing is collected, and the EQUATE option is consulted instead.
  std::vector<std::int64_t> items;
  if (block.Record(4).type != 0)
    for (std::int64_t k = 5; k <= block.Count(); ++k)
      if (block.Record(k).type != 0) items.push_back(block.Record(k).Integer());
  if (!items.empty()) return ExpandPositions(items);
  if (!Given(kEqu)) return {};
  const auto* v = reinterpret_cast<const language::MATRIX*>(Opt(kEqu).value);
  if (v == nullptr || v->RawData() == nullptr) runtime::ReportError(kNoData, v != nullptr ? v->Name() : "EQUATE");
  // EQUATE elements are read as 64-bit integers and copied as they stand, with no TO expansion.
  const auto* d = static_cast<const std::int64_t*>(v->RawData());
  return std::vector<std::int64_t>(d, d + v->ElementCount());
}

// Takes a zero-based equation index, while VectorElementAddress counts from 1. Equations beyond
// the end of the array get null, which means no residual target.
language::SERIES* ResidsElement(std::int64_t i) {
  const auto* v = Object<language::MATRIX>(kRes);
  if (v == nullptr || v->RawData() == nullptr || i >= v->ElementCount()) return nullptr;
  return static_cast<language::SERIES*>(language::MATRIX::VectorElementAddress(v, i + 1));  // held in place
}

// The equations: the model's members, or one card per equation.
void ReadEquations(SurRequest& q) {
  // A model takes precedence: the equation count is not examined and no cards are read.
  if (q.model != nullptr) {
    if (q.model->count < 1) runtime::ReportError(kNotAnEquation, "SUR");
    for (std::int64_t i = 0; i < q.model->count; ++i) {
      const language::ModelMember& member = q.model->members[i];
      if (member.formula || member.Equation() == nullptr) runtime::ReportError(kNotAnEquation, "SUR");
      // Model members have no card, hence no coefficient target; residuals can go only to the
      // RESIDS elements.
      q.equations.push_back({member.Equation(), Given(kRes) ? ResidsElement(i) : nullptr, nullptr});
    }
    return;
  }
  const interp::ParameterRecord& count = interp::CurrentParameters().Record(1);
  if (count.type == 0 || count.Integer() < 1) runtime::ReportError(kMissingParameter, "SUR", "equations");
  // Target series are made when new, as with an instruction's series parameters.
  const std::int64_t target =
      language::GetTypeTable().Intern(language::kCatDescriptor, 1, language::kTypeSeriesReal);
  // Card fields in order: the equation, the residual series, the coefficient series. The last two
  // may be left out.
  const std::vector<std::int64_t> types = {language::kTypeEquation, target, target};
  for (std::int64_t i = 0; i < count.Integer(); ++i) {
    const std::vector<interp::CardItem> card = interp::NextSupplementaryCard(i, types);
    if (card.empty() || card[0].type == 0 || card[0].value == nullptr) runtime::ReportError(kCardWithout, "equation", 1L);
    SurEquationRequest e;
    e.equation = static_cast<language::EQUATION*>(card[0].value);
    // Once RESIDS is given, the card's residual field is ignored, even where the array has no
    // element for this equation. The coefficient field is still honoured.
    if (Given(kRes)) e.residuals = ResidsElement(i);
    else if (card.size() > 1 && IsSeriesType(card[1].type)) e.residuals = static_cast<language::SERIES*>(card[1].value);
    if (card.size() > 2 && IsSeriesType(card[2].type)) e.coefficients = static_cast<language::SERIES*>(card[2].value);
    q.equations.push_back(e);
  }
}

void ReadOptions(SurRequest& q) {
  // Read before the equations because ReadEquations chooses between members and cards by this
  // pointer.
  q.model = Object<language::MODEL>(kMod);
  q.cv = Object<language::MATRIX>(kCv);
  // The number is the last pass index, not a pass count. EstimateSur starts at 0, or at 1 with a
  // fixed CV, so the default of 1 allows two passes without CV and one with it.
  q.iterations = Given(kIte) ? Integer(kIte) : 1;
  q.trace = Switch(kTra);
  // Kept apart from the value so that EstimateSur replaces the optimizer's own criterion only when
  // one was supplied.
  q.cvcrit_given = Given(kCvc);
  q.cvcrit = Real(kCvc);
  q.instruments = Switch(kIns);
  q.mask = Object<language::MATRIX>(kMas);
  q.wmatrix = Object<language::MATRIX>(kWma);
  q.iwmatrix = Object<language::MATRIX>(kIwm);
  q.sw = Object<language::MATRIX>(kSw);
  q.isw = Object<language::MATRIX>(kIsw);
  q.swout = Object<language::MATRIX>(kSwo);
  CovarianceRequest& c = q.covariance;
  c.robust = Switch(kRob);
  c.lags = Real(kLag);
  c.lags_given = Given(kLag);
  c.window = Given(kLwi) ? static_cast<int>(Integer(kLwi)) : kWindowNone;
  c.damp = Real(kDam);
  c.user_window_given = Given(kLwf);
  // Guarded because VectorValues reports an error on a null matrix, which would reject every SUR
  // without LWFORM.
  if (c.user_window_given) c.user_window = VectorValues(Object<language::MATRIX>(kLwf));
  q.zudep = Switch(kZud);
  q.centre = Switch(kCen);
  q.optimal_weights = Switch(kOpt);
  q.print = Switch(kPri);
  q.vcv = Switch(kVcv);
  q.title = interp::OptionText(kTit);
  q.sigma_report = Switch(kSig);
  q.cvout = Object<language::MATRIX>(kCvo);
  q.coeffs_out = Object<language::MATRIX>(kCoe);
  q.dfc = Integer(kDfc);
  q.cmoment = Switch(kCmo);
  q.setup_only = Switch(kSet);
  q.create = Switch(kCre);
  q.zumean = Object<language::MATRIX>(kZum);
  q.update = Given(kUpd) ? static_cast<int>(Integer(kUpd)) : kUpdateDefault;
  // Zero keeps the plain J statistic; JTest then returns before computing a robust variant.
  q.jrobust = Given(kJro) ? static_cast<int>(Integer(kJro)) : 0;
  // The type is tested before the cast, so a value that is not a series leaves the entry map null.
  if (Given(kShu) && IsSeriesType(Opt(kShu).type_id)) q.shuffle = reinterpret_cast<language::SERIES*>(Opt(kShu).value);
}

}  // namespace

// Gathers the whole request first, then hands it with one SurState through set-up, estimation and
// reporting; each stage works on what the previous one left in the state.
void InstrSUR() {
  SurRequest q;
  ReadOptions(q);
  q.start = EntryParameter(2);
  q.end = EntryParameter(3);
  q.equated = EquatedPositions();
  // Named locals at function scope, so they outlive every use of the pointers that OrNull hands to
  // the request.
  const OptionFormula smpl(kSmp), spread(kSpr), weight(kWei), cluster(kClu);
  q.smpl = smpl.OrNull();
  q.spread = spread.OrNull();
  q.weight = weight.OrNull();
  q.covariance.cluster = cluster.OrNull();
  ReadEquations(q);
  SurState s;
  SetUpSur(s, q);
  // With SET the instruction ends here, before any estimation pass runs.
  if (q.setup_only) {
    PublishSurSetup(s, q);
    return;
  }
  EstimateSur(s, q);
  FinishSur(s, q);
}

void InstallSurHandler() {
  const auto table = interp::InstructionTable();
  // Rows are numbered from 1 while the table is indexed from 0. The scan does not stop at a match,
  // so each row keyed SUR gets the handler.
  for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
    if (std::string_view(table[static_cast<std::size_t>(n - 1)].key) == "SUR") interp::RegisterInstructionHandler(n, &InstrSUR);
}

}  // namespace quob::regression
