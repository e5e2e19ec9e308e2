// MODEL members, coefficients, covariance, lag matrices, the levels form of
// error-correction models and the companion matrix.
#include "language/model.h"

#include <algorithm>
#include <cstring>

#include "language/equation_builder.h"
#include "language/equation_tables.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series_tables.h"
#include "language/variable_factory.h"
#include "runtime/errors/error_report.h"

namespace quob::language {

namespace {

// Error numbers for coefficient arrays handed in: 615 for a null array, 601 for one without data,
// 605 for one whose size fits neither accepted layout.
constexpr int kNoData = 601;
constexpr int kWrongSize = 605;
constexpr int kNoArray = 615;

// A new temporary rows x cols REAL array filled with zeros (column-major data).
double* NewZeroMatrix(MATRIX** out, std::int64_t rows, std::int64_t cols) {
  MATRIX* m = MATRIX::Create(0);
  m->SetType(kShapeRectangular, kTypeReal);
  auto* d = static_cast<double*>(MATRIX::Dimension(m, rows, cols));
  if (d != nullptr) std::fill(d, d + rows * cols, 0.0);
  *out = m;
  return d;
}

}  // namespace

// Frees the two tables themselves; the equations and formulas they point to, and the covariance
// matrix, are not deleted here.
MODEL::~MODEL() {
  ReleaseStorage(members);
  ReleaseStorage(ect);
}

MODEL* MODEL::Create(int owner) { return NewObject<MODEL>(owner); }

// Shrinking keeps the block, so member_room stays as it was. Otherwise a zeroed block of exactly n
// records (at least one) is allocated and the old records are copied before their block goes.
// References into members do not survive growth.
void MODEL::SetSize(std::int64_t n) {
  if (n < count) {
    count = std::max<std::int64_t>(n, 0);
    return;
  }
  auto* grown = static_cast<ModelMember*>(Allocate(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)) * sizeof(ModelMember)));
  if (grown == nullptr) ReportOutOfMemory(static_cast<std::size_t>(n) * sizeof(ModelMember));
  std::memset(grown, 0, static_cast<std::size_t>(std::max<std::int64_t>(n, 1)) * sizeof(ModelMember));
  if (count > 0) std::memcpy(grown, members, static_cast<std::size_t>(count) * sizeof(ModelMember));
  ReleaseStorage(members);
  members = grown;
  member_room = n;
  count = n;
}

// An index outside 0..count-1, such as the -1 used by Append, adds one zeroed record at the end.
// That reallocates the table, so the returned reference holds just until the next growth.
ModelMember& MODEL::Slot(std::int64_t index) {
  if (index < 0 || index >= count) {
    index = count;
    SetSize(count + 1);
  }
  return members[index];
}

void MODEL::SetMember(std::int64_t index, EQUATION* equation, void* attached) {
  EQUATION* stored = equation;
  // A permanent model can outlive the level a temporary equation lives on, so it stores a
  // registered permanent copy. Other equations are shared by pointer, and later changes to them
  // show through the model.
  if (IsPermanent() && equation != nullptr && equation->IsTemporary()) {
    stored = EQUATION::Create(kOwnerPermanent);
    RegisterEquation(stored);
    stored->CopyFrom(*equation);
  }
  Slot(index) = {stored, attached, false};
}

void MODEL::SetFormulaMember(std::int64_t index, LanguageObject* formula, void* attached) {
  Slot(index) = {formula, attached, true};
}

void MODEL::Append(const MODEL& other) {
  const std::int64_t n = other.count;  // other may be this model
  for (std::int64_t m = 0; m < n; ++m) {
    // The record is copied by value because the append below reallocates members, which would
    // leave a reference dangling when a model is appended to itself.
    const ModelMember member = other.members[m];
    if (member.formula) SetFormulaMember(-1, member.object, member.attached);
    else SetMember(-1, member.Equation(), member.attached);
  }
}

void MODEL::Clear() {
  SetCovarianceMatrix(nullptr);
  count = 0;
  error_correction = false;
  ect_count = 0;
  registered = false;
  first_entry = last_entry = kSeriesNotGiven;
  sample = ModelSample{};
}

// The cast requires every member object, formulas included, to derive from Univariate.
SERIES* MODEL::DependentOf(std::int64_t m) const {
  if (m < 0 || m >= count || members[m].object == nullptr) return nullptr;
  return static_cast<Univariate*>(members[m].object)->dependent;
}

std::int64_t MODEL::MemberCoefficientCount(std::int64_t m) const {
  const EQUATION* e = members[m].Equation();
  if (e == nullptr) return 0;
  // An equation that keeps its own count is taken at its word. Otherwise an error-correction
  // equation has count placeholder terms without coefficients and ect_count loadings without
  // terms: with 2 members, 1 error-correction equation and size 5 it holds 5 + 1 - 2 = 4
  // coefficients.
  if (e->separate_count) return e->coefficient_count;
  return error_correction ? e->size + ect_count - count : e->size;
}

