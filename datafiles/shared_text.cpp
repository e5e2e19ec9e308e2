// The process-wide shared text buffer.
#include "datafiles/shared_text.h"

#include "runtime/text/string_utils.h"

namespace quob::datafiles {

// Keeps one buffer in a function-local static, built on first use. Setting the text moves the
// position to its end and leaves the reuse flag as it was.
SharedTextBuffer& SharedText() {
  static SharedTextBuffer buffer;
  return buffer;
}

void ResetSharedText() { SharedText() = SharedTextBuffer{}; }

void SetSharedText(const char* text) {
  SharedTextBuffer& shared = SharedText();
  runtime::CopyString255(shared.text, text == nullptr ? "" : text);
  shared.position = runtime::StringLength(shared.text);
}

}  // namespace quob::datafiles
