// Showing the list windows the services open (browsers, search results): the desktop
// gives each its child window and activates it.
#pragma once
#include <memory>

#include "framework/documents/list_document.h"

namespace quob::services {

//! Takes the window; without a shower installed (a batch run, a test) the window is dropped.
using BrowserShower = void (*)(std::unique_ptr<framework::documents::EListDocument> window);

void SetBrowserShower(BrowserShower shower);
//! Hands the window to the shower.
void ShowBrowserWindow(std::unique_ptr<framework::documents::EListDocument> window);

}  // namespace quob::services
