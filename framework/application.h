// The application object: start-up settings, the thread list, the yield and error
// raising, the frame's command routing and its close requests. Windows are reached
// through a WindowSystem: headless here, Qt in the desktop.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "framework/color_manager.h"
#include "framework/command_tokens.h"
#include "framework/cursor_hook.h"
#include "framework/document_manager.h"
#include "framework/recent_lists.h"
#include "framework/specific_menu.h"
#include "framework/string_table.h"
#include "framework/update_manager.h"
#include "framework/window_system.h"
#include "runtime/application_hooks.h"
#include "runtime/thread_manager.h"

namespace quob::framework {

inline constexpr int kYieldInterval = runtime::kYieldInterval;  //!< a counting yield acts on every 500th call
inline constexpr int kStopErrorNumber = 1;  //!< "stop requested by the user"
inline constexpr int kFirstMenuCommand = 50;  //!< commands below go to the active document's DoAction

//! The one application object of a program; the desktop front end derives from it.
class EApplication : public runtime::EThreadManager,
                     public EMRUManager,
                     public EUpdateManager,
                     public EDocumentManager,
                     public EColorManager,
                     public SpecificMenu {
 public:
  //! Records the program path (the running program's file when null) and its folder,
  //! registers the calling thread as the first thread and sets the numeric tolerance to 2^-51.
  explicit EApplication(const char* program_path = nullptr);
  ~EApplication() override;
  EApplication(const EApplication&) = delete;
  EApplication& operator=(const EApplication&) = delete;

  //! The yield: 0 counts and acts on every 500th call, 1 acts at once; a stop request raises
  //! error 1. runtime::PumpMessages counts the calls below the 500th itself and calls this
  //! only for the others and for a stop request.
  virtual void PumpMessages(int force);
  //! Clears the calling thread's stop flag and throws the number; while errors only flag
  //! the interpreter (UsesInterpreterThread) and the caller is another thread, it sets the
  //! interpreter thread's stop flag and returns.
  virtual void RaiseError(int number);
  //! Clears the calling thread's stop flag and throws the number, on any thread.
  [[noreturn]] static void ThrowError(int number);
  virtual void Alert(const char* text);  //!< the window system's alert (headless: stderr)

  static EApplication* Current();  //!< the application pointer

  //! Tells the document manager that no document exists yet.
  virtual void Initialize();
  //! With flag 0: the menus need rebuilding, and they are updated now.
  virtual void InvalidateMenus(int flag);
  //! Keeps the argument vector's tokens (switches start with "-").
  virtual void ParseCommandLine(std::span<const char* const> arguments);
  const std::vector<CommandToken>& Tokens() const { return tokens_; }
  //! The show command the program was started with (1 normal, the default).
  void SetShowCommand(int command) { show_command_ = command; }
  int ShowCommand() const { return show_command_; }
  //! Whether the frame starts minimised: show minimised (2), minimise (6) or show
  //! minimised without activation (7); any other show command gives a maximised frame.
  bool StartsMinimised() const { return show_command_ == 2 || show_command_ == 6 || show_command_ == 7; }
  //! Opens a file of the command line in a window of its kind; the framework answers false.
  virtual bool OpenFile(const std::string&, int) { return false; }
  //! Sets the quit-requested flag and lets the frame close.
  virtual void Quit();
  //! Clears the quit-requested flag; with raise non-zero raises error 1.
  virtual int ResumeAfterQuit(int raise);
  virtual bool MayQuit() { return false; }  //!< asked after each event of the loop
  virtual void UpdateAll();                 //!< after each command: menus of the active document
  virtual void AfterCommand() {}
  virtual void Shutdown() {}
  virtual bool PreCommand(int) { return false; }  //!< asked first by DoCommand; true: handled
  virtual void UpdateMenus();                     //!< the menu update of the active document
  virtual void About() {}
  //! The frame's command table; false when the command is not the framework's.
  virtual bool DoCommand(int command);
  //! Closes every document without an owner, then Shutdown and Quit; false at a refusal.
  virtual bool CloseAllAndQuit();

  //! A menu command or key: below 50 the active document's DoAction, else DoCommand inside
  //! an error trap. False only when the command is nobody's.
  bool HandleCommand(int command);
  //! An action code for the active document (the cross-thread action request).
  void HandleAction(int code);
  //! A request to close the frame: true when the frame may close now. While a run is on
  //! without a modal dialog it is refused; otherwise everything closes and the program quits.
  bool QueryClose();
  //! The desktop's request to end the session: true when every document closed.
  bool QueryEndSession();

  //! The address of the local help index, "file://" and the path of help/index.html.
  std::string HelpIndexAddress() const;
  void ShowHelpIndex() const;
  void ShowHelpTopic(const std::string& topic) const;

  //! Records the cursor shape and shows it at once (user-interface thread).
  void SetCursorShape(CursorShape shape);
  CursorShape CurrentCursorShape() const { return cursor_shape_; }
  //! The resources' string table (resources/string_table.txt beside the program), read on
  //! first use.
  const StringTable& Strings();

  //! The window system the frame uses; the headless one until another is installed.
  WindowSystem& Windows() { return *windows_; }
  void SetWindowSystem(WindowSystem* windows);

  //! Running and modal-while-running flags (written on one thread, polled on another).
  std::atomic<bool> running{false};
  std::atomic<bool> modal_while_running{false};
  std::atomic<bool> busy_cursor{false};  //!< the wait cursor is shown over the documents
  bool QuitRequested() const { return quit_requested_.load(); }

  const std::string& ProgramPath() const { return program_path_; }
  const std::string& ProgramFolder() const { return program_folder_; }  //!< with its trailing '/'

  //! Records the context of the thread that runs the interpreter (null when none runs).
  void SetInterpreterThread(runtime::EThread* thread) { interpreter_thread_.store(thread); }
  runtime::EThread* InterpreterThread() const { return interpreter_thread_.load(); }

  static int YieldCounter();       //!< the process-wide count of counting yields since the last action
  static void ResetYieldCounter();
  //! How often the yield has dispatched window messages on the user-interface thread.
  std::uint64_t DispatchRounds() const { return dispatch_rounds_.load(); }

 protected:
  void OnDocumentRemoved(EDocument* document) override;
  //! Dispatches the user-interface thread's pending window messages.
  virtual void DispatchPendingMessages() { windows_->DispatchPending(); }

 private:
  bool DoDocumentCommand(int command, EDocument* active);
  bool DoWindowCommand(int command, EDocument* active);
  void ActivateNextDocument(EDocument* active);
  void ShowHelpFor(EDocument* active) const;
  bool CloseAllDocuments(bool honour_keep_open);

  std::unique_ptr<WindowSystem> headless_windows_;
  WindowSystem* windows_;
  std::vector<CommandToken> tokens_;
  int show_command_ = 1;
  CursorShape cursor_shape_ = CursorShape::kArrow;
  std::once_flag strings_read_;
  StringTable strings_;
  std::atomic<bool> quit_requested_{false};
  std::string program_path_;
  std::string program_folder_;
  std::atomic<runtime::EThread*> interpreter_thread_{nullptr};
  std::atomic<std::uint64_t> dispatch_rounds_{0};
  EApplication* previous_ = nullptr;  // the application this one stands in for, if any
};

}  // namespace quob::framework
