// The forms of DLM formulas the one-pass gradient takes without running them, from the code
// words the compiler makes of them, and which of them the stored parameters cannot reach.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "estimation/optimise/parmset_binding.h"
#include "instructions/timeseries/statespace/dlm_lanes.h"
#include "interpreter/machine/expression_machine.h"
#include "language/predefined_types.h"

namespace quob::timeseries {
namespace {

// A compiled formula of the words given (the END word added).
std::vector<std::int64_t> Code(std::initializer_list<std::int64_t> words) {
  // The header words come first and start as zero; the formula's own words follow from
  // kCodeWordFirst on.
  std::vector<std::int64_t> code(static_cast<std::size_t>(interp::kCodeWordFirst), 0);
  code.insert(code.end(), words);
  code.push_back(0);
  // Set only after the END word is in, since the length counts it and the end index points at it:
  // three words give a length of kCodeWordFirst + 4 and an end of kCodeWordFirst + 3.
  code[interp::kCodeWordLength] = static_cast<std::int64_t>(code.size());
  code[interp::kCodeWordEnd] = static_cast<std::int64_t>(code.size()) - 1;
  return code;
}

// Formulas refer to variables by address, so the tests put the addresses of their own locals into
// the code words.
std::int64_t Address(const void* p) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(p)); }

TEST(DlmLanes, FormulaFormsAndWhatTheParametersReach) {
  double parameter = 1.0, other = 2.0, series_stand_in = 0.0;
  estimation::ParmsetBinding binding;
  binding.n = 1;
  binding.parameters.resize(1);
  // Only this address is bound; `other` stays outside the binding, which is what separates the two
  // kReal rows below.
  binding.parameters[0].value = &parameter;
  // A literal in the code is the bit pattern of the double, not a converted integer.
  const std::int64_t one = std::bit_cast<std::int64_t>(1.0);
  struct Row {
    const char* what;
    std::vector<std::int64_t> code;
    DlmFormulaForm::Kind kind;
    bool fixed;
  };
  // Fixed is the cautious answer: every kOther row expects false, even the product of a REAL that
  // is no parameter, and so does the array with a null address. The last row has no header words
  // at all, so an empty vector must be accepted.
  const Row rows[] = {
      {"1.0", Code({20, 3, one}), DlmFormulaForm::kConstant, true},
      {"a series at the entry", Code({20, 6, Address(&series_stand_in), language::kTypeSeriesReal, 12, 616, 609}),
       DlmFormulaForm::kSeries, true},
      {"a REAL that is a parameter", Code({20, 6, Address(&parameter), 43, 609}), DlmFormulaForm::kReal, false},
      {"a REAL that is no parameter", Code({20, 6, Address(&other), 43, 609}), DlmFormulaForm::kReal, true},
      {"a parameter times 1.0", Code({20, 6, Address(&parameter), 43, 609, 3, one, 494}), DlmFormulaForm::kOther, false},
      {"another REAL times 1.0", Code({20, 6, Address(&other), 43, 609, 3, one, 494}), DlmFormulaForm::kOther, false},
      {"a lagged series", Code({20, 6, Address(&series_stand_in), language::kTypeSeriesReal, 4, 1, 545, 616, 609}),
       DlmFormulaForm::kOther, false},
      {"an array of no storage", Code({20, 6, 0, language::kTypeRectReal, 16}), DlmFormulaForm::kArray, false},
      {"no code", {}, DlmFormulaForm::kOther, false},
  };
  for (const Row& r : rows) {
    const DlmFormulaForm form = DlmFormulaFormOf(r.code);
    EXPECT_EQ(form.kind, r.kind) << r.what;
    // The kind alone does not settle this: the two kReal rows have the same words except for the
    // address.
    EXPECT_EQ(DlmFormulaIsFixed(form, binding), r.fixed) << r.what;
  }
}

TEST(DlmLanes, FormulasThatMayWriteKeepTheirPassesApart) {
  double parameter = 1.0;
  const std::int64_t one = std::bit_cast<std::int64_t>(1.0);
  const std::int64_t p = Address(&parameter);
  struct Row {
    const char* what;
    std::vector<std::int64_t> code;
    bool writes;
  };
  // Draws count as writes, and the rows at 457 and 458 pin the upper end of their range. The word
  // 24 makes a formula a writer only where it is an operation: after an address it fills the slot
  // where the first test puts kTypeSeriesReal, so a plain search for 24 would misjudge the two
  // series rows that expect false.
  const Row rows[] = {
      {"a parameter times 1.0", Code({20, 6, p, 43, 609, 3, one, 494}), false},
      {"an assignment", Code({20, 6, p, 43, 3, one, 518}), true},
      {"a user FUNCTION", Code({20, 6, p, 43, 609, 24}), true},
      {"a random draw", Code({20, 3, one, 428}), true},
      {"the last random draw", Code({20, 3, one, 457}), true},
      {"a function past the draws", Code({20, 3, one, 458}), false},
      {"a series at the entry plus 1.0", Code({20, 6, p, 24, 12, 616, 609, 3, one, 468}), false},
      {"a lagged series times a parameter", Code({20, 6, p, 24, 4, 1, 545, 616, 609, 6, p, 43, 609, 494}), false},
      {"a call after a series", Code({20, 6, p, 24, 12, 616, 609, 6, p, 43, 609, 24, 1}), true},
      {"no code", {}, false},
  };
  // The empty code must give false without its header being read.
  for (const Row& r : rows) EXPECT_EQ(DlmFormulaMayWrite(r.code), r.writes) << r.what;
}

}  // namespace
}  // namespace quob::timeseries
