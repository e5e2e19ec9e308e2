// The progress box as a dialog on the description "ProgressBox": the message, the bar
// (0 to 32767, 0 to 0 while endless), the percentage, the time remaining and Cancel.
#pragma once
#include <memory>
#include <string>

#include "framework/dialogs/edialog.h"
#include "framework/progress/progress_box.h"

namespace quob::framework::progress {

//! Items: 1 Cancel (control 1), 3 message, 4 percentage, 5 bar, 6 time (control 1000 + k).
class ProgressDialog : public dialogs::EDialog, public ProgressBoxView {
 public:
  ProgressDialog(ProgressState& state, std::string text);
  ~ProgressDialog() override;

  int CancelId() override { return 1; }
  int OkId() override { return -1; }
  int ItemToId(int item) override { return item == 1 ? 1 : item + 1000; }
  int IdToItem(int id) override { return id == 1 ? 1 : id - 1000; }
  void OnInit() override;
  void OnCancel() override;

  void SetText(const std::string& text) override;
  void ShowBar() override;
  void SetBar(int position) override;
  void SetPercent(const std::string& text) override;
  void SetTime(const std::string& text) override;
  void Marquee(bool on) override;

 private:
  ProgressState& state_;
  std::string text_;
};

//! Registers the description "ProgressBox".
void RegisterProgressBoxDescription();
//! The factory of the desktop: the box as a modeless dialog.
std::unique_ptr<ProgressBoxView> MakeProgressDialog(ProgressState& state, const std::string& text);

}  // namespace quob::framework::progress