// The longest member sets the row count, and shorter columns stay zero below their last
// coefficient.
MATRIX* MODEL::GetCoefficients() const {
  std::int64_t a = 0;
  for (std::int64_t m = 0; m < count; ++m) a = std::max(a, MemberCoefficientCount(m));
  MATRIX* result = nullptr;
  double* d = NewZeroMatrix(&result, a, count);
  for (std::int64_t m = 0; m < count; ++m) {
    const EQUATION* e = members[m].Equation();
    if (e == nullptr || e->Coefficients() == nullptr) continue;
    const std::int64_t n = MemberCoefficientCount(m);
    std::copy(e->Coefficients(), e->Coefficients() + n, d + m * a);
  }
  return result;
}

void MODEL::SetCoefficients(MATRIX* array) {
  std::int64_t a = 0, total = 0;
  for (std::int64_t m = 0; m < count; ++m) {
    a = std::max(a, MemberCoefficientCount(m));
    total += MemberCoefficientCount(m);
  }
  if (array == nullptr) runtime::ReportError(kNoArray, 0L, 0L);
  // This dereference relies on the error report above not returning when array is null.
  if (array->RawData() == nullptr) runtime::ReportError(kNoData, array->Name());
  const auto* values = static_cast<const double*>(array->RawData());
  // Two layouts are accepted, and the a x N shape wins when both would fit. With members of 1 and
  // 3 coefficients, a is 3 and total is 4: in a 3 x 2 array member 1 starts at value 3, in a run
  // of 4 values it starts at value 1.
  const bool by_columns = array->Shape() == kShapeRectangular && array->Rows() == a && array->Cols() == count;
  if (!by_columns && array->ElementCount() != total)
    runtime::ReportError(kWrongSize, static_cast<long>(a), static_cast<long>(count), static_cast<long>(array->Rows()),
                         static_cast<long>(array->Cols()));
  std::int64_t run = 0;
  for (std::int64_t m = 0; m < count; ++m) {
    const std::int64_t n = MemberCoefficientCount(m);
    EQUATION* e = members[m].Equation();
    const double* from = by_columns ? values + m * a : values + run;
    // The run advances even for members that take no values, so later members stay aligned with
    // the counts summed in total.
    run += n;
    if (e != nullptr && e->Coefficients() != nullptr) std::copy(from, from + n, e->Coefficients());
  }
}

void MODEL::SetCovarianceMatrix(const MATRIX* symmetric) {
  if (symmetric == nullptr) {
    covariance = nullptr;
    return;
  }
  const std::int64_t n = symmetric->Rows();
  SetCovariance(n, static_cast<const double*>(symmetric->RawData()));
}

void MODEL::SetCovariance(std::int64_t n, const double* packed) {
  if (covariance == nullptr) {
    // Created with the model's own memory kind so that the matrix lives as long as the model. An
    // existing matrix is reused and redimensioned.
    covariance = MATRIX::Create(MemoryKind());
    covariance->SetName("Model CV");
  }
  covariance->SetType(kShapeSymmetric, kTypeReal);
  auto* d = static_cast<double*>(MATRIX::Dimension(covariance, n, n));
  // The packed lower triangle has n(n + 1)/2 values, so 6 for n = 3. Without source values the
  // matrix is just dimensioned.
  if (packed != nullptr && d != nullptr) std::copy(packed, packed + n * (n + 1) / 2, d);
}

bool MODEL::IsDependentTerm(const EquationTerm& t, std::int64_t* member) const {
  // Without this test a term with no series would match a member that has no dependent, as both
  // are null.
  if (t.series == nullptr) return false;
  for (std::int64_t m = 0; m < count; ++m) {
    if (DependentOf(m) == t.series) {
      *member = m;
      return true;
    }
  }
  return false;
}

bool MODEL::IsPlaceholder(const EquationTerm& t, std::int64_t max_lag) const {
  std::int64_t m = 0;
  // In an error-correction model, dependents at the longest lag merely reserve a place and have no
  // coefficient. The caller passes max_lag in, so MaxLag is not recomputed for each term.
  return error_correction && t.lag >= max_lag && IsDependentTerm(t, &m);
}

std::int64_t MODEL::MaxLag() const {
  std::int64_t largest = 0;
  for (std::int64_t k = 0; k < count; ++k) {
    const EQUATION* e = members[k].Equation();
    if (e == nullptr) continue;
    for (std::int64_t i = 0; i < e->size; ++i) {
      std::int64_t m = 0;
      if (IsDependentTerm(e->terms[i], &m)) largest = std::max(largest, e->terms[i].lag);
    }
  }
  return largest;
}

