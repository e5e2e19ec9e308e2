#include "app/preferences/preferences_dialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "app/preferences/preferences_model.h"
#include "app/preferences/search_path_dialog.h"
#include "framework/application.h"
#include "framework/choosers/file_choosers.h"
#include "framework/dialogs/description_item.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "graphics/font_code.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"

namespace quob::app {

namespace fd = framework::dialogs;
using fd::DescriptionItem;

namespace {

constexpr std::uint32_t kTab = fd::kStyleTabStop;
constexpr std::uint32_t kEdit = fd::kStyleTabStop | fd::kStyleBorder | fd::kStyleAutoScroll;

// The items by number.
enum : int {
  kNewWindow = 6, kNewOutput, kSeriesWindow, kBufferOutput, kAccessible, kLightMode,
  kDisplaySize = 13,
  kEditorFont = 14, kEditorFontText = 15, kIndent = 17, kCommentWidth = 19,
  kInputGroup = 20, kLineNumbers = 21, kColorizeIn = 22, kOtherGroup = 23, kLineNumbersOut = 24, kColorizeOut = 25,
  kPath = 27, kPathBrowse = 28, kDirectories = 30, kDirectoriesChange = 31, kProcLibrary = 33, kProcBrowse = 34,
  kPliv = 36, kPlivBrowse = 37, kBatch = 39,
  kLabelFonts = 41, kLabelFontsChange = 42, kQgfz = 43, kOneGraph = 44,
  kFredKey = kFredKeyItem, kHaver = 48, kHaverBrowse = 49, kCrsp = 51, kCrspBrowse = 52, kCitibase = 54,
  kCitibaseBrowse = 55,
};

EditorFontChooser g_font_chooser = nullptr;

constexpr std::size_t kPathLength = 511;
constexpr std::size_t kProcLength = 255;
constexpr std::size_t kFredLength = 255;
constexpr int kHaverKind = 107;

fd::DialogItemTemplate Check(int item, int x, int y, int w, const char* text) {
  return DescriptionItem(fd::kCheckBox, 1000 + item, kTab, x, y, w, 10, text);
}
fd::DialogItemTemplate Label(int item, int x, int y, int w, const char* text) {
  return DescriptionItem(fd::kStaticText, 1000 + item, 0, x, y, w, 8, text);
}
fd::DialogItemTemplate Field(int item, int x, int y, int w) {
  return DescriptionItem(fd::kEditBox, 1000 + item, kEdit, x, y, w, 12, "");
}
fd::DialogItemTemplate Button(int item, int x, int y, const char* text, std::uint32_t style = kTab) {
  return DescriptionItem(fd::kPushButton, 1000 + item, style, x, y, 45, 14, text);
}

std::string FontText(const std::string& face, int size) {
  char text[300];
  runtime::FormatString(text, sizeof text, "%s,%d", face.c_str(), size);
  return text;
}

}  // namespace

void SetEditorFontChooser(EditorFontChooser chooser) { g_font_chooser = chooser; }

void RegisterPreferencesDescription() {
  fd::DialogTemplate layout;
  layout.title = "QUOB Preferences";
  layout.width = 300;
  layout.height = 198;
  layout.items = {
      DescriptionItem(fd::kPushButton, 1, kTab | fd::kStyleDefault, 130, 178, 50, 14, "OK"),
      DescriptionItem(fd::kPushButton, 2, kTab, 185, 178, 50, 14, "Cancel"),
      DescriptionItem(fd::kPushButton, 1003, kTab, 240, 178, 50, 14, "Help"),
      DescriptionItem(fd::kStaticText, 1004, 0, 0, 0, 0, 0, ""),
      DescriptionItem(fd::kStaticText, 1005, 0, 5, 5, 290, 168, ""),
      // "Interface"
      Check(kNewWindow, 15, 24, 200, "Open New Input Window at Start"),
      Check(kNewOutput, 15, 37, 200, "Open New Output Window at Start"),
      Check(kSeriesWindow, 15, 50, 200, "Open Series Window at Start"),
      Check(kBufferOutput, 15, 63, 200, "Buffer Text Output"),
      Check(kAccessible, 15, 76, 200, "Use Accessibility Adjustment"),
      Check(kLightMode, 15, 89, 200, "Light Mode Only"),
      Label(12, 15, 108, 80, "Display Font Size"),
      Field(kDisplaySize, 100, 106, 30),
      // "Editor"
      DescriptionItem(fd::kPushButton, 1014, kTab, 15, 23, 60, 14, "Editor Font..."),
      DescriptionItem(fd::kStaticText, 1015, fd::kStyleBorder, 82, 24, 150, 12, ""),
      Label(16, 15, 44, 75, "Indenting"),
      Field(kIndent, 95, 42, 30),
      Label(18, 15, 60, 75, "Comment Length"),
      Field(kCommentWidth, 95, 58, 30),
      DescriptionItem(fd::kStaticText, 1020, 0, 15, 78, 125, 42, "Input Window"),
      Check(kLineNumbers, 22, 90, 110, "Include Line Numbers"),
      Check(kColorizeIn, 22, 103, 110, "Colorize"),
      DescriptionItem(fd::kStaticText, 1023, 0, 150, 78, 125, 42, "Other Windows"),
      Check(kLineNumbersOut, 157, 90, 110, "Include Line Numbers"),
      Check(kColorizeOut, 157, 103, 110, "Colorize"),
      // "Directories"
      Label(26, 15, 23, 90, "Default Directory"),
      Field(kPath, 15, 32, 215),
      Button(kPathBrowse, 235, 31, "Browse"),
      Label(29, 15, 48, 90, "Procedure Directories"),
      DescriptionItem(fd::kEditBox, 1030, kEdit | fd::kStyleVScroll | fd::kStyleMultiLine, 15, 57, 215, 30, ""),
      Button(kDirectoriesChange, 235, 57, "Change"),
      Label(32, 15, 91, 90, "Procedure Library"),
      Field(kProcLibrary, 15, 100, 215),
      Button(kProcBrowse, 235, 99, "Browse"),
      Label(35, 15, 116, 90, "PLIV Directory"),
      Field(kPliv, 15, 125, 215),
      Button(kPlivBrowse, 235, 124, "Browse"),
      Label(38, 15, 143, 70, "Batch Output .ext"),
      Field(kBatch, 90, 141, 40),
      // "Graphics"
      Label(40, 15, 23, 100, "Fonts for Label Types"),
      DescriptionItem(fd::kListItem, 1041, kTab | fd::kStyleBorder | fd::kStyleVScroll, 15, 32, 215, 100, ""),
      Button(kLabelFontsChange, 235, 32, "Change"),
      Check(kQgfz, 15, 138, 150, "Use New QGFZ Format?"),
      Check(kOneGraph, 15, 151, 150, "One Graph Window Only?"),
      // "Data Sources"
      Label(45, 15, 23, 90, "FRED Key"),
      DescriptionItem(fd::kEditBox, 1046, kEdit | fd::kStyleMasked, 15, 32, 215, 12, ""),
      Label(47, 15, 50, 150, "Haver Analytics Database"),
      Field(kHaver, 15, 59, 215),
      Button(kHaverBrowse, 235, 58, "Browse"),
      Label(50, 15, 77, 150, "CRSP Database"),
      Field(kCrsp, 15, 86, 215),
      Button(kCrspBrowse, 235, 85, "Browse"),
      Label(53, 15, 104, 200, "Global Insight (Citibase) Directory"),
      Field(kCitibase, 15, 113, 215),
      Button(kCitibaseBrowse, 235, 112, "Browse"),
      Button(kShowFredKeyItem, 235, 31, "Show", kTab | fd::kStyleHeld),
  };
  layout.items[kPreferenceTabsItem - 1].window_class = "FolderTabs";
  fd::RegisterDialogTemplate(kPreferencesDialog, layout);
}

PreferencesClass::PreferencesClass(framework::SpecificMenu& store, std::string settings_path)
    : EDialog(std::string(kPreferencesDialog), kPreferenceItems), store_(store), settings_path_(std::move(settings_path)) {
  tabs_.AddPage("Interface", 6, 13);
  tabs_.AddPage("Editor", 14, 25);
  tabs_.AddPage("Directories", 26, 39);
  tabs_.AddPage("Graphics", 40, 44);
  tabs_.AddPage("Data Sources", 45, 56);
}

void PreferencesClass::OnInit() {
  filled_ = PreferencesFromSettings();
  const PreferenceValues& v = filled_;
  const std::array<std::pair<int, bool>, 12> checks{{{kNewWindow, v.new_window}, {kNewOutput, v.new_output},
                                                     {kSeriesWindow, v.series_window}, {kBufferOutput, v.buffer_output},
                                                     {kAccessible, v.accessible}, {kLightMode, v.light_mode},
                                                     {kLineNumbers, v.line_numbers}, {kColorizeIn, v.colorize_in},
                                                     {kLineNumbersOut, v.line_numbers_out}, {kColorizeOut, v.colorize_out},
                                                     {kQgfz, v.qgfz_format}, {kOneGraph, v.one_graph}}};
  for (const auto& [item, ticked] : checks) {
    SetCheck(item, ticked ? 1 : 0);
    FitButtonToText(item);
  }
  SetItemInteger(kDisplaySize, v.display_size);
  font_descriptor_ = graphics::MakeFontCode(std::clamp(v.edit_size, 4, 127), false, false,
                                            graphics::GetFontIndex(v.edit_face.c_str()));
  SetItemText(kEditorFontText, FontText(v.edit_face, v.edit_size));
  SetItemInteger(kIndent, v.indent);
  SetItemInteger(kCommentWidth, v.comment_width);
  SetItemText(kPath, v.path);
  SetItemText(kDirectories, v.directories_text);
  SetItemText(kProcLibrary, v.procedure_library);
  SetItemText(kPliv, v.pliv);
  SetItemText(kBatch, v.batch_extension);
  SetItemMasked(kFredKey, true);
  SetItemText(kFredKey, v.fred_key);
  SetItemText(kHaver, v.haver);
  SetItemText(kCrsp, v.crsp);
  SetItemText(kCitibase, v.citibase);
  AttachSelectList(kLabelFonts, &label_fonts_);
  MakeGroupFrame(kInputGroup);
  MakeGroupFrame(kOtherGroup);
  AttachFolderTabs(kPreferenceTabsItem, &tabs_);
  SelectFolderTab(kPreferenceTabsItem, 0);
}

void PreferencesClass::GreyButtonsWithoutChooser() {
  // The font buttons need a font chooser: without one they stay grey. Showing a page
  // enables its items, so this follows every change of page.
  if (g_font_chooser == nullptr) EnableItem(kEditorFont, false);
  if (framework::lists::InstalledGraphFontChooser() == nullptr) EnableItem(kLabelFontsChange, false);
}

bool PreferencesClass::ItemChanged(int item, int message, int code) {
  if (item == kPreferenceTabsItem) {
    GreyButtonsWithoutChooser();
    return true;
  }
  if (item == kLabelFonts) {
    // A double click (or Enter) on a label type changes its font, as "Change" does.
    label_fonts_.ChangeFontIfAccepted();
    return true;
  }
  if (item == kShowFredKeyItem) {
    // The key shows only while "Show" is held down.
    if (code == fd::kButtonPushed) SetItemMasked(kFredKey, false);
    if (code == fd::kButtonReleased) SetItemMasked(kFredKey, true);
    return true;
  }
  if (message != fd::kItemCommand) return true;
  switch (item) {
    case kPathBrowse:
    case kPlivBrowse:
    case kCrspBrowse:
    case kCitibaseBrowse: ChooseFolderInto(item - 1); break;
    case kEditorFont: ChooseEditorFont(); break;
    case kDirectoriesChange: ChangeDirectories(); break;
    case kLabelFontsChange: label_fonts_.ChangeFont(); break;
    case kProcBrowse: ChooseFileInto(kProcLibrary, "Procedure Library", 0, false); break;
    case kHaverBrowse: ChooseFileInto(kHaver, "Haver DLX Database", kHaverKind, true); break;
    default: break;
  }
  return true;
}

void PreferencesClass::ChooseEditorFont() {
  int descriptor = font_descriptor_;
  if (g_font_chooser == nullptr || !g_font_chooser(descriptor)) return;
  font_descriptor_ = descriptor;
  filled_.edit_face = graphics::FontFaceName(graphics::FontFaceOf(descriptor));
  filled_.edit_size = graphics::FontSizeOf(descriptor);
  SetItemText(kEditorFontText, FontText(filled_.edit_face, filled_.edit_size));
}

void PreferencesClass::ChangeDirectories() {
  RegisterSearchPathDescription();
  SearchPathClass folders(DirectoriesFromText(GetItemString(kDirectories, std::string::npos)));
  if (folders.RunModal() == 1) SetItemText(kDirectories, DirectoriesAsText(folders.Folders()));
  SetItemFocus(kDirectories);
}

void PreferencesClass::ChooseFolderInto(int item) {
  std::string folder = GetItemString(item, kPathLength);
  if (framework::choosers::ChooseFolder(folder)) SetItemText(item, folder);
  SetItemFocus(item);
}

void PreferencesClass::ChooseFileInto(int item, const char* title, int kind, bool without_extension) {
  static constexpr int kProcedureKinds[] = {3, 4, 5, 8, 2};
  const int haver_kinds[] = {kind};
  const std::span<const int> kinds = kind == 0 ? std::span<const int>(kProcedureKinds) : std::span<const int>(haver_kinds);
  std::string initial = GetItemString(item, kPathLength);
  if (without_extension && !initial.empty()) initial += ".IDX";
  std::FILE* file = nullptr;
  const int status = framework::choosers::ChooseFileClassic(file, initial, title, kinds, kinds.front(), 0);
  if (file != nullptr) std::fclose(file);
  if (status > 0) {
    std::string path = framework::choosers::CurrentFilePath();
    if (without_extension) path = std::filesystem::path(path).replace_extension().string();
    SetItemText(item, path);
  }
  SetItemFocus(item);
}

PreferenceValues PreferencesClass::ReadItems() const {
  PreferenceValues v = filled_;
  v.new_window = GetCheck(kNewWindow) != 0;
  v.new_output = GetCheck(kNewOutput) != 0;
  v.series_window = GetCheck(kSeriesWindow) != 0;
  v.buffer_output = GetCheck(kBufferOutput) != 0;
  v.accessible = GetCheck(kAccessible) != 0;
  v.light_mode = GetCheck(kLightMode) != 0;
  v.line_numbers = GetCheck(kLineNumbers) != 0;
  v.colorize_in = GetCheck(kColorizeIn) != 0;
  v.line_numbers_out = GetCheck(kLineNumbersOut) != 0;
  v.colorize_out = GetCheck(kColorizeOut) != 0;
  v.path = GetItemString(kPath, kPathLength);
  v.directories_text = GetItemString(kDirectories, std::string::npos);
  v.procedure_library = GetItemString(kProcLibrary, kProcLength);
  v.pliv = GetItemString(kPliv, kPathLength);
  v.batch_extension = GetItemString(kBatch, std::string::npos);  // the model cuts it to 12
  v.qgfz_format = GetCheck(kQgfz) != 0;
  v.one_graph = GetCheck(kOneGraph) != 0;
  v.fred_key = GetItemString(kFredKey, kFredLength);
  v.haver = GetItemString(kHaver, kPathLength);
  v.crsp = GetItemString(kCrsp, kPathLength);
  v.citibase = GetItemString(kCitibase, kPathLength);
  return v;
}

bool PreferencesClass::Validate() {
  // The numbers through the dialog's number reader, which names the fault; a failure keeps
  // the dialog open on the field's page with the field selected.
  struct Number {
    int item;
    double low, high;
    int page;
    const char* name;
    int PreferenceValues::*field;
  };
  static constexpr Number kNumbers[] = {
      {kIndent, 1, 1000, 1, "Indenting", &PreferenceValues::indent},
      {kCommentWidth, 20, 200, 1, "Comment Length", &PreferenceValues::comment_width},
      {kDisplaySize, 6, 20, 0, "Display Font Size", &PreferenceValues::display_size}};
  // A text longer than its setting would be cut, and a path cut short can name another
  // file: it is refused (the message names the field, never its text).
  struct Text {
    int item;
    std::size_t length;
    int page;
    const char* name;
  };
  static constexpr Text kTexts[] = {
      {kPath, kPathLength, 2, "Default Directory"}, {kProcLibrary, kProcLength, 2, "Procedure Library"},
      {kPliv, kPathLength, 2, "PLIV Directory"},      {kFredKey, kFredLength, 4, "FRED Key"},
      {kHaver, kPathLength, 4, "Haver Analytics Database"}, {kCrsp, kPathLength, 4, "CRSP Database"},
      {kCitibase, kPathLength, 4, "Global Insight (Citibase) Directory"}};
  for (const Text& field : kTexts) {
    if (GetItemString(field.item, std::string::npos).size() <= field.length) continue;
    char format[256];
    char text[512];
    runtime::FormatString(text, sizeof text, runtime::GetMessageText(kPreferenceTooLong, format, sizeof format),
                          field.name, static_cast<int>(field.length));
    runtime::AlertBox(text);
    SelectFolderTab(kPreferenceTabsItem, field.page);
    SelectItem(field.item);
    return false;
  }
  PreferenceValues v = ReadItems();
  for (const Number& number : kNumbers) {
    double value = 0;
    const int read = GetItemNumber(number.item, value, number.low, number.high, true);
    if (read == 0 && value != std::floor(value)) {
      char format[256];
      char text[512];
      runtime::FormatString(text, sizeof text, runtime::GetMessageText(kPreferenceNotWhole, format, sizeof format),
                            number.name);
      runtime::AlertBox(text);
    }
    if (read != 0 || value != std::floor(value)) {
      SelectFolderTab(kPreferenceTabsItem, number.page);
      SelectItem(number.item);
      return false;
    }
    v.*number.field = static_cast<int>(value);
  }
  if (auto fault = ValidatePreferences(v)) {
    runtime::AlertBox(PreferenceFaultText(*fault).c_str());
    SelectFolderTab(kPreferenceTabsItem, 2);
    SelectItem(kBatch);
    return false;
  }
  filled_ = v;  // what OnAccept applies
  return true;
}

void PreferencesClass::OnAccept() {
  if (ApplyPreferences(filled_)) return;  // Validate let nothing through that is refused
  // The windows take the new fonts, numbering and colours.
  if (framework::EApplication* application = framework::EApplication::Current())
    application->NotifyAll(kSettingsChangedNotice, 0);
  label_fonts_.Fonts().ApplyFonts();
  if (OfferToMakePermanent(store_, settings_path_)) return;
  char format[256];
  char text[1024];
  runtime::FormatString(text, sizeof text, runtime::GetMessageText(kSettingsNotWritten, format, sizeof format),
                        settings_path_.c_str());
  runtime::AlertBox(text);
}

bool PreferencesClass::HelpTopic(int& id, std::string& name) {
  id = 1070;
  name = "preferences";
  return true;
}

bool RunPreferencesDialog(framework::SpecificMenu& store, const std::string& settings_path) {
  RegisterPreferencesDescription();
  PreferencesClass dialog(store, settings_path);
  return dialog.RunModal() == 1;
}

}  // namespace quob::app
