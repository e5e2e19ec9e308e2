// The positions of GARCH's options in its option block.
#pragma once

namespace quob::timeseries {

enum GarchOption : int {
  kPri, kVcv, kTra, kIte, kMet, kPme, kPit, kPar, kCvc, kSub, kHes, kRob, kLag, kLwi, kLwf, kDam, kDer, kIni, kPre,
  kHma, kP, kQ, kDis, kAsy, kSha, kExp, kMv, kMea, kHse, kRes, kRve, kRse, kMod, kReg, kXre, kEqu, kCon, kVar, kI,
  kTit, kMvh, kAna, kClu, kHad, kUad, kSta, kSig, kVec, kLik, kFac, kStd, kDen, kT0, kXbe, kDcc, kQba, kFme, kFh,
  kFva, kTes,
};

// METHOD choices BHH BFG SIM GEN ANN GA CG EVA as optimiser codes; PMETHOD the same without EVA.
inline constexpr int kGarchMethodCodes[] = {3, 1, 4, 5, 9, 10, 8, 11};

}  // namespace quob::timeseries
