// The set-up CMOM and MCOV share: the variable list, the sample, SPREAD, WEIGHT and the
// entry map, the state's arrays and the saving of the sample with the state.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/cross_moment_state.h"
#include "estimation/least_squares/estimation_sample.h"

namespace quob::language {
class MATRIX;
}

namespace quob::regression {

//! Options 0-11, common to CMOM and MCOV.
enum MomentOption : int { kMomEnt, kMomEqu, kMomLas, kMomDep, kMomMat, kMomPri, kMomSmp, kMomSpr, kMomWei, kMomIns,
                          kMomCen, kMomMod };

//! What one computation reads.
struct MomentSetup {
  std::vector<estimation::Pair> variables;
  std::int64_t c = 0;                 //!< matrix dimension
  language::MATRIX* mat = nullptr;    //!< MATRIX option: the result goes there
  estimation::ESample sample;
  std::vector<double> spread, weights;  //!< by t - start (empty when not given)
  std::vector<std::int64_t> map;        //!< by t - start (empty when not given)
};

//! The variables (LASTREG, INSTRUMENTS, MODEL, EQUATION or the card), c = n times the
//! multiplier (when above 1), the range narrowed and masked by the variables and SMPL.
void CrossMomentSetup(MomentSetup& m, std::int64_t multiplier);
//! Narrows and masks the sample by more pairs.
void NarrowSample(MomentSetup& m, const std::vector<estimation::Pair>& pairs);
//! SPREAD and WEIGHT (missing or negative weights, non-positive spreads exclude) and
//! the entry map of a shuffle option (k < 0: none); then errors 510 and 511.
void FinishSample(MomentSetup& m, int shuffle_option);
//! The row source of the pairs over the finished sample.
estimation::MomentRows RowsOf(const MomentSetup& m, const std::vector<estimation::Pair>& pairs);
//! Copies the sample into the state unless its flags hold 8.
void CrossMomentKeepSample(const MomentSetup& m);
//! "%s{%ld}" labels of the variables (the bare name at lag 0) in 33-byte slots.
std::vector<char> MomentLabels(const std::vector<estimation::Pair>& pairs);

}  // namespace quob::regression