// Row j belongs to equation j and column m to the dependent of member m. Coefficients at all lags,
// lag 0 included, are subtracted from the identity.
MATRIX* MODEL::LagSums() const {
  MATRIX* result = nullptr;
  double* d = NewZeroMatrix(&result, count, count);
  const std::int64_t max_lag = MaxLag();
  for (std::int64_t j = 0; j < count; ++j) {
    const EQUATION* e = members[j].Equation();
    if (e == nullptr) continue;
    d[j + j * count] = 1.0;
    const double* c = e->Coefficients();
    // l counts coefficients while i counts terms. They part at the first placeholder, so l must
    // advance for every other term, including those not on a dependent.
    std::int64_t l = 0;
    for (std::int64_t i = 0; i < e->size; ++i) {
      if (IsPlaceholder(e->terms[i], max_lag)) continue;
      std::int64_t m = 0;
      if (IsDependentTerm(e->terms[i], &m) && c != nullptr) d[j + m * count] -= c[l];
      ++l;
    }
  }
  return result;
}

// Uses the same term and coefficient walk as LagSums, but picks a single lag. Placeholders are
// skipped, so an error-correction model yields zeros at a positive lag equal to MaxLag().
MATRIX* MODEL::LagMatrix(std::int64_t lag) const {
  MATRIX* result = nullptr;
  double* d = NewZeroMatrix(&result, count, count);
  const std::int64_t max_lag = MaxLag();
  for (std::int64_t j = 0; j < count; ++j) {
    const EQUATION* e = members[j].Equation();
    if (e == nullptr) continue;
    if (lag == 0) d[j + j * count] = 1.0;
    const double* c = e->Coefficients();
    std::int64_t l = 0;
    for (std::int64_t i = 0; i < e->size; ++i) {
      if (IsPlaceholder(e->terms[i], max_lag)) continue;
      std::int64_t m = 0;
      if (e->terms[i].lag == lag && IsDependentTerm(e->terms[i], &m) && c != nullptr)
        d[j + m * count] = lag == 0 ? -c[l] : c[l];
      ++l;
    }
  }
  return result;
}

EQUATION* SubstituteEquationECT(const EQUATION& equation, SERIES* const* dependents, std::int64_t n) {
  equation.Validate(true);
  EquationBuilder builder;
  builder.Reset();
  const double* c = equation.Coefficients();
  for (std::int64_t i = 0; i < equation.size; ++i) builder.AddTerm(equation.terms[i].series, equation.terms[i].lag, c[i]);
  builder.dependent = equation.dependent;
  builder.variance = equation.variance;
  // Moves the dependent to the right-hand side: y = 2x becomes 2x - y. A dependent that is not
  // among the model's own is left out.
  if (equation.dependent != nullptr && std::find(dependents, dependents + n, equation.dependent) != dependents + n)
    builder.AddTerm(equation.dependent, 0, -1.0);
  return builder.Build(nullptr, false);
}

// Both arrays come from temporary memory, and result[k] matches ect[k], the order in which
// SubstituteECT reads the loadings.
EQUATION** MODEL::ExpandErrorCorrection() const {
  auto* dependents = static_cast<SERIES**>(runtime::MemAllocTemp8(static_cast<std::size_t>(count)));
  for (std::int64_t m = 0; m < count; ++m) dependents[m] = DependentOf(m);
  auto* result = static_cast<EQUATION**>(runtime::MemAllocTemp8(static_cast<std::size_t>(ect_count)));
  for (std::int64_t k = 0; k < ect_count; ++k) result[k] = SubstituteEquationECT(*ect[k], dependents, count);
  return result;
}

