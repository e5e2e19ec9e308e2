// The process-wide text buffer through which readers, targets and text sources exchange the
// current token, cell text and series name. (It belongs to the interpreter state; until the
// interpreter keeps one, this is its one place.)
#pragma once
#include <cstddef>

namespace quob::datafiles {

inline constexpr std::size_t kSharedTextSize = 256;  //!< 255 characters and a NUL

//! The shared text: the last token, its write position and the token-reuse flag.
struct SharedTextBuffer {
  char text[kSharedTextSize] = {};
  std::size_t position = 0;  //!< write position (length of the text being built)
  bool reuse_token = false;  //!< the next token request answers the text as it stands
};

//! The one shared text buffer of the process.
SharedTextBuffer& SharedText();
//! Empties the buffer and clears the reuse flag (tests, new reads).
void ResetSharedText();
//! Replaces the text (at most 255 characters).
void SetSharedText(const char* text);

}  // namespace quob::datafiles
