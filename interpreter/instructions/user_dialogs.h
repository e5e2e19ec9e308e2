// The instructions through which a running program talks to the user: its own menus
// (USERMENU), the progress box (INFOBOX), a query for values (QUERY) and a selection from
// a list (SELECT). They reach the windows only through hooks; left empty, they run
// without windows: a menu run returns as if nothing was picked, a query is cancelled and
// a selection chooses nothing.
#pragma once
#include <cstdint>
#include <vector>

#include "interpreter/instructions/choice_list.h"

namespace quob::language {
class MATRIX;
}

namespace quob::interp {

struct OptionRecord;

//! The windows' side of the four instructions, filled in by the desktop at start-up.
struct UserDialogHooks {
  void (*menu_define)(const char* title, std::int64_t id) = nullptr;
  //! Appends an item to the menu being defined; a null text is a separator.
  void (*menu_add_item)(std::int64_t id, const char* text) = nullptr;
  //! Changes an item; null text and choices 0 leave those properties as they are.
  void (*menu_modify_item)(std::int64_t id, const char* text, std::int64_t enable, std::int64_t check) = nullptr;
  //! Shows the menus and waits until the user picks (the options of the statement).
  void (*menu_run)(const OptionRecord* options) = nullptr;
  void (*menu_remove)(std::int64_t id) = nullptr;
  //! The query dialog: the answer (1 OK, 0 Cancel); it hands each typed line to
  //! QueryParseValues (query_values.h) and closes when that accepts it.
  std::int16_t (*query)(const char* prompt, const char* initial_text, bool initial) = nullptr;
  //! The selection dialog: stores the choice (and the picks of a multiple selection) and
  //! the status itself.
  void (*select)(const char* prompt, const std::vector<ChoiceItem>& choices, std::int64_t* choice,
                 language::MATRIX* picks, bool multiple, std::int64_t* status) = nullptr;
};

//! The one set of hooks.
UserDialogHooks& GetUserDialogHooks();

void InstrUSE();  //!< USERMENU(ACTION=, TITLE=, ENABLE=, CHECK=, ID=) items
void InstrINF();  //!< INFOBOX(ACTION=, PROGRESS, LOWER=, UPPER=, CURRENT=) text
void InstrQUE();  //!< QUERY(PROMPT=, STATUS=, VERIFY=, ERRORS=, INITIAL) variables
void InstrSEL();  //!< SELECT(SERIES, STRINGS=, LIST=, STATUS=, LIMIT=, PROMPT=, REGRESSORS) choice [picks]

}  // namespace quob::interp