MODEL* MODEL::SubstituteECT() {
  // Without error correction the caller gets this very model, not a copy, so changing the result
  // changes the original.
  if (!error_correction) return this;
  MODEL* levels = Create(0);
  levels->SetSize(count);
  if (covariance != nullptr) levels->SetCovarianceMatrix(covariance);
  EQUATION** rewritten = ExpandErrorCorrection();
  const std::int64_t max_lag = MaxLag();
  for (std::int64_t k = 0; k < count; ++k) {
    const EQUATION* e = members[k].Equation();
    if (e == nullptr) {
      // A formula or empty member is carried over as it stands, sharing the same object.
      levels->members[k] = members[k];
      continue;
    }
    const double* v = e->Coefficients();
    // Of the size terms, count are placeholders, so the loadings start at coefficient size -
    // count. With size 5 and 2 members they start at v[3].
    const std::int64_t loadings_from = e->size - count;
    EquationBuilder builder;
    builder.Reset();
    // The equation explains a change in the dependent; adding its first lag with coefficient 1
    // turns that into the level.
    builder.AddTerm(e->dependent, 1, 1.0);
    // The term walk ends where the loadings begin; each loading then brings
    // its error-correction equation one period back.
    std::int64_t l = 0;
    for (std::int64_t i = 0; i < e->size && l < loadings_from; ++i) {
      const EquationTerm& t = e->terms[i];
      std::int64_t m = 0;
      const bool on_dependent = IsDependentTerm(t, &m);
      if (on_dependent && t.lag >= max_lag) continue;  // placeholder: no coefficient
      if (on_dependent) {
        // A term on a dependent stands for a difference, so it splits over two lags. With
        // coefficient 0.3 at lag 1 it gives 0.3 at lag 1 and -0.3 at lag 2; with the added first
        // lag, the dependent's own terms come to 1.3 and -0.3.
        builder.AddTerm(t.series, t.lag, v[l]);
        builder.AddTerm(t.series, t.lag + 1, -v[l]);
      } else {
        builder.AddTerm(t.series, t.lag, v[l]);
      }
      ++l;
    }
    for (std::int64_t j = 0; j < ect_count; ++j) builder.AddEquation(*rewritten[j], v[loadings_from + j], 1);
    EQUATION* built = builder.Build(nullptr, true);
    // Rewriting in levels moves terms between the two sides but leaves the errors unchanged, so
    // residuals and variance carry over.
    built->CopyResiduals(e->residuals);
    built->variance = e->variance;
    built->dependent = e->dependent;
    levels->members[k] = {built, members[k].attached, false};
  }
  return levels;
}

MATRIX* MODEL::CompanionMatrix() {
  // The loop below runs at most once, because the model SubstituteECT builds has error_correction
  // unset.
  MODEL* model = this;
  while (model->error_correction) model = model->SubstituteECT();
  const std::int64_t n = model->count;
  const std::int64_t lags = model->MaxLag();
  const std::int64_t size = n * lags;
  MATRIX* result = nullptr;
  double* d = NewZeroMatrix(&result, size, size);
  // Ones on the block below the diagonal shift each lag down by one period. With lags 0 or 1 the
  // bound is not positive and nothing is written.
  for (std::int64_t i = 0; i < n * (lags - 1); ++i) d[(n + i) + i * size] = 1.0;
  for (std::int64_t k = 0; k < n; ++k) {
    const EQUATION* e = model->members[k].Equation();
    if (e == nullptr) continue;
    // A levels model has no placeholders, so term i and coefficient i match directly. With n = 2
    // and 2 lags, member 1's term on dependent 0 at lag 2 lands in row 1, column 0 + 2 * 1 = 2 of
    // the 4 x 4 matrix.
    const double* c = e->Coefficients();
    for (std::int64_t i = 0; i < e->size; ++i) {
      std::int64_t m = 0;
      const EquationTerm& t = e->terms[i];
      // Terms at lag 0 have no place in the companion form and are left out.
      if (t.lag >= 1 && model->IsDependentTerm(t, &m)) d[k + (m + n * (t.lag - 1)) * size] = c[i];
    }
  }
  return result;
}

// Resets the builder first, so anything the caller had put in it is lost.
std::int64_t MODEL::CollectTerms(EquationBuilder* builder, bool with_dependents) const {
  builder->Reset();
  for (std::int64_t k = 0; k < count; ++k) {
    const EQUATION* e = members[k].Equation();
    if (e == nullptr) continue;
    for (std::int64_t i = 0; i < e->size; ++i) builder->AddTerm(e->terms[i].series, e->terms[i].lag, 0.0);
  }
  if (with_dependents) {
    for (std::int64_t k = 0; k < count; ++k) {
      SERIES* dep = DependentOf(k);
      if (dep == nullptr) continue;
      bool present = false;
      // A dependent may already be there at lag 0 as a regressor of another member, or as the
      // dependent of two members; the scan keeps it from being entered twice.
      for (const auto& entry : builder->entries) present = present || (entry.series == dep && entry.lag == 0);
      if (!present) builder->entries.push_back({0.0, dep, 0});
    }
  }
  if (!error_correction) return builder->Count();
  for (std::int64_t j = 0; j < ect_count; ++j) {
    const EQUATION& e = *ect[j];
    e.Validate(true);
    const double* c = e.Coefficients();
    // Error-correction terms enter the members one period back, hence lag + 1, and the dependent
    // joins them at lag 1 with -1, as in SubstituteEquationECT.
    for (std::int64_t i = 0; i < e.size; ++i) builder->AddTerm(e.terms[i].series, e.terms[i].lag + 1, c[i]);
    std::int64_t m = 0;
    if (e.dependent != nullptr && IsDependentTerm({e.dependent, 0}, &m)) builder->AddTerm(e.dependent, 1, -1.0);
  }
  return builder->Count();
}

}  // namespace quob::language
