// The series window of a FRED category or release: a read-only series list of the rows
// the browser loaded, whose values are fetched from the service when an operation needs them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "datawindows/data_document.h"
#include "services/browsers/fred_series_rows.h"

namespace quob::datawindows {

class FREDSeriesBrowser : public EDataDocument {
 public:
  //! kind "category" or "release" and its id, the loaded rows and the window's title.
  FREDSeriesBrowser(std::string kind, std::string id, std::vector<services::browsers::FREDSeriesRow> rows,
                    std::string title);

  bool LoadItems() override;
  //! The row's values through the service (missing after a failed request).
  void FetchValues(std::int64_t key, std::int64_t n, double* out) override;

  const std::string& Kind() const { return kind_; }
  const std::string& Id() const { return id_; }
  const std::string& Title() const { return title_; }

 private:
  std::string kind_;
  std::string id_;
  std::vector<services::browsers::FREDSeriesRow> rows_;
  std::string title_;
};

}  // namespace quob::datawindows
