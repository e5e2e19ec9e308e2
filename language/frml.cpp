// FRML code: the linear build from terms and the conversion back to an equation.
#include "language/frml.h"

#include <bit>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "language/equation_builder.h"
#include "language/frml_parmset.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "runtime/errors/error_report.h"

namespace quob::language {

namespace {

// Compiles a list of terms into postfix formula code and turns linear formulas back into
// equations. BuildLinear collects words and an operand table in a LinearEmitter, then stores both
// as one record through SetCode. ToEquation takes that record from Code, checks its linear mark
// and lets the installed collector run it into an EquationBuilder, so a collector must be
// installed first.
constexpr int kNoCode = 903;
constexpr int kBadTermSeries = 904;

// Opcodes the linear code is made of.
constexpr std::int64_t kOpEnd = 0, kOpPushReal = 3, kOpPushInteger = 4, kOpPushVariable = 6, kOpCurrentEntry = 12,
                       kOpNothing = 20, kOpAdd = 468, kOpMultiply = 494, kOpLagEntry = 545, kOpFetchReal = 609,
                       kOpVectorElement = 613, kOpSeriesElement = 616;

FormulaTermCollector term_collector = nullptr;

std::int64_t Word(const void* p) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(p)); }

// The code being emitted and its operand table of {group index, words}.
struct LinearEmitter {
  std::vector<std::int64_t> words;
  std::vector<std::int64_t> operands;
  void Group(std::initializer_list<std::int64_t> w) {
    // The start index is taken before the words are inserted, so the pair gives where the group
    // begins and how long it is.
    operands.push_back(static_cast<std::int64_t>(words.size()));
    operands.push_back(static_cast<std::int64_t>(w.size()));
    words.insert(words.end(), w);
  }
};

}  // namespace

FRML::~FRML() { DeleteHandle(code_); }

FRML* FRML::Create(int owner) { return NewObject<FRML>(owner, owner); }

std::int64_t* FRML::Code(FRML* formula, const char* context) {
  if (formula == nullptr) return nullptr;
  if (!formula->HasCode()) runtime::ReportError(kNoCode, formula->Name(), context != nullptr ? context : "");
  std::int64_t* words = formula->Words();
  // These writes change the stored code itself, so a mode left by an earlier run does not carry
  // over into the next evaluation.
  words[2] = 2;
  words[6] = kOpNothing;
  return words;
}

void FRML::ResetCode() {
  if (code_ == nullptr) code_ = NewReservedHandle(*this, sizeof(std::int64_t), kFormulaCodeRoom);
  code_->SetCount(0);
}

void FRML::SetCode(const std::int64_t* words, std::int64_t count) {
  ResetCode();
  code_->AppendWords(static_cast<std::size_t>(count), words);
}

void FRML::BuildLinear(std::int64_t n, const EquationTerm* terms, const double* coefficients, const char* names,
                       MATRIX* vector) {
  LinearEmitter e;
  // Seven header words come first. A single literal coefficient times an unlagged series adds
  // groups of 2 and 7 words at indexes 7 and 9, so the end word is at 16, the operand table {7, 2,
  // 9, 7} follows, and the total is 21.
  e.words.assign(7, 0);
  e.words[6] = kOpNothing;
  fixed = false;
  if (vector != nullptr) MATRIX::Dimension(vector, n, 1);
  for (std::int64_t i = 0; i < n; ++i) {
    const double c = coefficients[i];
    if (vector != nullptr) {
      *static_cast<double*>(MATRIX::VectorElementAddress(vector, i + 1)) = c;
      // The code holds the address of the vector and fetches the element when it runs, so later
      // changes to the vector reach the formula, and the vector must outlive the code.
      e.Group({kOpPushVariable, Word(vector), kTypeVectorReal, kOpPushInteger, i + 1, kOpVectorElement, kOpFetchReal});
    } else if (names != nullptr) {
      char name[17];
      CoefficientVariableName(names, i, name);
      auto* holder = static_cast<double*>(DeclareGlobalVariable(name, kTypeReal));
      *holder = c;
      e.Group({kOpPushVariable, Word(holder), kTypeReal, kOpFetchReal});
    } else {
      // The bit pattern of the double is kept in an integer word, without conversion.
      e.Group({kOpPushReal, std::bit_cast<std::int64_t>(c)});
    }
    const SERIES* s = terms[i].series;
    if (s == nullptr || s->Number() < 0) runtime::ReportError(kBadTermSeries);
    // For a series numbered 0 the coefficient stands alone as the term, with no fetch and no
    // multiplication.
    if (s->Number() != 0) {
      if (terms[i].lag == 0)
        e.Group({kOpPushVariable, Word(s), kTypeSeriesReal, kOpCurrentEntry, kOpSeriesElement, kOpFetchReal, kOpMultiply});
      else
        e.Group({kOpPushVariable, Word(s), kTypeSeriesReal, kOpPushInteger, terms[i].lag, kOpLagEntry, kOpSeriesElement,
                 kOpFetchReal, kOpMultiply});
    }
    // In postfix order the sum follows its second operand, so three terms take two additions. The
    // word is not part of an operand group.
    if (i > 0) e.words.push_back(kOpAdd);
  }
  e.words[1] = static_cast<std::int64_t>(e.words.size());
  e.words.push_back(kOpEnd);
  e.words.insert(e.words.end(), e.operands.begin(), e.operands.end());
  e.words[0] = static_cast<std::int64_t>(e.words.size());
  e.words[3] = 1;
  e.words[kFormulaLinearMark] = 1;
  // The old code is replaced only here, once the terms have all been emitted.
  SetCode(e.words.data(), e.words[0]);
}

EQUATION* FRML::ToEquation() {
  std::int64_t* words = Code(this, "");
  if (words[kFormulaLinearMark] == 0) return nullptr;
  EquationBuilder builder;
  builder.Reset();
  if (term_collector == nullptr) runtime::ProgramBug(__FILE__, __LINE__);
  term_collector(words, &builder);
  // Without merging, the builder is not asked to reorder the terms.
  EQUATION* result = builder.Build(nullptr, false);
  // The code yields only the terms; the dependent variable and residuals come from the formula
  // object.
  result->dependent = dependent;
  result->CopyResiduals(residuals);
  return result;
}

FormulaTermCollector SetFormulaTermCollector(FormulaTermCollector collector) {
  FormulaTermCollector previous = term_collector;
  term_collector = collector;
  return previous;
}

}  // namespace quob::language
