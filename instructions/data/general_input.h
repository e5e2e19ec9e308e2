// Values of variables (scalars, arrays, strings, labels) read through a table reader's
// value cursor: the common core of INPUT and READ.
#pragma once
#include <cstdint>

namespace quob::datafiles {
class ETableRead;
}

namespace quob::language {
class MATRIX;
}

namespace quob::datainstr {

// How the reader's values are laid out.
inline constexpr int kInputBinary = 0;     //!< values in storage order
inline constexpr int kInputLines = 1;      //!< text lines
inline constexpr int kInputRows = 2;       //!< spreadsheets and Fortran format: arrays a row at a time
inline constexpr int kInputNamed = 3;      //!< named arrays (MATLAB)

// Variable-length modes of ReadParameters.
inline constexpr int kFixedCount = 0;       //!< one value (or array) per parameter
inline constexpr int kAllValues = 1;        //!< one vector takes every value there is
inline constexpr int kCurrentLineOnly = 2;  //!< one vector takes the values of the current line

//! Reads the values of the current instruction's parameters from a table reader.
class GeneralInput {
 public:
  GeneralInput(datafiles::ETableRead& reader, int mode) : reader_(reader), mode_(mode) {}
  virtual ~GeneralInput() = default;

  //! Reads every parameter. With may_fail a missing value answers false; without it that is
  //! error 1839. Errors 1205, 1847, 1851, 615 and 601.
  bool ReadParameters(bool may_fail, int variable_length);
  //! One value of the type into its place: 0 read, -1 end of the line (single_line), else failure.
  int ReadValue(std::int64_t type, void* place, bool single_line);
  //! The elements of an array; false when one could not be read.
  bool ReadArray(language::MATRIX* array);

 private:
  int ReadScalar(std::int64_t type, void* place);
  bool ReadVariableLength(bool single_line);
  bool ReadNamedArray(language::MATRIX* array);
  bool ReadElements(language::MATRIX* array);

  datafiles::ETableRead& reader_;
  int mode_;
};

}  // namespace quob::datainstr
