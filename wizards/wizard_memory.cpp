/*
 * Keeps one memory object; a reset assigns defaults into it, so references to it stay valid.
 */
#include "wizards/wizard_memory.h"

namespace quob::wizards {

WizardMemory& Remembered() {
  static WizardMemory memory;
  return memory;
}

void ResetRememberedWizardState() { Remembered() = WizardMemory(); }

}  // namespace quob::wizards
