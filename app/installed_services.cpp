// The one place where start-up hands the interpreter the services of the layers above it.
#include "app/installed_services.h"

#include <stdexcept>
#include <string>

#include "app/equation_services.h"
#include "app/find_in_files_hooks.h"
#include "app/headless_graph_windows.h"
#include "app/menus/file_type_table.h"
#include "app/painter_exporters.h"
#include "app/matrix_edit_instruction.h"
#include "app/outside_command_instruction.h"
#include "interpreter/blocks/compiled_runner.h"
#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/builtins/machine_scalar_bodies.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/instructions/equation_handlers.h"
#include "interpreter/instructions/interpreter_handlers.h"
#include "interpreter/reader/run_loop.h"
#include "estimation/estimation_state_reset.h"
#include "framework/choosers/file_choosers.h"
#include "framework/choosers/file_type_table.h"
#include "runtime/file_chooser.h"
#include "framework/export/export_services.h"
#include "estimation/least_squares/last_regression_builtins.h"
#include "instructions/regression/nonlinear/nonlin_instruction.h"
#include "estimation/least_squares/regressor_builtins.h"
#include "estimation/least_squares/regressor_labels.h"
#include "datafiles/base_copy.h"
#include "datafiles/dedit/dedit.h"
#include "datafiles/documents/report_table_adapter.h"
#include "datafiles/format_codes.h"
#include "datafiles/reader_factory.h"
#include "datafiles/writer_factory.h"
#include "datawindows/workspace_series_list.h"
#include "instructions/data/data_handlers.h"
#include "instructions/data/dedit_instructions.h"
#include "instructions/graphs/graph_handlers.h"
#include "language/language_reset.h"
#include "instructions/regression/hypotheses/hypothesis_instructions.h"
#include "instructions/regression/linear/linreg_instruction.h"
#include "instructions/regression/nonlinear/maximize_instruction.h"
#include "instructions/regression/limited/ddv_instruction.h"
#include "instructions/regression/limited/ldv_instruction.h"
#include "instructions/regression/limited/probit_logit.h"
#include "instructions/regression/nonlinear/nlls_instruction.h"
#include "instructions/regression/nonlinear/ar1_instruction.h"
#include "instructions/regression/nonlinear/iterate_instruction.h"
#include "instructions/regression/systems/nlsystem_instruction.h"
#include "instructions/regression/linear/moment_instructions.h"
#include "instructions/regression/panel/panel_instructions.h"
#include "instructions/regression/programming/programming_instructions.h"
#include "instructions/regression/systems/sur_instruction.h"
#include "instructions/timeseries/arima/boxjenk_instruction.h"
#include "instructions/timeseries/garch/garch_instruction.h"
#include "instructions/timeseries/timeseries_handlers.h"
#include "instructions/transform/transform_handlers.h"
#include "language/equation_tables.h"
#include "language/spreadreport.h"
#include "language/spreadreport_print.h"
#include "services/fame_reader.h"
#include "services/fame_writer.h"
#include "services/fred_reader.h"
#include "services/updatecheck/appcast_checker.h"
#include "services/haver_reader.h"

