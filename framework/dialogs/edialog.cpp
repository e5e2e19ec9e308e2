// The dialog base: runs through the installed runner on the user-interface thread, the
// command dispatch every backend shares, and the item operations.
#include "framework/dialogs/edialog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "framework/application.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "framework/dialogs/dialog_runner.h"
#include "framework/ui_request.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/errors/message_file.h"

namespace quob::framework::dialogs {
namespace {

// Takes a dialog from its layout through a run to its result. RunModal and ShowModeless resolve
// the layout and hand it to the installed runner on the user-interface thread; the backend then
// calls Initialize, Command and the other entry points on the dialog. The shared state is host_:
// Initialize sets it, EndDialog and Detach clear it, and while it is null the item operations
// leave the window alone. User data and colours live in states_ and do not need a window.
constexpr int kMissingDialog = 4990;  // "Dialog %s does not exist"

// Runs the work on the user-interface thread and waits for it; asked from another thread
// it is a blocking request, whose errors end at its alert there.
void OnUiThread(const std::function<void()>& work) {
  EApplication* app = EApplication::Current();
  // Callers pass lambdas that hold their locals by reference, which works because both paths
  // return only after the work is done.
  if (app == nullptr || app->Windows().OnUiThread()) {
    work();
    return;
  }
  SendUiRequest(UiRequest{work, UiRequestMode::kBlocking});
}

}  // namespace

EDialog::EDialog(std::string resource_name, int items) : resource_name_(std::move(resource_name)) {
  item_count_ = std::max(0, items);
  // One entry more than the items, because items count from 1: three items need four entries. A
  // negative count becomes 0 and leaves just the unused entry.
  states_.resize(static_cast<std::size_t>(item_count_) + 1);
}

EDialog::EDialog(DialogTemplate dialog_template, int items)
    : template_(std::move(dialog_template)), has_template_(true) {
  item_count_ = std::max(0, items);
  states_.resize(static_cast<std::size_t>(item_count_) + 1);
}

EDialog::~EDialog() {
  // The derived parts are already destroyed here, so a virtual call made on the dialog while its
  // window goes away reaches EDialog's own version. The host is tested again inside the work
  // because the window may have ended while the request waited.
  if (!modal_ && host_ != nullptr) {
    EDialog* self = this;
    OnUiThread([self] {
      if (self->host_ != nullptr) CurrentDialogRunner().DestroyModeless(*self);
    });
  }
}

bool EDialog::ResolveTemplate(DialogTemplate& out) {
  if (has_template_) {
    out = template_;
    return true;
  }
  std::optional<DialogTemplate> found = LoadDialogTemplate(resource_name_);
  if (!found) {
    char text[runtime::kMessageTextLength + 1];
    char format[runtime::kMessageTextLength + 1];
    runtime::GetMessageText(kMissingDialog, format, sizeof format);
    std::snprintf(text, sizeof text, format, resource_name_.c_str());
    runtime::AlertBox(text);
    return false;
  }
  out = std::move(*found);
  return true;
}

int EDialog::RunModal() {
  DialogTemplate layout;
  // A missing description is a cancelled run: nothing was filled in.
  if (!ResolveTemplate(layout)) return result_ = 0;
  // Set before the runner starts, so the run reports 1 unless Cancel sets 0 on the way. EndDialog
  // reads the same value to choose between OnAccept and OnCancel.
  result_ = 1;
  modal_ = true;
  EApplication* app = EApplication::Current();
  bool marked = false;
  if (app != nullptr && app->running.load()) {
    bool expected = false;
    // Just the run that changes the mark from false to true clears it again. A dialog opened from
    // inside another finds it set, gets false here and leaves it for the outer run.
    marked = app->modal_while_running.compare_exchange_strong(expected, true);
  }
  OnUiThread([&] { CurrentDialogRunner().RunModal(*this, layout); });
  if (marked) app->modal_while_running.store(false);
  return result_;
}

void EDialog::ShowModeless() {
  DialogTemplate layout;
  if (!ResolveTemplate(layout)) return;
  result_ = 1;
  modal_ = false;
  OnUiThread([&] { CurrentDialogRunner().CreateModeless(*this, layout); });
}

void EDialog::CloseModeless() {
  // The flag keeps its value after a modal run, so this does nothing until ShowModeless clears it.
  if (modal_) return;
  OnUiThread([this] {
    if (host_ != nullptr) CurrentDialogRunner().DestroyModeless(*this);
  });
}

void EDialog::SetClientSize(int width, int height) {
  if (host_ != nullptr) host_->SetClientSize(width, height);
}

void EDialog::ShowHelp() {
  EApplication* app = EApplication::Current();
  if (app == nullptr) return;
  int id = 0;
  std::string name;
  if (HelpTopic(id, name))
    app->ShowHelpTopic(name);
  else
    app->ShowHelpIndex();
}

bool EDialog::Initialize(DialogHost* host) {
  // Recorded before anything else, so that the item calls made below and in OnInit reach the
  // window.
  host_ = host;
  focus_item_ = 0;
  // Attached controls and tabs are dropped on every opening, so OnInit has to attach them again.
  // Colours and user data set before the run are kept.
  for (ItemState& state : states_) {
    state.shown = state.enabled = true;
    state.control = nullptr;
    state.tabs = nullptr;
  }
  for (int item = 1; item <= item_count_; ++item) FitButtonToText(item);
  OnInit();
  // SelectItem and SetItemFocus record the item they were given, so a number other than 0 shows
  // that OnInit chose the focus.
  return focus_item_ == 0;
}

bool EDialog::Command(int id, int code) {
  // A command that arrives after the dialog ended is swallowed as handled.
  if (host_ == nullptr) return true;
  // Cancel is tested first, so an override that gives both buttons the same id cancels.
  if (id == CancelId()) {
    Cancel();
    return true;
  }
  if (id == OkId()) {
    if (Validate()) Accept();
    return true;
  }
  // With the default mapping id 1005 is item 5. Ending this way goes straight to Accept without
  // asking Validate.
  if (!ItemChanged(IdToItem(id), kItemCommand, code)) Accept();
  return true;
}

bool EDialog::UpDownStep(int id, int step) {
  if (host_ == nullptr || step == 0) return false;
  const int item = IdToItem(id);
  // Stored before the notification so that ItemChanged can read the step back with
  // GetItemUserData; it replaces whatever the dialog kept there for this item.
  if (item >= 1 && item <= item_count_) State(item).user_data = step;
  return ItemChanged(item, kItemNotify, step);
}

bool EDialog::CloseRequested() {
  if (host_ == nullptr) return false;
  Cancel();
  return true;
}

bool EDialog::StaticColours(int item, DialogColour& text, DialogColour& background) const {
  if (item < 1 || item > item_count_ || !State(item).coloured) return false;
  text = State(item).colour;
  // Each channel flips on its own at 0.7 * 255 = 178.5: 178 still gives 255, 179 gives 0. A text
  // of (200, 0, 0) gets the background (0, 255, 255).
  auto opposite = [](std::uint8_t channel) -> std::uint8_t { return channel / 255.0 <= 0.7 ? 255 : 0; };
  background = {opposite(text.red), opposite(text.green), opposite(text.blue)};
  return true;
}

bool EDialog::EndDialog() {
  // The hooks run while the host is still set, so they can read the items.
  if (result_ == 1)
    OnAccept();
  else
    OnCancel();
  DialogHost* host = host_;
  // Cleared before Close, so a command raised while the window closes finds no host and cannot end
  // the dialog a second time.
  host_ = nullptr;
  if (host != nullptr) host->Close();
  // Comes last: no member is touched here after this hook.
  if (!modal_) AfterModelessEnd();
  return true;
}

void EDialog::Cancel() {
  result_ = 0;
  EndDialog();
}

void EDialog::Accept() {
  result_ = 1;
  EndDialog();
}

EDialog::ItemState& EDialog::State(int item) {
  static ItemState none;
  // A number outside 1 to item_count_ gets a shared scratch entry that is reset on each call, so a
  // write to it is lost and a read gives the defaults.
  if (item < 1 || item > item_count_) return none = ItemState{};
  return states_[static_cast<std::size_t>(item)];
}

const EDialog::ItemState& EDialog::State(int item) const {
  static const ItemState none;
  if (item < 1 || item > item_count_) return none;
  return states_[static_cast<std::size_t>(item)];
}

bool EDialog::IsItemShown(int item) const { return State(item).shown; }
bool EDialog::IsItemEnabled(int item) const { return State(item).enabled; }

void EDialog::ShowItem(int item, bool show) {
  // The window's enabled flag follows the shown one below, while state.enabled keeps what
  // EnableItem last set.
  State(item).shown = show;
  if (host_ == nullptr) return;
  host_->EnableItem(item, show);
  host_->ShowItem(item, show);
}

void EDialog::EnableItem(int item, bool enable) {
  State(item).enabled = enable;
  if (host_ != nullptr) host_->EnableItem(item, enable);
}

void EDialog::SetItemColour(int item, DialogColour colour) {
  ItemState& state = State(item);
  state.coloured = true;
  state.colour = colour;
  if (host_ != nullptr) host_->RepaintItem(item);
}

void EDialog::SetItemText(int item, const std::string& text) {
  if (host_ != nullptr) host_->SetItemText(item, text);
  // Follows the new text because the width is fitted to the caption.
  FitButtonToText(item);
}

void EDialog::SetItemTextLines(int item, const std::string& text) {
  // Qt's widgets break lines at a line feed alone.
  std::string lines;
  for (char c : text)
    if (c != '\r') lines += c;
  SetItemText(item, lines);
}

void EDialog::PrintItem(int item, const char* format, ...) {
  // Longer output is cut to 119 characters.
  char text[120];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  SetItemText(item, text);
}

void EDialog::SetItemInteger(int item, long value) { PrintItem(item, "%ld", value); }

std::string EDialog::GetItemString(int item, std::size_t length) const {
  if (host_ == nullptr) return {};
  std::string text = host_->ItemText(item);
  if (text.size() > length) text.resize(length);
  return text;
}

void EDialog::GetItemText(int item, char* buffer, std::size_t length, bool terminated) const {
  if (buffer == nullptr || length == 0) return;
  const std::string text = host_ != nullptr ? host_->ItemText(item) : std::string();
  // For a length of 8, "ABC" is copied with one zero byte and the remaining four bytes of the
  // buffer are left as they were. The subtraction cannot wrap because a length of 0 returned
  // above.
  if (terminated || length >= 256) {
    const std::size_t n = std::min(text.size(), length - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return;
  }
  // The text as a 255-character read gives it, then exactly length bytes of it.
  const std::size_t n = std::min({text.size(), std::size_t{255}, length});
  std::memcpy(buffer, text.data(), n);
  std::memset(buffer + n, 0, length - n);
}

// Blanks count as text here.
bool EDialog::IsItemEmpty(int item) const { return GetItemString(item, 60).empty(); }

void EDialog::SetItemMasked(int item, bool masked) {
  if (host_ != nullptr) host_->SetItemMasked(item, masked);
}

void EDialog::SelectItem(int item) {
  focus_item_ = item;
  if (host_ == nullptr) return;
  host_->SelectItemText(item, 0, -1);
  host_->FocusItem(item);
}

void EDialog::SetItemFocus(int item) {
  focus_item_ = item;
  if (host_ != nullptr) host_->FocusItem(item);
}

void EDialog::SetItemSelection(int item, int start, int end) {
  if (host_ != nullptr) host_->SelectItemText(item, start, end);
}

int EDialog::GetCheck(int item) const { return host_ != nullptr ? host_->Check(item) : 0; }
void EDialog::SetCheck(int item, int state) {
  if (host_ != nullptr) host_->SetCheck(item, state);
}
// Every state other than 0 goes to 0, not just 1.
void EDialog::ToggleCheck(int item) { SetCheck(item, GetCheck(item) ? 0 : 1); }

void EDialog::SetRadioGroup(int first, int count, int n) {
  // With first 5, count 3 and n 1, item 6 is set while 5 and 7 are cleared. An n outside 0 to
  // count - 1 clears the whole group.
  for (int i = 0; i < count; ++i) SetCheck(first + i, i == n ? 1 : 0);
}

void EDialog::ResetCombo(int item) {
  if (host_ != nullptr) host_->ResetCombo(item);
}
int EDialog::ComboCount(int item) const { return host_ != nullptr ? host_->ComboCount(item) : 0; }
int EDialog::GetComboSelection(int item) const { return host_ != nullptr ? host_->ComboSelection(item) : -1; }
void EDialog::SetComboSelection(int item, int index) {
  if (host_ != nullptr) host_->SetComboSelection(item, index);
}

void EDialog::AddComboLines(int item, const std::string& text) {
  if (host_ == nullptr) return;
  // The limit covers the whole text before it is split, so the last line may be cut short.
  const std::string cut = text.substr(0, 255);
  std::size_t start = 0;
  for (;;) {
    // "A\nB\n" adds "A", "B" and an empty line, and an empty text adds one empty line.
    const std::size_t end = cut.find('\n', start);
    host_->AddComboLine(item, cut.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

void EDialog::FillComboBox(int item, bool (*generator)(int, void*, char*), void* context) {
  if (host_ == nullptr || generator == nullptr) return;
  char text[256];
  for (int index = 0;; ++index) {
    // A generator that answers true without writing adds an empty line, not the previous text
    // again. It may write at most 256 bytes and must answer false at some index, or the loop does
    // not end.
    text[0] = '\0';
    if (!generator(index, context, text)) break;
    text[255] = '\0';
    host_->AddComboLine(item, text);
  }
}

void EDialog::SetItemRange(int item, int low, int high) {
  if (host_ != nullptr) host_->SetItemRange(item, low, high);
}

void EDialog::SetItemValue(int item, int value) {
  if (host_ != nullptr) host_->SetItemValue(item, value);
}

void EDialog::SetItemUserData(int item, std::intptr_t value) { State(item).user_data = value; }
std::intptr_t EDialog::GetItemUserData(int item) const { return State(item).user_data; }

void EDialog::Fail(int item, const char* message) {
  runtime::AlertBox(message);
  // After the alert, so that the user comes back to the item the message was about.
  SelectItem(item);
}

}  // namespace quob::framework::dialogs
