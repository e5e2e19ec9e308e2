// The complex series of the frequency-domain instructions: FREQUENCY, which makes them in
// one block that "%Z" views, and the three range set-ups every complex instruction uses.
#pragma once
#include <cstdint>

namespace quob::language {
class SERIES;
}

namespace quob::transform {

//! A complex range set up for an instruction: pairs (re, im) from the range's first entry.
struct ComplexRange {
  std::int64_t start = 0;            //!< first input entry
  std::int64_t end = 0;              //!< last input entry
  std::int64_t offset = 0;           //!< output entry = input entry + offset
  language::SERIES* first = nullptr;   //!< input series (one- and two-input set-ups)
  language::SERIES* second = nullptr;  //!< second input (two-input set-up)
  language::SERIES* output = nullptr;
  const double* in = nullptr;        //!< first input pairs at start
  const double* in2 = nullptr;       //!< second input pairs at start
  double* out = nullptr;             //!< output pairs at start + offset

  std::int64_t Count() const { return end - start + 1; }
};

//! One input: the range fitted to the input's defined range, the output (or the input)
//! reserved for writing at start + offset, the input for reading. Errors 506, 514, 505.
ComplexRange OneInputRange(language::SERIES* input, std::int64_t start, std::int64_t end,
                           language::SERIES* output, std::int64_t new_start);
//! Two inputs: fitted to both defined ranges; the output defaults to the first input.
ComplexRange TwoInputRange(language::SERIES* first, language::SERIES* second, std::int64_t start,
                           std::int64_t end, language::SERIES* output, std::int64_t new_start);
//! Output only: start 1, end the complex default length when not given; the series is
//! reserved for writing over the range (errors 506, 514, 505).
ComplexRange OutputOnlyRange(language::SERIES* output, std::int64_t start, std::int64_t end);

//! Pairs of a series' storage from an entry on (storage must cover it).
double* ComplexEntries(language::SERIES* series, std::int64_t entry);
//! Reserves the series for reading ("Using") over first..last; its pairs from first on.
const double* ReadableComplex(language::SERIES* series, std::int64_t first, std::int64_t last);
//! Reserves the series for writing over first..last and widens its defined range.
double* WritableComplex(language::SERIES* series, std::int64_t first, std::int64_t last);

//! Takes the complex series of FREQUENCY out of use: "%Z" detached, their data freed and
//! their table emptied. Their shared block stays until the reset, as views of it may
//! remain; names given to the series still reach them, and they read as deleted.
void ReleaseComplexSeries();

//! The handler of FREQUENCY.
void InstrFRE();

}  // namespace quob::transform
