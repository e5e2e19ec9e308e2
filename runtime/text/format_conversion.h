// One conversion of the formatter's dialect, and the arguments a whole
// format text takes.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::runtime {

//! What one conversion (or a '*' width or precision) takes from the arguments.
enum class ArgumentKind : std::uint8_t {
  kNone,     //!< nothing (t T r R and "%%")
  kInt32,    //!< 32-bit integer: c d i o u x X without or with l, and every '*'
  kUInt16,   //!< 16-bit unsigned integer: size letter h
  kInt64,    //!< whole 8-byte slot as an integer: L F N with c d i o u x X
  kReal,     //!< double: f e g E G without a size letter or with l L F N
  kString,   //!< pointer to a text: s (also with F N)
  kPointer,  //!< any pointer: p (also with F N)
  kComplex,  //!< pointer to two doubles: Z with f e g E G
  kFormat,   //!< nested format text: "%Y"
};

//! A parsed conversion: '%', flag, '0', width, precision, size letter, conversion, fill.
struct ConversionSpec {
  char flag = 0;             //!< '+', '-', '^' or 0
  bool zero = false;         //!< leading zeros
  int width = -1;            //!< -1 when not given
  bool width_star = false;   //!< width from the arguments
  int precision = -1;        //!< -1 when not given
  bool precision_star = false;
  char size = 0;             //!< one of "FNhlLZ" or 0
  char conversion = 0;       //!< the conversion letter, '%' for "%%", 'Y' for "%Y"
  char fill = 0;             //!< r R: the character to write (0 at the end of the format)
  ArgumentKind kind = ArgumentKind::kNone;
  int length = 0;            //!< characters of the format used, the '%' included
};

//! Widths above this count as this.
inline constexpr int kMaxFieldWidth = 256;

//! Parses the conversion that begins at the '%' of text; false when it is malformed
//! (no conversion letter, a size letter that does not fit the conversion, a lone '%').
bool ParseConversion(const char* text, ConversionSpec* cv);

//! The arguments a format text takes, in order.
struct FormatSignature {
  std::vector<ArgumentKind> kinds;  //!< one per '*' and per conversion that takes one
  bool nested = false;              //!< holds "%Y": further arguments are decided at run time
};

//! Walks a format text; false when a conversion is malformed or is the conversion n.
bool DescribeFormat(const char* text, FormatSignature* signature);

}  // namespace quob::runtime
