// The frame's command table and its routing: document actions, menu commands inside an
// error trap, and the requests to close the frame or end the session.
#include <algorithm>
#include <iterator>

#include "framework/application.h"
#include "framework/ui_request.h"

namespace quob::framework {

namespace {

// Commands that call one operation of the active document (its answer is not used here).
struct DocumentCommand {
  // Matched by DoDocumentCommand against the number that DoCommand passes on; the first entry with
  // that number ends the search.
  int command;
  // The lambdas in the table capture nothing, so they convert to plain function pointers and the
  // table can be constexpr. Each takes a reference, so a document must exist before the call.
  void (*operation)(EDocument&);
};
constexpr DocumentCommand kDocumentCommands[] = {
    {10007, [](EDocument& d) { d.SaveAs(); }},       {10008, [](EDocument& d) { d.Export(); }},
    {10009, [](EDocument& d) { d.Merge(); }},        {10010, [](EDocument& d) { d.Print(); }},
    {10016, [](EDocument& d) { d.Properties(); }},   {10021, [](EDocument& d) { d.Undo(); }},
    {10022, [](EDocument& d) { d.Redo(); }},         {10023, [](EDocument& d) { d.Cut(); }},
    {10024, [](EDocument& d) { d.Copy(); }},         {10025, [](EDocument& d) { d.CopySpecial(); }},
    {10026, [](EDocument& d) { d.Paste(); }},        {10027, [](EDocument& d) { d.Delete(); }},
    {10028, [](EDocument& d) { d.SelectAll(); }},    {10031, [](EDocument& d) { d.Find(); }},
    {10032, [](EDocument& d) { d.FindNext(); }},     {10033, [](EDocument& d) { d.Replace(); }},
    {10034, [](EDocument& d) { d.Command10034(); }}, {10035, [](EDocument& d) { d.Command10035(); }},
    {10040, [](EDocument& d) { d.Command10040(); }}, {10061, [](EDocument& d) { d.ChangeLayout(); }},
};

// Commands handled without an action of their own here: the dialogs and services of
// other parts of the program answer them (directory chooser, page setup), and 10071 and
// 10079 are handled by doing nothing.
constexpr int kQuietCommands[] = {10001, 10011, 10071, 10079};

// Used as the length of each recent range, added to its first number as an exclusive bound: 25001
// + 100 = 25101 is the first number outside the file range.
constexpr int kLastRecentCommand = 100;  // 25001 to 25100, 26001 to 26100

}  // namespace

void EApplication::Initialize() { menus_need_rebuilding = true; }

// Only flag 0 rebuilds the menus, and does so at once; any other value leaves them as they are.
void EApplication::InvalidateMenus(int flag) {
  if (flag != 0) return;
  menus_need_rebuilding = true;
  UpdateMenus();
}

// Passes the frame's rebuild request on to the active document by setting its menus_dirty, then
// brings the undo menu up to date. With no active document the request is still used up, and the
// menu shows that there are no undo steps.
void EApplication::UpdateMenus() {
  EDocument* active = Active();
  if (menus_need_rebuilding) {
    menus_need_rebuilding = false;
    if (active) active->menus_dirty = true;
  }
  if (active)
    active->UpdateUndoMenu();
  else
    ShowNoUndoSteps();
}

// Every document hears 1027 in creation order (the active one reloads its tool bar state),
// the manager refreshes, and the menus follow.
void EApplication::UpdateAll() {
  constexpr int kRefreshToolBar = 1027;
  NotifyAll(kRefreshToolBar, 0);
  UpdateMenus();
}

// The flag goes up before the frame is closed, because QueryClose answers true at once when it is
// set and does not go through the documents again.
void EApplication::Quit() {
  quit_requested_.store(true);
  Windows().CloseFrame();
}

// Withdraws the quit request first, so the flag is already down if RaiseError leaves this
// function.
int EApplication::ResumeAfterQuit(int raise) {
  quit_requested_.store(false);
  if (raise != 0) RaiseError(kStopErrorNumber);
  return 0;
}

// A listed command counts as handled even when no document is active; it then does nothing, and
// DoCommand looks no further.
bool EApplication::DoDocumentCommand(int command, EDocument* active) {
  for (const DocumentCommand& c : kDocumentCommands) {
    if (c.command != command) continue;
    if (active) c.operation(*active);
    return true;
  }
  return false;
}

void EApplication::ActivateNextDocument(EDocument* active) {
  const auto& documents = Documents();
  if (!active || documents.empty()) return;
  auto it = std::find(documents.begin(), documents.end(), active);
  // Wraps round at the end: with documents A, B and C, B follows A and A follows C. An active
  // document that is not in the list also leads to the first one.
  EDocument* next = (it == documents.end() || std::next(it) == documents.end()) ? documents.front() : *std::next(it);
  ActivateDocument(next);
  Windows().ShowDocument(next, DocumentShow::kActivate);
}

bool EApplication::DoWindowCommand(int command, EDocument* active) {
  switch (command) {
    case 10072: if (active) Windows().ShowDocument(active, DocumentShow::kMaximise); return true;
    case 10073: Windows().Arrange(Arrangement::kTileHorizontal); return true;
    case 10074: Windows().Arrange(Arrangement::kTileVertical); return true;
    case 10075: Windows().Arrange(Arrangement::kCascade); return true;
    case 10076: ActivateNextDocument(active); return true;
    // The answer is dropped, so the command counts as handled even when a document refuses to
    // close and the rest stay open.
    case 10077: CloseAllDocuments(true); return true;
    case 10078:
      if (active) {
        active->menus_dirty = true;
        // CloseAllDocuments(true), used by command 10077, passes over a document with this mark;
        // quitting passes false and ignores it.
        active->keep_open = !active->keep_open;
      }
      return true;
    case 10080: if (active) Windows().ShowDocument(active, DocumentShow::kMinimise); return true;
    case 10081:
      for (EDocument* d : Documents()) Windows().ShowDocument(d, DocumentShow::kMinimise);
      return true;
    default: return false;
  }
}

// PreCommand sees each command first and can take it. The active document is read only after that,
// so a change PreCommand makes to it counts here. False means that no branch knew the number.
bool EApplication::DoCommand(int command) {
  if (PreCommand(command)) return true;
  EDocument* active = Active();
  if (DoDocumentCommand(command, active) || DoWindowCommand(command, active)) return true;
  // Here the answer of CheckForUpdates decides whether the command counts as handled.
  if (command == 10017) return CheckForUpdates();
  if (std::find(std::begin(kQuietCommands), std::end(kQuietCommands), command) != std::end(kQuietCommands)) return true;
  switch (command) {
    case 10000: About(); return true;
    case 10005: if (active) CloseWithChildren(active, false); return true;
    case 10006: if (active) active->Save(); return true;  // a failed save reports itself
    case 10013:
      // Like the frame's close box, Exit is ignored while a run is active.
      if (!running.load() || modal_while_running.load()) CloseAllAndQuit();
      return true;
    case 10091:
    case 10094: ShowHelpIndex(); return true;
    case 10093: ShowHelpFor(active); return true;
    case 11001:
    case 11002:
    case 11003: if (active) active->WindowCommand(command); return true;
    default: break;
  }
  if (command >= kFirstRecentFileCommand && command < kFirstRecentFileCommand + kLastRecentCommand) {
    // The index is 0-based: 25001 opens entry 0 and 25003 entry 2. The range test above keeps the
    // subtraction from going negative before the cast.
    OpenRecentFile(static_cast<std::size_t>(command - kFirstRecentFileCommand));
    return true;
  }
  if (command >= kFirstRecentFolderCommand && command < kFirstRecentFolderCommand + kLastRecentCommand) {
    SelectFolder(static_cast<std::size_t>(command - kFirstRecentFolderCommand));
    return true;
  }
  return false;
}

bool EApplication::HandleCommand(int command) {
  if (command < kFirstMenuCommand) {
    HandleAction(command);
    return true;
  }
  // Starts as true, so a command broken off by an error before DoCommand returns is still reported
  // as handled.
  bool handled = true;
  if (RunTrapped([&] { handled = DoCommand(command); }) && handled) {
    // The refresh has a trap of its own, so an error in it is kept apart from the command's. It is
    // left out when the command was not handled.
    RunTrapped([this] {
      UpdateAll();
      AfterCommand();
    });
  }
  return handled;
}

// Actions have their own trap here because HandleCommand calls this before setting one up. Without
// an active document nothing happens, and the views are not refreshed either.
void EApplication::HandleAction(int code) {
  RunTrapped([this, code] {
    if (EDocument* active = Active()) {
      active->DoAction(code);
      UpdateAll();
    }
  });
}

// Walks the documents in creation order, restarting after each close.
bool EApplication::CloseAllDocuments(bool honour_keep_open) {
  for (;;) {
    EDocument* next = nullptr;
    for (EDocument* d : Documents()) {
      // A document with an owner is not picked here; CloseWithChildren is called for documents
      // without one.
      if (d->owner || (honour_keep_open && d->keep_open)) continue;
      next = d;
      break;
    }
    if (!next) return true;
    // The first refusal ends the walk, and documents closed before it stay closed. The list is
    // read anew on each round because closing can change it under a running iterator.
    if (!CloseWithChildren(next, honour_keep_open)) return false;
  }
}

// Shutdown and Quit run only once every document has agreed to close; after a refusal the program
// goes on running.
bool EApplication::CloseAllAndQuit() {
  if (!CloseAllDocuments(false)) return false;
  Shutdown();
  Quit();
  return true;
}

// A close that follows Quit is let through at once. Otherwise it is refused during a run, unless
// modal_while_running is set, which RunChooser does while a classic chooser is open.
bool EApplication::QueryClose() {
  if (QuitRequested()) return true;
  if (running.load() && !modal_while_running.load()) return false;
  bool closed = false;
  RunTrapped([&] { closed = CloseAllAndQuit(); });
  return closed;
}

bool EApplication::QueryEndSession() {
  if (running.load() && !modal_while_running.load()) return false;
  bool closed = false;
  RunTrapped([&] {
    if (!CloseAllDocuments(false)) return;
    Shutdown();
    Quit();
    // Set last, so an error in Shutdown or Quit leaves the answer false.
    closed = true;
  });
  return closed;
}

}  // namespace quob::framework
