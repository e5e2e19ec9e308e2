// The find history shared with the program windows.
#include "app/find_in_files_hooks.h"

#include "app/editor/text_search.h"
#include "services/findinfiles/find_in_files_hooks.h"

namespace quob::app {

void InstallFindInFilesHooks() {
  services::findinfiles::GetFindInFilesHooks().find_history = [] { return &editor::Search().find_history; };
}

}  // namespace quob::app
