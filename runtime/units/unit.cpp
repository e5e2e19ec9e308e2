// Units, their lookup in the unit table, and the open, close and alias cores.
#include "runtime/units/unit.h"

#include <cctype>
#include <cstring>

#include "runtime/errors/error_report.h"
#include "runtime/units/file_device.h"
#include "runtime/text/formatter.h"
#include "runtime/units/unit_output.h"
#include "runtime/units/url_device.h"

namespace quob::runtime {

namespace {

// Keeps named I/O units in a singly linked table and gives each a device that does the actual
// reading and writing. OpenUnitFile only records a path and mode; a later Open picks a URL,
// project or file device from the name and location, opens it and returns its state. A unit can
// stand for another through alias, and OpenUnit, WriteUnitText and Rewind go to the end of that
// chain for the device. SetupStandardUnits stores the chain ends in resolved, so they follow a
// changed chain only after it runs again.
void CopyCut(char* target, std::size_t size, const char* text) {
  std::size_t n = 0;
  if (text != nullptr)
    for (; n + 1 < size && text[n] != '\0'; ++n) target[n] = text[n];
  target[n] = '\0';
}

// Names compare without case over their first 16 characters.
bool SameUnitName(const char* stored, const char* wanted) {
  for (int i = 0; i < kUnitNameLength; ++i) {
    int a = std::toupper(static_cast<unsigned char>(stored[i]));
    int b = std::toupper(static_cast<unsigned char>(wanted[i]));
    if (a != b) return false;
    // The two characters are equal here, so one zero means both names ended together. Names longer
    // than 16 characters match their stored, cut form because the loop stops first.
    if (a == 0) return true;
  }
  return true;
}

// A name with "//" followed by a '/' somewhere after it, under a web prefix.
bool NamesWebPage(const char* path) {
  if (!IsURL(path)) return false;
  const char* slashes = std::strstr(path, "//");
  return slashes != nullptr && std::strchr(slashes + 2, '/') != nullptr;
}

}  // namespace

UNITDEVICE* (*MakeProjectDevice)() = nullptr;

UNIT::UNIT(const char* unit_name) {
  CopyCut(name, sizeof name, unit_name);
  device = new FILEDEVICE();
  owns_device = true;
  device->SetNameBuffer(file_name);
  device->SetOwner(this);
  Reset();
  device->SetName(file_name);
}

UNIT::~UNIT() {
  if (owns_device) delete device;
}

bool UNIT::Reset() {
  position = 0;
  line = 1;
  at_line_start = true;
  at_end = false;
  mode = 0;
  return true;
}

void UNIT::Detach(bool keep_name) {
  Reset();
  alias = nullptr;
  resolved = nullptr;
  // The device is told the name again after the buffer is emptied, so that unit and device agree
  // on having no file.
  if (!keep_name) {
    file_name[0] = '\0';
    device->SetName(file_name);
  }
}

void UNIT::Release() {
  // Closing comes first because it works through the device that is deleted below. Afterwards
  // device is null, the case WriteUnitText tests for.
  Close();
  if (owns_device) {
    delete device;
    device = nullptr;
    owns_device = false;
  }
}

void UNIT::Close() {
  if (device->Closable()) {
    device->Close();
    Reset();
    return;
  }
  // Holds all 16 significant characters and the terminator. On this path the unit's mode, line and
  // position stay as they were.
  char shown[kUnitNameLength + 1];
  ReportWarning(1805, UnitDisplayName(this, shown, sizeof shown), "CLOSE");
}

void UNIT::CloseDevice() { device->Close(); }

int UNIT::Open(int requested_mode, int file_type) {
  switch (device->CheckMode(requested_mode)) {
    case 1: ReportUnitModeError(name, mode); break;
    case 2: ReportError(1845, name); break;
    default: break;
  }
  // A device that is already open is not opened again, and the unit's mode stays unchanged.
  int state = device->State();
  if (state != 0) return state;
  // Replaces the open mode in the low four bits and keeps the properties: mode 0x44 with request
  // 0x3 becomes 0x43.
  mode = (mode & ~(0xF | kModeReplace)) | requested_mode;
  OpenDevice(name, file_name, mode, file_type);
  mode &= ~kModeReplace;  // the replacement is this open's, not the unit's
  return device->State();
}

bool UNIT::OpenDevice(const char* title, const char* path, int open_mode, int file_type) {
  UNITDEVICE* chosen = nullptr;
  if (NamesWebPage(path)) {
    // The present device is reused only when the unit owns it and it has the wanted kind. An
    // embedded device is therefore replaced by a new one, never opened here for another name.
    chosen = (owns_device && device->Kind() == kDeviceURL) ? device : new URLDEVICE();
  } else if (location.kind == kDeviceProject && MakeProjectDevice != nullptr) {
    chosen = (owns_device && device->Kind() == kDeviceProject) ? device : MakeProjectDevice();
  } else {
    chosen = (owns_device && device->Kind() == kDeviceFile) ? device : new FILEDEVICE();
  }
  if (chosen != device) SetDevice(chosen);
  UnitFileSpec where = location;
  int state = device->OpenIn(title, path, where, open_mode, file_type);
  if (state > 0 && (open_mode & kModeWrite) && !(open_mode & kModeBinary)) FlushOutputLine();
  return state > 0;
}

void UNIT::SetDevice(UNITDEVICE* new_device) {
  // Without this return, reinstalling an owned device would delete it and then keep a dangling
  // pointer.
  if (new_device == device) return;
  if (owns_device) delete device;
  device = new_device;
  device->SetNameBuffer(file_name);
  device->SetOwner(this);
  owns_device = true;
}

void UNIT::EmbedDevice(UNITDEVICE* embedded) {
  SetDevice(embedded);
  // SetDevice marks every newly installed device as owned, so the flag must be cleared after it.
  // Otherwise a unit that is its own device would be deleted again from its own destructor.
  owns_device = false;
}

void UNIT::Rewind() {
  ResolveUnitAlias(this)->device->Rewind();
  position = 0;
  line = 1;
  at_line_start = true;
  at_end = false;
}

// The result is the caller's buffer and lives only as long as that does. A name made of blanks
// alone comes out empty.
const char* UnitDisplayName(const UNIT* unit, char* buffer, std::size_t size) {
  CopyCut(buffer, size, unit->name);
  for (std::size_t n = std::strlen(buffer); n > 0 && buffer[n - 1] == ' '; --n) buffer[n - 1] = '\0';
  return buffer;
}

UNIT* FindUnit(UnitTable* table, const char* unit_name, int find_mode) {
  for (UNIT* unit = table->first; unit != nullptr; unit = unit->next) {
    if (!SameUnitName(unit->name, unit_name)) continue;
    // The search ends at the first unit with a matching name, even when that unit has no file.
    if (find_mode == kFindWithFile && unit->file_name[0] == '\0') return nullptr;
    return unit;
  }
  if (find_mode == kFindOrError) ReportError(1804, unit_name);
  if (find_mode != kFindOrCreate) return nullptr;
  UNIT* unit = new UNIT(unit_name);
  // New units go to the front of the list, so adding one needs no walk to the end.
  unit->next = table->first;
  table->first = unit;
  return unit;
}

UNIT* OpenUnit(UnitTable* table, const char* unit_name, int open_mode, int file_type) {
  UNIT* unit = ResolveUnitAlias(FindUnit(table, unit_name, kFindOrCreate));
  return unit->Open(open_mode, file_type) > 0 ? unit : nullptr;
}

UNIT* OpenUnitFile(UnitTable* table, const char* unit_name, const char* path, int open_mode) {
  UNIT* unit = FindUnit(table, unit_name, kFindOrCreate);
  if (unit->mode & kModeFixed) ReportError(1805, unit_name, "OPEN");
  if (unit->alias == nullptr) unit->Close();
  int kept = unit->mode & ~0xF;
  // Detach zeroes mode and empties the file name, so the kept property bits are read before it,
  // and the new mode and path are stored after it.
  unit->Detach(false);
  unit->mode = kept | open_mode;
  CopyCut(unit->file_name, sizeof unit->file_name, path);
  unit->device->SetName(unit->file_name);
  return unit;
}

void AliasUnit(UnitTable* table, const char* unit_name, const char* target_name, bool close_first) {
  UNIT* target = FindUnit(table, target_name, kFindOrError);
  UNIT* unit = FindUnit(table, unit_name, kFindOrCreate);
  if (unit == target) return;
  if (unit->mode & kModeFixed) ReportError(1805, unit_name, "CHANGE");
  // Walks from the target along its aliases. If A is already an alias of B, making B an alias of A
  // meets B on the way and is reported, since a ring would keep the chain walks from ending.
  for (UNIT* link = target; link != nullptr; link = link->alias)
    if (link == unit) ReportError(1806, target_name, unit_name);
  if (unit->alias == nullptr && close_first) unit->Close();
  if (unit->mode & kModeStandard) {
    int d = ModeDifference(unit->mode, target->mode);
    if (d == kModeWrite && (unit->mode & kModeWrite) && !(target->mode & kModeCreate)) d = 0;
    if (!(target->mode & kModeStandard) && target->device->GetTarget() == nullptr) {
      target->mode = (target->mode & ~0xF) | unit->mode;
      target->device->SetMode(target->mode);
    } else if (d != 0) {
      ReportUnitModeError(target->name, target->mode);
    }
  }
  unit->alias = target;
}

void SetupStandardUnits(UnitTable* table, bool open_standard_units) {
  for (UNIT* unit = table->first; unit != nullptr; unit = unit->next) {
    UNIT* end = unit;
    while (end->alias != nullptr) end = end->alias;
    unit->resolved = end;
  }
  if (!open_standard_units) return;
  // The result for INPUT is not examined; only a failed OUTPUT has a fallback.
  ResolveUnitAlias(FindUnit(table, "INPUT", kFindOrCreate))->Open(0, kTextFileType);
  UNIT* output = ResolveUnitAlias(FindUnit(table, "OUTPUT", kFindOrCreate));
  if (output->Open(kModeWrite | kModeCreate, kTextFileType) < 1) {
    AliasUnit(table, "OUTPUT", "SCREEN", false);
    // Refreshes the stored chain ends. The first pass may have left OUTPUT resolved to itself, and
    // ResolveUnitAlias would return that instead of the end reached through SCREEN.
    SetupStandardUnits(table, false);
    output = ResolveUnitAlias(FindUnit(table, "OUTPUT", kFindOrError));
  }
  SetOutputUnit(output);
}

void ReportUnitModeError(const char* unit_name, int unit_mode) {
  // The longest text, "Writing In Binary Mode", takes 22 characters and the terminator.
  char text[30];
  std::snprintf(text, sizeof text, "%s In %s Mode", (unit_mode & kModeWrite) ? "Writing" : "Reading",
                (unit_mode & kModeBinary) ? "Binary" : "Text");
  ReportError(1802, unit_name, text);
}

// Needs a seekable stream. The successful seeks also clear its end-of-file mark and drop
// characters pushed back with ungetc.
std::int64_t FileSize(std::FILE* stream) {
  long here = std::ftell(stream);
  std::fseek(stream, 0, SEEK_END);
  long size = std::ftell(stream);
  std::fseek(stream, here, SEEK_SET);
  return size;
}

UNIT* ResolveUnitAlias(UNIT* unit) {
  if (unit == nullptr || unit->alias == nullptr) return unit;
  // The stored end is preferred to a walk; it is null until SetupStandardUnits has seen the unit.
  if (unit->resolved != nullptr) return unit->resolved;
  UNIT* end = unit;
  while (end->alias != nullptr) end = end->alias;
  return end;
}

bool WriteUnitText(UNIT* unit, int type, const char* text) {
  UNIT* target = ResolveUnitAlias(unit);
  if (target == nullptr || target->device == nullptr) return false;
  return target->device->WriteText(type, text);
}

}  // namespace quob::runtime
