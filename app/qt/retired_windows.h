// A window the frame closed leaves the open list for a closing list and is deleted once the
// frame's close has returned (the frame is still inside it), unless the owner of the lists
// went first and took it along.
#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "framework/qt/qt_window_system.h"

namespace quob::app::qt {

template <class Window>
void RetireClosedWindow(std::vector<std::unique_ptr<Window>>& open,
                        const std::shared_ptr<std::vector<std::unique_ptr<Window>>>& closing, Window* window,
                        framework::qt::QtWindowSystem& windows) {
  auto found = std::find_if(open.begin(), open.end(), [window](const auto& w) { return w.get() == window; });
  if (found == open.end()) return;
  closing->push_back(std::move(*found));
  open.erase(found);
  std::weak_ptr<std::vector<std::unique_ptr<Window>>> kept = closing;
  windows.Post([kept, window] {
    if (auto list = kept.lock()) std::erase_if(*list, [window](const auto& w) { return w.get() == window; });
  });
}

}  // namespace quob::app::qt
