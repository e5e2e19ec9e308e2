// The unit table and the creation of the standard units.
#include "runtime/units/standard_units.h"

#include <cstring>

#include "runtime/text/formatter.h"
#include "runtime/units/print_device.h"
#include "runtime/units/window_device.h"

namespace quob::runtime {

namespace {

// Builds the predefined units from a constant table and holds the process-wide unit table they are
// entered in. Creation goes through a find-or-create lookup, so running it again reuses a unit of
// the same name, and the printer, screen and keyboard units are also kept in pointers for direct
// access. Flushing and releasing walk the linked list from its head and go on past a unit whose
// device fails. The pointers are null before creation and again after release.
UnitTable g_table;
UNIT* g_printer = nullptr;
UNIT* g_screen = nullptr;
UNIT* g_keyboard = nullptr;

enum class StandardDevice { kFile, kPrinter, kScreen, kKeyboard };

struct StandardUnitSpec {
  const char* name;
  int cleared;  // mode bits cleared, then
  int set;      // mode bits set
  StandardDevice device;
  const char* file_name;
};

// PRINTER must stay first, because CreatePrinterUnit takes entry 0.
constexpr StandardUnitSpec kStandardUnits[] = {
    {"PRINTER", 0xC, 0xC3, StandardDevice::kPrinter, "PRINTER"},
    {"SCREEN", 0xC, 0xC3, StandardDevice::kScreen, "SCREEN"},
    {"KEYBOARD", 0xF, 0x1C0, StandardDevice::kKeyboard, "KEYBOARD"},
    {"OUTPUT", 0xC, 0x43, StandardDevice::kFile, "OUTPUT"},
    {"INPUT", 0xF, 0x40, StandardDevice::kFile, "INPUT"},
    {"PLOT", 0x8, 0x47, StandardDevice::kFile, ""},
};

UNIT* MakeStandardUnit(const StandardUnitSpec& unit_def) {
  UNIT* unit = FindUnit(&g_table, unit_def.name, kFindOrCreate);
  unit->Detach(false);
  // Clearing comes first, so old bits among the cleared ones do not survive: for OUTPUT a mode of
  // 0x4C becomes 0x40, then 0x43.
  unit->mode = (unit->mode & ~unit_def.cleared) | unit_def.set;
  switch (unit_def.device) {
    case StandardDevice::kPrinter: unit->SetDevice(new PRINTDEVICE()); break;
    case StandardDevice::kScreen: unit->SetDevice(new WINDOWDEVICE(3)); break;
    case StandardDevice::kKeyboard: unit->SetDevice(new WINDOWDEVICE(0)); break;
    case StandardDevice::kFile: break;
  }
  std::snprintf(unit->file_name, sizeof unit->file_name, "%s", unit_def.file_name);
  unit->device->SetName(unit->file_name);
  return unit;
}

}  // namespace

UnitTable* GetUnitTable() { return &g_table; }

void CreateStandardUnits() {
  for (const StandardUnitSpec& unit_def : kStandardUnits) {
    UNIT* unit = MakeStandardUnit(unit_def);
    if (unit_def.device == StandardDevice::kPrinter) g_printer = unit;
    if (unit_def.device == StandardDevice::kScreen) g_screen = unit;
    if (unit_def.device == StandardDevice::kKeyboard) g_keyboard = unit;
  }
}

void CreatePrinterUnit() { g_printer = MakeStandardUnit(kStandardUnits[0]); }

void ReleaseAllUnits() {
  UNIT* output = GetOutputUnit();
  UNIT* unit = g_table.first;
  // The list is emptied before a unit is deleted, so a lookup made during a close cannot find a
  // freed unit.
  g_table.first = nullptr;
  while (unit != nullptr) {
    UNIT* next = unit->next;
    // The current output is dropped before its unit is deleted, or it would point to freed memory.
    if (unit == output) SetOutputUnit(nullptr);
    try {
      if (unit->device != nullptr && unit->device->Closable()) unit->device->Close();
    } catch (int) {
      // the failed close has been reported; the remaining units are still released
    }
    delete unit;
    unit = next;
  }
  g_printer = g_screen = g_keyboard = nullptr;
}

bool FlushAllUnits() {
  bool flushed = true;
  for (UNIT* unit = g_table.first; unit != nullptr; unit = unit->next) {
    // A unit with an alias is skipped, since its writes go to the target.
    if (unit->alias != nullptr || unit->device == nullptr) continue;
    try {
      unit->device->Flush();
    } catch (int) {
      flushed = false;  // reported; the other units are still flushed
    }
  }
  return flushed;
}

UNIT* PrinterUnit() { return g_printer; }
UNIT* ScreenUnit() { return g_screen; }
UNIT* KeyboardUnit() { return g_keyboard; }

}  // namespace quob::runtime
