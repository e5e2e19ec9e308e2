// Each thread's progress state, the posting of its updates to the user-interface thread,
// and the views there. Only the user-interface thread touches a view.
#include "framework/progress/progress_box.h"

#include <map>

#include "framework/application.h"
#include "framework/progress/headless_progress_view.h"
#include "framework/ui_request.h"
#include "runtime/application_hooks.h"
#include "runtime/progress_hooks.h"
#include "runtime/thread_manager.h"

namespace quob::framework::progress {
namespace {

// Carries progress calls from any thread to views that live on the user-interface thread. A
// runtime hook finds the calling thread's ProgressState, which works out what to show and hands it
// to the one shared PostingSink. The sink wraps each change in a request that looks the view up in
// Boxes() when it runs. Opening and closing wait for their request, while the updates between them
// are posted and dropped if the view has gone. Without an application all of this runs directly on
// the calling thread.
struct OpenBox {
  std::unique_ptr<ProgressBoxView> view;
  bool set_modal = false;  // this box raised the modal-while-running flag
};

// The open boxes by state; user-interface thread only.
std::map<const ProgressState*, OpenBox>& Boxes() {
  static std::map<const ProgressState*, OpenBox> boxes;
  return boxes;
}

std::unique_ptr<ProgressBoxView> HeadlessFactory(ProgressState&, const std::string& text) {
  return std::make_unique<HeadlessProgressView>(text);
}

// Read when a box opens, so a new factory leaves boxes already open as they are.
ProgressViewFactory g_factory = &HeadlessFactory;

void Request(std::function<void()> work, UiRequestMode mode) {
  // With no application there is no user-interface thread to send to, so the work runs here at
  // once, whatever the mode.
  if (EApplication::Current() == nullptr) {
    work();
    return;
  }
  SendUiRequest(UiRequest{std::move(work), mode});
}

// Posts a change of a state's view; a view closed meanwhile is not there to change.
template <typename Change>
void Post(ProgressState& state, Change change) {
  // The request may run after the caller has moved on, so it holds the state's address, which
  // stays valid with the thread's context, and its own copy of the change with any text in it.
  ProgressState* target = &state;
  Request(
      [target, change] {
        if (ProgressBoxView* view = FindProgressView(*target)) change(*view);
      },
      UiRequestMode::kPosted);
}

class PostingSink : public ProgressSink {
 public:
  void Open(ProgressState& state, const std::string& text) override {
    ProgressState* target = &state;
    // Blocking, so that the view is in Boxes() before Begin marks the box open and posts the first
    // update.
    Request(
        [target, text] {
          OpenBox box;
          box.view = g_factory(*target, text);
          EApplication* app = EApplication::Current();
          if (app != nullptr && app->running.load()) {
            // The exchange succeeds just for the box that turns the flag from false to true. A
            // flag that was already up is not this box's, and closing this box leaves it alone.
            bool expected = false;
            box.set_modal = app->modal_while_running.compare_exchange_strong(expected, true);
          }
          Boxes()[target] = std::move(box);
        },
        UiRequestMode::kBlocking);
  }
  void SetText(ProgressState& state, const std::string& text) override {
    Post(state, [text](ProgressBoxView& view) { view.SetText(text); });
  }
  void ShowBar(ProgressState& state) override {
    Post(state, [](ProgressBoxView& view) { view.ShowBar(); });
  }
  void SetBar(ProgressState& state, int position) override {
    Post(state, [position](ProgressBoxView& view) { view.SetBar(position); });
  }
  void SetPercent(ProgressState& state, const std::string& text) override {
    Post(state, [text](ProgressBoxView& view) { view.SetPercent(text); });
  }
  void SetTime(ProgressState& state, const std::string& text) override {
    Post(state, [text](ProgressBoxView& view) { view.SetTime(text); });
  }
  void Marquee(ProgressState& state, bool on) override {
    Post(state, [on](ProgressBoxView& view) { view.Marquee(on); });
  }
  void Close(ProgressState& state) override {
    ProgressState* target = &state;
    // Blocking, so the view is gone when the owner continues; an update that runs later finds no
    // view and does nothing.
    Request([target] { CloseProgressBox(*target); }, UiRequestMode::kBlocking);
  }
};

PostingSink& Sink() {
  static PostingSink sink;
  return sink;
}

// The hooks: each but Begin and Close first yields, so that a stop request becomes error 1.
void HookBegin(int) { CallingProgressState().Begin(""); }
void HookBeginText(const char* text) { CallingProgressState().Begin(text); }
void HookText(const char* text) {
  runtime::PumpMessages(1);
  CallingProgressState().Text(text);
}
void HookRange(double start, double end) {
  runtime::PumpMessages(1);
  CallingProgressState().Range(start, end);
}
void HookStep(double value) {
  runtime::PumpMessages(1);
  CallingProgressState().Step(value);
}
void HookEnd() {
  runtime::PumpMessages(1);
  CallingProgressState().End();
}
void HookClose() { CallingProgressState().Close(); }
void HookMarqueeOn() {
  runtime::PumpMessages(1);
  CallingProgressState().MarqueeOn();
}
void HookMarqueeOff() {
  runtime::PumpMessages(1);
  CallingProgressState().MarqueeOff();
}

}  // namespace

void SetProgressViewFactory(ProgressViewFactory factory) { g_factory = factory != nullptr ? factory : &HeadlessFactory; }

void CloseProgressBox(ProgressState& state) {
  auto found = Boxes().find(&state);
  if (found == Boxes().end()) return;
  // The entry leaves the map before the view is destroyed, so a lookup or second close made during
  // the destruction finds nothing.
  OpenBox box = std::move(found->second);
  Boxes().erase(found);
  if (box.set_modal && EApplication::Current() != nullptr) EApplication::Current()->modal_while_running.store(false);
  box.view.reset();
}

void CancelProgressBox(ProgressState& state) {
  // The state is marked first, so the owner stops sending updates before its view goes.
  state.CancelFromBox();
  CloseProgressBox(state);
}

void CancelProgressBoxLater(ProgressState& state, const ProgressBoxView* view) {
  state.CancelFromBox();
  ProgressState* target = &state;
  Request(
      [target, view] {
        // The owner may have closed this box, or closed it and opened another, before the request
        // runs. The pointer is compared and not followed; a different view stays open.
        if (FindProgressView(*target) == view) CloseProgressBox(*target);
      },
      UiRequestMode::kPosted);
}

ProgressBoxView* FindProgressView(const ProgressState& state) {
  auto found = Boxes().find(&state);
  return found != Boxes().end() ? found->second.view.get() : nullptr;
}

ProgressState& CallingProgressState() {
  runtime::EThread* thread = runtime::EThreadManager::CallingThread();
  // The state lives as long as its thread's context, which is never removed.
  if (thread->progress_box == nullptr) thread->progress_box = new ProgressState(Sink(), thread);
  return *static_cast<ProgressState*>(thread->progress_box);
}

void InstallProgressHooks() {
  runtime::ProgressHooks& hooks = runtime::GetProgressHooks();
  hooks.begin = &HookBegin;
  hooks.begin_text = &HookBeginText;
  hooks.text = &HookText;
  hooks.range = &HookRange;
  hooks.step = &HookStep;
  hooks.end = &HookEnd;
  hooks.close = &HookClose;
  hooks.marquee_on = &HookMarqueeOn;
  hooks.marquee_off = &HookMarqueeOff;
}

}  // namespace quob::framework::progress
