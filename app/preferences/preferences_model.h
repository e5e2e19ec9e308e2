// The preferences: filled from the running settings, checked, applied to the running
// program, and on request made permanent in the settings file.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/preferences/preference_values.h"
#include "framework/question_box.h"
#include "framework/specific_menu.h"

namespace quob::app {

inline constexpr int kBatchExtensionSeparator = 5050;  //!< "Batch Output .ext" holds a path separator
inline constexpr int kBatchExtensionEmpty = 5051;
inline constexpr int kBatchExtensionProgram = 5052;    //!< it is a program file's extension
inline constexpr int kPreferenceOutOfRange = 5053;     //!< a number outside its range
inline constexpr int kSettingsNotWritten = 5054;       //!< the settings file could not be written
inline constexpr int kPreferenceNotWhole = 5390;       //!< a number with a fraction
inline constexpr int kPreferenceTooLong = 5391;        //!< a text longer than its setting

inline constexpr const char* kMakePermanentQuestion = "Make Changes Permanent?";

//! Why the values cannot be applied: a message number and its one argument (never the
//! FRED key).
struct PreferenceFault {
  int number;
  std::string argument;
  int low = 0;
  int high = 0;
};

//! The dialog's fields from the running settings and the search folders.
PreferenceValues PreferencesFromSettings();
//! The numbers in their ranges and an output extension that can name no other file.
std::optional<PreferenceFault> ValidatePreferences(const PreferenceValues& values);
//! The stored form of "Batch Output .ext": without a leading "."; a fault for a name with
//! a path separator, an empty one, or a program file's extension.
std::optional<std::string> BatchExtensionFromText(std::string_view text, PreferenceFault* fault = nullptr);
//! Stores valid values into the running settings and the search folders; the fault of
//! invalid ones, which change nothing.
std::optional<PreferenceFault> ApplyPreferences(const PreferenceValues& values);
//! After applying: asks "Make Changes Permanent?" (default No); on Yes writes the
//! preferences table and the search folders into the settings file. False only when Yes
//! was answered and the file could not be written (the previous file then stays whole).
bool OfferToMakePermanent(framework::SpecificMenu& store, const std::string& settings_path);

//! Folders from text: split at line ends, tabs, blanks and ";" removed from each line's
//! end, empty lines dropped.
std::vector<std::string> DirectoriesFromText(std::string_view text);
//! The folders as the field shows them: each followed by CR LF.
std::string DirectoriesAsText(const std::vector<std::string>& folders);

//! The text of a fault as the dialog shows it.
std::string PreferenceFaultText(const PreferenceFault& fault);

}  // namespace quob::app
