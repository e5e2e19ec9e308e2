// The search settings and the filter of file kinds.
#include "services/findinfiles/find_in_files_settings.h"

namespace quob::services::findinfiles {

// Holds the one settings object, built on the first call and shared by reference, so a change made
// through it is seen by later callers, and decides from a file's extension whether its kind is
// among the chosen ones.
FindInFilesSettings& FindSettings() {
  static FindInFilesSettings settings;
  return settings;
}

bool KeepExampleFile(std::string_view name, const FindInFilesSettings& settings) {
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  const std::size_t separator = name.find_last_of("/\\");
  const std::string_view file = separator == std::string_view::npos ? name : name.substr(separator + 1);
  const std::size_t dot = file.rfind('.');
  // A name without a dot, such as "qpf", and one ending in a dot both give an empty extension,
  // which the length test in the lambda refuses.
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : file.substr(dot + 1);
  auto is = [extension](const char* kind) {
    if (extension.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
      if ((extension[i] | 0x20) != (kind[i] | 0x20)) return false;
    return true;
  };
  return (settings.program_files && is("qpf")) || (settings.old_program_files && is("prg")) ||
         (settings.procedure_files && is("src")) || (settings.text_files && is("txt"));
}

}  // namespace quob::services::findinfiles
