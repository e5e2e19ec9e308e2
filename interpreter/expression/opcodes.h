// The one numbering of expression-code opcodes shared by the compiler that
// writes code words and the machine that runs them, with each record's layout.
#pragma once
#include <cstdint>

namespace quob::interp {

//! Internal opcodes 0 to 36 (a record is the opcode word followed by its operand words).
enum Opcode : std::int32_t {
  kOpEnd = 0,             //!< end of the executable part
  kOpNoCode = 1,          //!< emitted where no conversion is needed; does nothing
  kOpSeparator = 2,       //!< reset the value stack to the evaluation's base
  kOpPushReal = 3,        //!< [3, double bits]
  kOpPushInteger = 4,     //!< [4, int64]
  kOpPushString = 5,      //!< [5, n bytes incl. zero, bytes padded to whole words]
  kOpPushTyped = 6,       //!< [6, value or object address, type id]
  kOpPushLocal = 7,       //!< [7, slot]: the frame gives value (slot+1) and type (slot+2)
  kOpLocalAddress = 8,    //!< [8, slot, type id]
  kOpElementRef = 9,      //!< [9, container type id]
  kOpMatrixLiteral = 10,  //!< [10, object address]
  kOpStoreElement = 11,   //!< [11, row, column] (0-based)
  kOpPushEntry = 12,      //!< push the current entry T
  kOpArrayElements = 13,  //!< [13, element type id]
  kOpLabelEnd = 14,       //!< a LABEL result of a string context
  kOpNothing15 = 15,      //!< does nothing (also the "impossible conversion" code)
  kOpCheckedFetch = 16,   //!< error when the container on top has no data
  kOpDiscard = 17,        //!< pop one slot
  kOpKeepAssigned = 18,   //!< (..., A, B) -> (..., A, A, B)
  kOpFormulaFrame = 19,   //!< return a copy of the code itself as a formula value
  kOpFormulaSkip = 20,    //!< left by 19 in its copy; does nothing
  kOpLazyBegin = 21,      //!< [21, n]: n counts the n word, the block and the closing 22
  kOpLazyEnd = 22,        //!< end of an inline block
  kOpNothing23 = 23,      //!< does nothing
  kOpCallValue = 24,      //!< [24, argument count]: call a user function through its value
  kOpNothing25 = 25,      //!< does nothing
  kOpAddressOk = 26,      //!< conversion code "already an address"; does nothing
  kOpIf = 27,             //!< %IF, after its condition and two inline blocks
  kOpDo = 28,             //!< %DO, after its reference, bounds and inline body
  kOpPercent = 29,        //!< [29, argument count]: the % built-in
  kOpLabelOf = 30,        //!< %LABEL
  kOpDefined = 31,        //!< %DEFINED
  kOpCheckName = 32,      //!< %CHECKNAME
  kOpPointer = 33,        //!< %PTR
  kOpDeref = 34,          //!< %DEREF
  kOpFloat = 35,          //!< INTEGER to REAL
  kOpFix = 36,            //!< REAL to INTEGER by truncation
};

//! Key ranges above the internal opcodes.
inline constexpr std::int32_t kFirstBuiltinKey = 27;      //!< built-in function keys 27..466
inline constexpr std::int32_t kLastBuiltinKey = 466;
inline constexpr std::int32_t kFirstOperatorKey = 467;    //!< operator keys 467..586
inline constexpr std::int32_t kLastOperatorKey = 586;
inline constexpr std::int32_t kFirstConversionKey = 587;  //!< conversions 587..607
inline constexpr std::int32_t kLastConversionKey = 607;
inline constexpr std::int32_t kFirstElementKey = 608;     //!< element access 608..619
inline constexpr std::int32_t kLastElementKey = 619;
inline constexpr std::int32_t kOpcodeCount = 620;         //!< opcodes are 0..619

//! Conversion keys (inserted right behind the operand they convert).
enum ConversionKey : std::int32_t {
  kConvConstantToInteger = 587,
  kConvIntegerToReal = 588,
  kConvIntegerToComplex = 589,
  kConvSeriesByNumber = 590,
  kConvComplexSeriesByNumber = 591,
  kConvEquationByNumber = 592,
  kConvLabelToString = 593,
  kConvStringToLabel = 594,
  kConvSeriesNumber = 595,
  kConvRealToComplex = 596,
  kConvSeriesToVector = 597,
  kConvRealToArray = 598,
  kConvToSymmetric = 599,
  kConvToRectangular = 600,
  kConvToVector = 601,
  kConvToComplexArray = 602,
  kConvIntegerArrayToReal = 603,
  kConvEquationToModel = 604,
  kConvFormulaToModel = 605,
  kConvListToVector = 606,
  kConvArrayToList = 607,
};

//! Element-access and fetch keys by the type of the object accessed.
enum ElementKey : std::int32_t {
  kFetchInteger = 608,
  kFetchReal = 609,
  kFetchComplex = 610,
  kFetchLabel = 611,
  kFetchString = 612,
  kElementVector = 613,
  kElementRectangular = 614,
  kElementSymmetric = 615,  //!< SYMMETRIC and PACKED
  kElementSeries = 616,
  kElementFormula = 617,
  kElementHash = 618,
  kElementList = 619,
};

//! Operand words behind an internal opcode (0 to 36); -1 for the string push, whose
//! length follows from its first operand. Keys 37 and above have no operand words.
inline constexpr std::int8_t kInternalOperandWords[37] = {
    0, 0, 0, 1, 1, -1, 2, 1, 2, 1,  // 0-9
    1, 2, 0, 1, 0, 0, 0, 0, 0, 0,   // 10-19
    0, 1, 0, 0, 1, 0, 0, 0, 0, 1,   // 20-29
    0, 0, 0, 0, 0, 0, 0};           // 30-36

//! Words of the string payload for a byte count n (terminating zero included).
inline constexpr std::int64_t StringPayloadWords(std::int64_t n) { return n <= 0 ? 0 : (n + 7) / 8; }

//! Total words of the record starting with op (opcode word included); for opcode 5 the
//! byte count is the word behind it.
inline constexpr std::int64_t RecordWords(std::int32_t op, std::int64_t first_operand = 0) {
  if (op < 0 || op > kOpFix) return 1;
  if (op == kOpPushString) return 2 + StringPayloadWords(first_operand);
  return 1 + kInternalOperandWords[op];
}

}  // namespace quob::interp
