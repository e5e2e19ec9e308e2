// Positions of DLM's options in its option list.
#pragma once

namespace quob::timeseries::dlm {

enum Option : int {
  kPri, kVcv, kTit, kTyp, kA, kB, kC, kY, kSw, kSv, kF, kSx0, kX0, kQ, kR, kZ, kMu, kDis, kPre, kExa,
  kFre, kSh0, kG, kSmp, kVha, kSvh, kWha, kSwh, kYha, kGai, kLik, kSig, kDfh, kCon, kSca, kVar, kPdf, kPsc,
  kVdi, kPar, kIte, kCvc, kTra, kSub, kMet, kPme, kPit, kHes, kSta, kRej, kOnl, kEst, kLim, kSav, kGet, kT0,
  kFpr, kFpo, kFsp, kFmi,
};

//! Our own message numbers.
inline constexpr int kErrNoStates = 4601;      //!< nothing fixes the number of states
inline constexpr int kErrNotSaved = 4602;      //!< GET of a DLM value without a model

}  // namespace quob::timeseries::dlm
