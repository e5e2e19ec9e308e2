// Registers the handlers of this folder, by instruction key.
#include "instructions/transform/transform_handlers.h"

#include <cstring>

#include "instructions/transform/all_scr.h"
#include "instructions/transform/statistics/boot_instruction.h"
#include "instructions/transform/series/clear_make.h"
#include "instructions/transform/frequency/complex_element_instructions.h"
#include "instructions/transform/frequency/complex_printing.h"
#include "instructions/transform/frequency/complex_series.h"
#include "instructions/transform/statistics/correlate_instruction.h"
#include "instructions/transform/statistics/covariance_instructions.h"
#include "instructions/transform/statistics/cross_instruction.h"
#include "instructions/transform/filters/difference_instruction.h"
#include "instructions/transform/statistics/density_instruction.h"
#include "instructions/transform/series/dummy_instruction.h"
#include "instructions/transform/eigen_instruction.h"
#include "instructions/transform/filters/esmooth_instruction.h"
#include "instructions/transform/statistics/encode_instruction.h"
#include "instructions/transform/statistics/extremum_instruction.h"
#include "instructions/transform/series/element_instructions.h"
#include "instructions/transform/filters/filter_instruction.h"
#include "instructions/transform/fmatrix_instruction.h"
#include "instructions/transform/frequency/fourier_instructions.h"
#include "instructions/transform/series/gset_instruction.h"
#include "instructions/transform/series/inquire_instruction.h"
#include "instructions/transform/series/moving_statistics.h"
#include "instructions/transform/statistics/projection_instruction.h"
#include "instructions/transform/qz_instruction.h"
#include "instructions/transform/series/sample_order.h"
#include "instructions/transform/series/series_fill.h"
#include "instructions/transform/series/series_labels.h"
#include "instructions/transform/series/set_instructions.h"
#include "instructions/transform/series/smpl_instruction.h"
#include "instructions/transform/frequency/spectral_windows.h"
#include "instructions/transform/series/sst_instruction.h"
#include "instructions/transform/series/stats_instruction.h"
#include "instructions/transform/statistics/table_instruction.h"
#include "instructions/transform/x11/x11_instruction.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"

namespace quob::transform {
namespace {

// Links instruction keys to the functions that carry them out, so the dispatcher can call them by
// number. A static table pairs a key with a handler, InstructionNumberOf turns a key into its
// number in the interpreter's instruction table, and InstallTransformHandlers walks the pairs and
// registers them one by one. The numbers are looked up at installation and not stored here, so
// rows of the instruction table can move without a change to this list. Nothing is kept in this
// code between calls; the registrations live in the dispatcher.
struct HandlerRow {
  const char* key;
  interp::InstructionHandler handler;
};

// Several keys may share one handler: ADD, SUB, MUL and DIV all go to InstrADD, and FFT and IFT to
// InstrFFT. Each key stands here once, so the order of the rows does not matter; with a repeated
// key the later row would be registered last, under the same number.
constexpr HandlerRow kHandlers[] = {
    {"SET", &InstrSET}, {"CSE", &InstrCSE}, {"GSE", &InstrGSE}, {"SMP", &InstrSMP}, {"STA", &InstrSTA}, {"SST", &InstrSST},
    {"UNI", &InstrUNI}, {"ZER", &InstrUNI}, {"SEA", &InstrSEA}, {"ACC", &InstrACC}, {"LOG", &InstrACC},
    {"EXP", &InstrACC}, {"SQR", &InstrACC}, {"MOV", &InstrACC}, {"ADD", &InstrADD}, {"SUB", &InstrADD},
    {"MUL", &InstrADD}, {"DIV", &InstrADD}, {"LAB", &InstrLAB}, {"CLA", &InstrLAB}, {"EQV", &InstrLAB},
    {"CEQ", &InstrLAB}, {"INQ", &InstrINQ}, {"SAM", &InstrSAM}, {"ORD", &InstrORD}, {"TAB", &InstrTAB},
    {"CLE", &InstrCLE}, {"MAK", &InstrMAK}, {"ALL", &InstrALL}, {"SCR", &InstrSCR}, {"EIG", &InstrEIG}, {"QZ", &InstrQZ},
    {"FRE", &InstrFRE}, {"CUN", &InstrCUN}, {"CZE", &InstrCUN}, {"CCL", &InstrCCL}, {"RTO", &InstrRTO},
    {"CTO", &InstrCTO}, {"CSC", &InstrCSC}, {"CAD", &InstrCAD}, {"CSU", &InstrCAD}, {"CMU", &InstrCAD},
    {"CDI", &InstrCAD}, {"CEX", &InstrCEX}, {"CLN", &InstrCEX}, {"CMV", &InstrCEX}, {"CSQ", &InstrCEX},
    {"CON", &InstrCEX}, {"CAC", &InstrCAC}, {"CSA", &InstrCSA}, {"FOL", &InstrFOL}, {"POL", &InstrPOL},
    {"FFT", &InstrFFT}, {"IFT", &InstrFFT}, {"TRF", &InstrTRF},
    {"CPR", &InstrCPR}, {"CXT", &InstrCXT},
    {"WIN", &InstrWIN}, {"TAP", &InstrTAP}, {"CMA", &InstrCMA},
    {"EXT", &InstrEXT}, {"MVS", &InstrMVS}, {"DUM", &InstrDUM}, {"BOO", &InstrBOO},
    {"X11", &InstrX11},
    {"COR", &InstrCOR}, {"ESM", &InstrESM}, {"CRO", &InstrCRO}, {"DIF", &InstrDIF}, {"FIL", &InstrFIL}, {"FMA", &InstrFMA},
    {"VCV", &InstrVCV}, {"RAT", &InstrRATIO}, {"ENC", &InstrENC}, {"PRJ", &InstrPRJ}, {"DEN", &InstrDEN},
};

}  // namespace

// Compares whole strings with case, so "QZ" matches neither "qz" nor a longer key that begins with
// it. The key must not be null, because strcmp reads it.
int InstructionNumberOf(const char* key) {
  const auto table = interp::InstructionTable();
  // Numbers count from 1 and the table from 0, hence the n - 1: instruction 5 is table[4]. Rows
  // below kFirstDispatchedRow are passed over even if their key matches, and the lowest matching
  // number wins.
  for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
    if (std::strcmp(table[static_cast<std::size_t>(n - 1)].key, key) == 0) return n;
  // Since numbers start at 1, 0 cannot be mistaken for a real instruction.
  return 0;
}

// Needs the instruction table only for reading.
void InstallTransformHandlers() {
  // Stands outside the loop because it has no instruction key to look up.
  InstallEncodingLookup();
  for (const HandlerRow& row : kHandlers) {
    // A key that has no dispatched row gives 0 and is passed over without a message, so a misspelt
    // key in the table shows only as an instruction that lacks its handler.
    const int number = InstructionNumberOf(row.key);
    if (number != 0) interp::RegisterInstructionHandler(number, row.handler);
  }
}

}  // namespace quob::transform
