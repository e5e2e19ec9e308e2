// The headless file chooser.
#include "runtime/file_chooser.h"

namespace quob::runtime {

int CancelledFileChooser(const char*, char* name, std::size_t size, int, int) {
  if (size > 0) name[0] = '\0';
  return 0;
}

FileChooser ChooseDataFile = CancelledFileChooser;

}  // namespace quob::runtime
