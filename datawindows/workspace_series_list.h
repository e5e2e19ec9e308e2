// The workspace "List of Series": a series list over the permanent series of the symbol
// table. Drops copy series into the workspace in its calendar; the covariance matrix and
// the data table of the selection go to report windows; %SELSERIES reads the selection.
// Nothing here changes the symbol table while a program runs: drops, stores and deletes
// are then refused (the list is read-only), and %SELSERIES reads the selection as it was
// when the run began.
#pragma once
#include <cstdint>
#include <vector>

#include "datawindows/data_document.h"

namespace quob::language {
class SPREADREPORT;
}

namespace quob::datawindows {

bool RunActive();

class QUOBSeriesList : public EDataDocument {
 public:
  QUOBSeriesList();
  ~QUOBSeriesList() override;
  //! The one window, or null.
  static QUOBSeriesList* Instance();

  bool LoadItems() override;
  void FetchValues(std::int64_t key, std::int64_t n, double* out) override;
  std::int64_t GetCalendar(std::int64_t key, runtime::ECalendar& calendar) override;
  void StoreSeries(const SeriesListItem& item) override;
  //! Read-only while a run is active or pending.
  bool IsReadOnly() const override;

  // Data target: the workspace calendar is the target's.
  runtime::ECalendar TargetCalendar() override;
  bool AcceptCalendar() override;
  void EndSeries(datafiles::TransferRecord& record, const runtime::ECalendar& calendar,
                 const datafiles::SeriesInfo* info) override;

  //! Series created or changed (notification 516): reload at the next state refresh.
  void SeriesChanged() { needs_reload_ = true; }
  void StateRefresh() override;
  //! Takes the selection for %SELSERIES (while no run is active).
  void SnapshotSelection();

  //! Copies items dragged from another list (values in loaded_values) into the workspace.
  //! Without a workspace calendar the start date dialog asks once ("Workspace"); Cancel
  //! refuses that item. Refused altogether while a run is active. Answers the number stored.
  int DropSeries(const std::vector<SeriesListItem>& items);
  bool CanAcceptDrop() const override;
  void AdjustMenuState(std::vector<MenuCommandState>& states) const override;
  int DropItems(const std::vector<SeriesListItem>& items) override { return DropSeries(items); }

  //! "Covariance\Correlation Matrix" of the selected series; false with nothing selected or
  //! (after the alert "No data for calculation") without common entries.
  bool CovarianceMatrix();
  //! "Data View" of the selected series over the union of their ranges.
  bool DataTable();

 private:
  bool needs_reload_ = false;
};

//! The covariance matrix (divisor n - 1) of the columns over the rows where none is
//! missing, packed lower triangle by rows; n the rows used.
std::vector<double> CovarianceOf(const std::vector<std::vector<double>>& columns, std::int64_t& n);

//! Opens or activates the list.
QUOBSeriesList& ShowSeriesList();

//! Asked whether a run is active or pending (none: never).
void SetRunActiveQuery(bool (*query)());
bool RunActive();
//! Where the list's report tables go (the report window hook by default).
void SetSeriesListReportSink(bool (*sink)(const language::SPREADREPORT& report, const char* title));

//! The keys of the list's selected lines as last taken (none without the list).
std::vector<std::int64_t> SelectedSeriesSnapshot();
//! Installs SelectedSeriesSnapshot as the body of %SELSERIES.
void InstallSelectedSeriesBuiltin();

}  // namespace quob::datawindows
