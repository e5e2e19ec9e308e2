// The mapping workbook of the OECD MEI download, read through the URL device and the
// Excel 2007 reader into rows of cell texts.
#pragma once
#include <string>

#include "services/oecd_download_state.h"

namespace quob::services {

//! Reads the workbook at the address into the state's mapping rows, rows 2 on sorted by
//! dataflow; false when it cannot be fetched or read.
bool LoadMEIMapping(OECDDownloadState& state, const std::string& address);

}  // namespace quob::services
