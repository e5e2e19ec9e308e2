// What the wizards remember for the run of the program: each wizard's last accepted
// settings and the values they share (the last dependent variable, the remembered variable
// list). Nothing of it is saved; one reset puts all of it back to the built-in defaults.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::wizards {

//! The linear regression wizard's choices (rows of its lists, check boxes, numbers).
struct RegressionSettings {
  int method = 0;
  int lag_window = 0;
  bool robust = false;
  double lags = 0;
  int ar1_method = 0;
  double rho = 0.5;
  int estimator = 0;
  double quantile = 0.5;
  int selection = 0;
  double enter_level = 0.2;
  double stay_level = 0.2;
  bool show_output = true;
  bool show_vcv = false;
};

struct WizardMemory {
  int data_file_type = 2;          //!< "Select Data File": "Text Files"
  int compaction_row = 0;          //!< the native data wizard's compaction
  std::int64_t last_dependent = 0;  //!< series number, 0 for none
  std::vector<std::int64_t> variable_list;  //!< series numbers; kMissingSeries for a missing key
  RegressionSettings regression;
};

//! The series number stored for a list entry that has no series.
inline constexpr std::int64_t kMissingSeries = -32765;

WizardMemory& Remembered();
//! Every wizard's remembered state back to the built-in defaults.
void ResetRememberedWizardState();

//! The remembered file type of "Select Data File" (2 "Text Files" at first).
inline int& RememberedDataFileType() { return Remembered().data_file_type; }
//! The remembered row of the native data wizard's compaction list.
inline int& RememberedCompactionRow() { return Remembered().compaction_row; }

}  // namespace quob::wizards
