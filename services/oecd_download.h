// The OECD MEI download: one thread that builds native data files of the mapped series
// for 50 countries and 12 groups in the OECDDIRECTORY folder.
#pragma once
#include <atomic>
#include <span>

#include "runtime/thread_manager.h"

namespace quob::services {

//! One reporting area: its REF_AREA code and its group ("AGG" for the 12 groups).
struct OECDArea {
  const char* code;
  const char* group;
};

//! The 62 areas in the order they are written.
std::span<const OECDArea> OECDAreaTable();

//! Set while a download thread holds the output files.
std::atomic<bool>& OECDDownloadRunning();

//! The download itself, on the calling thread: writes "allcountries.quo", "aggoecd.quo"
//! and one "%soecd.quo" per country; a cancel or a failed request keeps what was written.
//! Clears the running flag at its end; answers 0.
int OECDDownloadWorker();

//! Starts the download thread; null (after the alert "Cancelled Download Isn't Cleared Yet.
//! Please Wait") while one runs, or when no thread can be made.
runtime::EThread* StartOECDDownload();

}  // namespace quob::services