namespace quob::app {
namespace {

// Throws at the first missing hook, so the checks after it are not made and one start reports one
// fault. A false condition with %FREQEND, for example, gives "start-up left the hook for %FREQEND
// uninstalled"; main prints the text of an exception that reaches it and returns 2.
void Require(bool installed, const char* hook) {
  if (!installed) throw std::logic_error(std::string("start-up left the hook for ") + hook + " uninstalled");
}

// The choosers open the chosen file through the data-file layer (asking before a file is
// replaced).
int OpenChosenDataFile(std::FILE*& file, const char* path, int flags) {
  // Adapts the data-file opener to the chooser's signature: the single path fills both path
  // arguments, the stream goes back through the reference and the result code is returned
  // unchanged.
  return datafiles::OpenChosenFile(file, path, path, flags, true);
}

// The state of the layers above the data model that a reset empties: estimation's, and the
// DEDIT file (its unsaved changes are dropped, as a reset drops every series).
void ResetUpperState() {
  estimation::ResetEstimationState();
  datafiles::ResetDedit();
}

// The export's view of a code's row of the format table.
bool FindExportFormat(int code, framework::exporting::ExportFormatRow& row) {
  const datafiles::FormatDescriptor* descriptor = datafiles::FindFormatDescriptor(code);
  // An unknown code returns before row is written, so a caller may read row only after true.
  if (descriptor == nullptr) return false;
  row.name = descriptor->name;
  row.binary = datafiles::FormatOpensUnitBinary(code);
  return true;
}

}  // namespace

// Only compares what is installed, so it can be called again after start-up. A hook is covered
// only by a line here: a new one without its own Require is not noticed at start-up.
void CheckInstalledServices() {
  const interp::InterpreterSizeQueries& sizes = interp::InstalledInterpreterSizeQueries();
  Require(sizes.default_series_length != nullptr, "%ALLOCEND");
  Require(sizes.frequency_size != nullptr, "%FREQEND");
  Require(sizes.periods_per_year != nullptr, "%FREQSIZE");
  const interp::BlockCompilerSteps& steps = interp::GetBlockCompilerSteps();
  // The seven steps are tested as one, so a single null pointer fails the check and the message
  // does not tell which step it was.
  Require(steps.start_block != nullptr && steps.compile_statement != nullptr && steps.run_compiled != nullptr &&
              steps.discard != nullptr && steps.pop_compiled != nullptr && steps.print_trace != nullptr &&
              steps.compiling != nullptr,
          "the block compiler");
  Require(interp::InstalledCoefficientFileReader() != nullptr, "coefficient files");
  // Equality, not a minimum: a row too many fails like a row too few, so kFileTypeRows has to
  // change together with the rows of the table.
  Require(framework::choosers::GetFileTypeTable().size() == kFileTypeRows, "the file-type table");
}

// Hands the addresses of upper-layer functions and objects down into hooks, so that the lower
// layers can call them without depending on the layers above. The last step checks a part of these
// hooks and throws if one is empty.
void InstallServices() {
  interp::InstallBuiltinBodies();
  datawindows::InstallSelectedSeriesBuiltin();  // %SELSERIES reads the list of series
  language::InstallEquationValueHooks();
  language::InstallReportValueHooks();
  // The report hook and the export services get the same maker, so a change to it affects both
  // reports and exports.
  language::ReportWriterHook() = &datafiles::MakeReportTableWriter;
  framework::exporting::InstalledExportServices().make_writer = &datafiles::MakeReportTableWriter;
  framework::exporting::InstalledExportServices().find_format = &FindExportFormat;
  interp::InstallEquationHandlers();
  interp::InstallInterpreterHandlers();
  interp::InstallBlockCompiler();
  transform::InstallTransformHandlers();
  timeseries::InstallTimeSeriesHandlers();
  datainstr::InstallDataHandlers();
  estimation::InstallRegressorBuiltins();
  estimation::InstallLastRegressionBuiltins();
  estimation::InstallEstimationReset();
  language::SetStateResetHook(&ResetUpperState);
  datainstr::InstallDeditHandlers();
  estimation::InstallRegressorLabelSource();
  estimation::InstallOptimizationHandlers();
  regression::InstallLinregHandler();
  regression::InstallMaximizeHandler();
  regression::InstallProbitLogitHandlers();
  regression::InstallDdvHandler();
  regression::InstallLdvHandler();
  regression::InstallNllsHandler();
  regression::InstallAR1Handler();
  regression::InstallIterateHandler();
  regression::InstallNlsystemHandler();
  regression::InstallMomentHandlers();
  regression::InstallSurHandler();
  regression::InstallHypothesisHandlers();
  regression::InstallPanelHandlers();
  timeseries::InstallGarchHandler();
  timeseries::InstallBoxJenkHandler();
  regression::InstallProgrammingHandlers();
  InstallOutsideCommandInstruction();
  // Finds the row of MED by its key in the instruction table. Until SetMatrixWindowHost supplies a
  // host, the instruction opens no window and gives warning 5250 for each real array.
  InstallMatrixEditInstruction();
  graphinstr::InstallGraphHandlers();
  // Makes the headless service the installed one, replacing whatever was set before; a front end
  // with graph windows of its own has to install them after InstallServices.
  InstallHeadlessGraphWindows();
  InstallPainterExporters();
  InstallEquationServices();
  InstallFileTypeTable();
  InstallFindInFilesHooks();
  // The update manager's checker; it starts only when the application's answers say so.
  static services::updatecheck::AppcastChecker update_checker;
  // Only the address is handed over, so the checker must outlive this call; being static, it is
  // built once and a second call passes the same object.
  framework::SetUpdateChecker(&update_checker);
  framework::choosers::SetChosenFileOpener(&OpenChosenDataFile);
  runtime::ChooseDataFile = &framework::choosers::ChooseDataFileAdapter;  // cancelled until a chooser backend is installed
  // Readers and writers are registered separately by format code: FAME gets both here, FRED and
  // Haver a reader only.
  datafiles::RegisterDataReader(datafiles::kFormatFRED, &services::MakeFREDReader);
  datafiles::RegisterDataReader(datafiles::kFormatFAME, &services::MakeFAMEReader);
  datafiles::RegisterDataWriter(datafiles::kFormatFAME, &services::MakeFAMEWriter);
  datafiles::RegisterDataReader(datafiles::kFormatHaver, &services::MakeHaverReader);
  interp::InstallInterpreterSizeQueries();
  // Has to stay last: placed higher, it could report a hook that a later line installs, such as
  // the size queries just above.
  CheckInstalledServices();
}

}  // namespace quob::app
