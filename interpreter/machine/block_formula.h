// A compiled REAL formula evaluated over a block of consecutive entries at once:
// each opcode runs over the whole block before the next one starts.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::language {
class MATRIX;
class SERIES;
}

namespace quob::interp {

//! The code of a formula whose every opcode acts on one entry alone and has no effect
//! besides its value (series read at fixed lags, the entry T, REAL constants and variables,
//! elements of REAL VECTORs at fixed subscripts, formulas of these at T, REAL arithmetic,
//! SQRT, LOG, EXP, %IF and one %RAN), run over blocks of entries. The values are
//! the ones the machine gives entry by entry, to the last bit, and a single %RAN draws in
//! entry order; any other code is not taken (Ready() is false).
class BlockFormula {
 public:
  static constexpr int kBlockEntries = 256;  //!< entries of one block

  //! Reads the code; a formula that reads the series `target` is not taken, since the
  //! entries it writes would then be read before they are written.
  BlockFormula(const std::int64_t* code, const language::SERIES* target);
  bool Ready() const { return ready_; }
  //! Whether the formula draws random numbers (its values then depend on which entries run).
  bool Draws() const { return draws_; }
  //! The values at entries first .. first + n - 1 (n at most kBlockEntries) into out.
  void Evaluate(std::int64_t first, int n, double* out);

 private:
  enum class Op : std::uint8_t { kConstant, kScalar, kEntry, kSeries, kAdd, kSubtract, kMultiply, kDivide,
                                 kNegate, kLog, kExp, kSqrt, kRan, kElement, kSelect };
  struct Step {
    Op op;
    int column;                                //!< the column it writes (the first operand's)
    double value = 0.0;                        //!< kConstant
    const double* scalar = nullptr;            //!< kScalar: the variable read at each block
    const language::SERIES* series = nullptr;  //!< kSeries
    std::int64_t lag = 0;                      //!< kSeries: entries back from T; kElement: the subscript
    const language::MATRIX* vector = nullptr;  //!< kElement
  };

  bool Read(const std::int64_t* code, const language::SERIES* target, int& depth, int nesting);
  // The values of a series step over the block: in place, or written into column.
  const double* SeriesValues(const Step& step, std::int64_t first, int n, double* column);

  std::vector<Step> steps_;
  std::vector<double> columns_;  // one column of kBlockEntries per stack level
  bool ready_ = false;
  bool draws_ = false;
};

}  // namespace quob::interp
