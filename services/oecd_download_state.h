// What one OECD MEI download holds: the page, the mapping rows, the dictionary, the parsed
// dataflow with its series index, the filters and the observation arrays.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/units/web_page.h"
#include "services/dimension_dictionary.h"

class TiXmlDocument;
class TiXmlElement;

namespace quob::services {

//! One row of the mapping workbook: its cells as texts, absent cells without a value.
using MappingRow = std::vector<std::optional<std::string>>;

//! The observations of one frequency from 1960 on, with the lowest and highest index filled.
struct ObservationArray {
  std::vector<double> values;
  std::int64_t lowest = 99999;
  std::int64_t highest = -1;
  void Reset();  //!< every value missing, nothing filled
};

//! A series of the dataflow: its element and its key pairs.
struct SeriesEntry {
  const TiXmlElement* element = nullptr;
  std::int64_t first_pair = 0;
  std::int32_t pair_count = 0;
};

//! A dimension of a series key and its value (-1 when the dictionary lacks it).
struct KeyPair {
  std::int32_t dimension = 0;
  std::int32_t value = -1;
};

//! The state of one download (on the download thread).
class OECDDownloadState {
 public:
  OECDDownloadState();
  ~OECDDownloadState();
  OECDDownloadState(const OECDDownloadState&) = delete;
  OECDDownloadState& operator=(const OECDDownloadState&) = delete;

  //! The cell's text, or null when the row lacks the cell.
  const std::string* Cell(std::size_t row, std::size_t column) const;

  runtime::WebPage page;
  std::vector<MappingRow> mapping;   //!< rows 0 and 1 headings, the dimension names in row 1
  std::size_t header_row = 1;
  DimensionDictionary dictionary;    //!< dimension 0 REF_AREA, 1 FREQ
  std::vector<std::int32_t> filters;  //!< per dimension: the required value, -1 any
  std::string comment1, comment2;
  std::string area_code;
  std::string structure;             //!< the dataflow id up to its first "@"
  std::unique_ptr<TiXmlDocument> document;
  const TiXmlElement* data_set = nullptr;
  std::vector<SeriesEntry> series;
  std::vector<KeyPair> pairs;
  //! Series numbers in dataflow order by monthly, quarterly and other frequency.
  using FrequencyLists = std::array<std::vector<std::int32_t>, 3>;
  std::vector<FrequencyLists> series_by_area;  //!< per REF_AREA value
  FrequencyLists series_without_area;
  ObservationArray monthly, quarterly, annual;
  std::int32_t years = 0;            //!< 1960 through the current year
  std::int32_t freq_monthly = -1, freq_quarterly = -1, freq_annual = -1;
  std::int32_t dimension_count = 0;
  std::string oecd_base;             //!< the OECD data service
  std::string maker_base;            //!< the maker's web server (code lists, workbook)
};

}  // namespace quob::services
