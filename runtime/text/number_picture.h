// Number pictures: printf pictures chosen so that a column of numbers fits a width.
#pragma once
#include <cstddef>

namespace quob::runtime {

//! Size of a picture buffer.
inline constexpr std::size_t kPictureSize = 20;

//! A running picture that grows as values are shown to it.
struct NumberPicture {
  double scale = 1.0;       //!< power of ten at least as large as every magnitude seen
  double multiplier = 1.0;  //!< 10 to the power decimals
  int integer_digits = 0;
  int decimals = 0;
  int width_limit = 999;  //!< 999: no limit, and the decimals stay fixed
  int final_width = 0;    //!< width of the last picture made
  bool negative = false;
  char picture[kPictureSize] = {};

  //! Fixed decimals, no width limit.
  static NumberPicture InitFixed(int decimals);
  //! No decimals yet, pictures at most the given width.
  static NumberPicture InitLimited(int width);
  //! Shows a value to the picture; true when the picture had to change.
  bool Widen(double x);
  //! Makes the picture text (kept in the record).
  const char* Format();
  //! Replaces the picture by one with the given conversion's width and precision.
  void FromFormat(const char* cv);
};

//! A picture and its width.
struct PictureResult {
  char picture[kPictureSize];
  int width;
};

//! Picture of the given width for a column of values (and of their standard errors, or null).
void ChoosePicture(const double* values, const double* errors, bool relative, int count, int width, char* buffer);
//! ChoosePicture of up to 10 values given as arguments, relative, without errors.
void ChoosePictureV(int width, char* buffer, int count, ...);
//! The narrowest picture within the width that shows every value exactly.
void CommonPicture(const double* values, int count, int width, PictureResult& result);
//! CommonPicture of up to 10 values given as arguments.
void CommonPictureV(int width, PictureResult& result, int count, ...);
//! Picture of a '#' mask; false for a malformed mask (a picture is still made).
bool PictureFromMask(char* buffer, const char* mask, int* total_width, int* decimals);
//! The '#' mask of a printf conversion.
void MaskFromFormat(const char* cv, char* buffer, std::size_t size);

}  // namespace quob::runtime
