// Showing the series lists the outside databases' browsers open: the desktop gives each its
// window and activates it.
#pragma once
#include <memory>
#include <string>

#include "datawindows/data_document.h"

namespace quob::datawindows {

//! Takes the list and its title; without a shower installed (a batch run, a test) the list
//! is dropped.
using SeriesWindowShower = void (*)(std::unique_ptr<EDataDocument> window, const std::string& title);

void SetSeriesWindowShower(SeriesWindowShower shower);
//! Hands the list to the shower.
void ShowSeriesWindow(std::unique_ptr<EDataDocument> window, const std::string& title);

}  // namespace quob::datawindows
