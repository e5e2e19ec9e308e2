// Constants shared by the special functions, distributions and samplers.
#pragma once

namespace quob::numerics {

inline constexpr double kLnSqrt2Pi = 0.9189385332046728;    //!< ln √(2π)
inline constexpr double kInvSqrt2Pi = 0.3989422804014327;   //!< 1/√(2π)
inline constexpr double kLnPi = 1.1447298858494002;         //!< ln π
inline constexpr double kLnSqrtPi = 0.5723649429247001;     //!< ln √π
inline constexpr double kLn2 = 0.6931471805599453;          //!< ln 2
inline constexpr double kSqrt2OverPi = 0.7978845608028653;  //!< √(2/π)
inline constexpr double kInvSqrt2 = 0.707106781186548;      //!< 1/√2
inline constexpr double kPi = 3.141592653589793;            //!< π

}  // namespace quob::numerics
