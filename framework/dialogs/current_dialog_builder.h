// The builder of the user dialog a program is defining: one per process, made with its OK
// and Cancel buttons when a new user dialog begins and freed when the next one begins.
#pragma once
#include <cstdint>
#include <span>

#include "framework/dialogs/dialog_builder.h"

namespace quob::framework::dialogs {

//! Begins a new user dialog: the previous builder is freed, the new one holds OK and Cancel.
DialogBuilder& BeginUserDialog();
//! The builder of the dialog being defined; none before the first begins or after the end.
DialogBuilder* CurrentDialogBuilder();
//! Frees the builder (at a reset of the interpreter).
void EndUserDialogs();

//! The record of item number (from 1) of the dialog being defined; none when there is no
//! such item or no dialog.
DialogBuilder::Item* CurrentItem(int item);
//! The binding record of that item; empty when it has none (or there is no such item).
std::span<const std::int64_t> CurrentItemBinding(int item);

}  // namespace quob::framework::dialogs
