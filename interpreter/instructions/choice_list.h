// The list of choices a program offers the user to pick from: workspace series,
// strings, integers or the last regression's regressors.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quob::language {
class MATRIX;
}

namespace quob::interp {

//! One choice: its text and the number a variable receives when it is taken (256 bytes).
struct ChoiceItem {
  char text[252] = {};      //!< NUL-terminated, at most 251 characters
  std::int32_t number = 0;  //!< what the variable receives
};
static_assert(sizeof(ChoiceItem) == 256, "a choice is 256 bytes");

//! Where the choices come from; the first source present is used, in this order.
struct ChoiceSources {
  bool series = false;                     //!< the live, visible workspace series
  language::MATRIX* strings = nullptr;     //!< a VECTOR[STRING]
  language::MATRIX* integers = nullptr;    //!< a VECTOR[INTEGER]
  bool regressors = false;                 //!< the last regression's regressors
  std::int64_t limit = 0;                  //!< 0: no limit
};

//! Appends the choices of the first source present to the store and answers the length of
//! the longest text (0 when nothing was added). Errors 601 (a vector without data), 1401
//! (regressors before any regression), 1221 (no source); warning 501 without a series table.
std::size_t BuildChoiceList(std::vector<ChoiceItem>& store, const ChoiceSources& sources);

//! The labels of the last regression's regressors (error 1401 when there is none); the
//! estimation layer installs it at start-up.
using RegressorLabelSource = std::vector<std::string> (*)();
//! Installs the source; returns the previous one.
RegressorLabelSource SetRegressorLabelSource(RegressorLabelSource source);

}  // namespace quob::interp
