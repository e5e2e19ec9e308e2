// One SDMX dataflow of the OECD data service: its generic data message, its series index,
// its code lists from the maker's server and the observations of one series.
#pragma once
#include <cstdint>
#include <string>

#include "services/oecd_download_state.h"

namespace quob::services {

//! Fetches and parses the dataflow's data and code lists; false when the reply is not a
//! generic data message. A failed request alerts "Can't Open %s" and throws error 0.
bool DownloadDataflow(OECDDownloadState& state, const std::string& agency, const std::string& dataflow);
//! Parses a generic data message already received; false when it is not one.
bool ParseDataflow(OECDDownloadState& state, const char* text);
//! Fills the series index, the key pairs and the series lists by area.
void IndexDataflowSeries(OECDDownloadState& state);
//! Fetches the code lists of the dataflow and takes their English labels; false (after an
//! alert with the address) when the request fails.
bool LoadDataflowCodeLists(OECDDownloadState& state, const std::string& dataflow);
//! Takes the labels of a code-list message already received.
void ParseCodeLists(OECDDownloadState& state, const char* text);
//! Reads the observations of a series element into the arrays of their frequencies.
bool ReadSeriesObservations(OECDDownloadState& state, const TiXmlElement* series);

//! Where an SDMX period goes: array 0 monthly, 1 quarterly, 2 annual, and the index from
//! 1960 on; false for a period that is none of them (a quarter outside 1-4, a month
//! outside 1-12).
bool PlacePeriod(const char* period, int& array, std::int64_t& index);

}  // namespace quob::services
