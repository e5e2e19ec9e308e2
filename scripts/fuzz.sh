#!/usr/bin/env bash
# Builds the fuzz targets with clang over instrumented libraries and runs each over its
# seed corpus (so that an input that once found a fault keeps being tried): a fault there
# fails the script. Then each target runs for a short time from a fixed seed; what that
# finds is reported with its input, and fails the script only with FUZZ_STRICT=1 (a timed
# run explores differently on a busier machine, so CI does not hang on its luck).
# Last, hostile programs for the estimation, time-series and graph instructions, REPORT,
# COPY and the DEDIT family run through the test build's quob (QUOB, default build/bin/quob,
# built when missing) under a memory limit of HOSTILE_MEMORY_MB (default 4096) each:
# HOSTILE_COUNT programs (default 1800, 40 an instruction) from a fixed seed, so a failure
# there fails the script unless fuzz/hostile_expected_failures.txt lists it.
# Builds use JOBS jobs (default: the processor count).
# Usage: fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$build" -DQUOB_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ ${CMAKE_ARGS:-}
targets=(program_fuzz expression_compiler_fuzz native_file_fuzz table_reader_fuzz)
targets+=(qgf_source_fuzz json_source_fuzz report_file_fuzz)
targets+=(biff_fuzz xlsx_fuzz lotus_fuzz dbase_fuzz)
targets+=(matlab_fuzz stata_fuzz workfile_fuzz citibase_fuzz)
targets+=(dif_fuzz portable_fuzz fortran_text_fuzz zip_container_fuzz)
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]}"

# Huge requests come back as null (the program's error 1504) instead of ending the run.
export ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=1024:detect_leaks=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Seeds: the corpus kept in the repository, and for the program target the test programs.
declare -A seeds=(
  [program_fuzz]="fuzz/corpus/program tests/programs"
  [expression_compiler_fuzz]="fuzz/corpus/expression"
  [native_file_fuzz]="fuzz/corpus/native_file"
  [table_reader_fuzz]="fuzz/corpus/table_reader"
)
seeds[qgf_source_fuzz]="fuzz/corpus/qgf_source"
seeds[json_source_fuzz]="fuzz/corpus/json_source"
seeds[report_file_fuzz]="fuzz/corpus/report_file"
seeds+=([biff_fuzz]="fuzz/corpus/biff" [xlsx_fuzz]="fuzz/corpus/xlsx" [lotus_fuzz]="fuzz/corpus/lotus"
  [dbase_fuzz]="fuzz/corpus/dbase")
seeds+=([matlab_fuzz]="fuzz/corpus/matlab" [stata_fuzz]="fuzz/corpus/stata" [workfile_fuzz]="fuzz/corpus/workfile"
  [citibase_fuzz]="fuzz/corpus/citibase")
seeds+=([dif_fuzz]="fuzz/corpus/dif" [portable_fuzz]="fuzz/corpus/portable" [fortran_text_fuzz]="fuzz/corpus/fortran_text"
  [zip_container_fuzz]="fuzz/corpus/zip_container")
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  read -r -a dirs <<<"${seeds[$target]}"
  existing=()
  # absolute: the program target works in a folder of its own
  for d in "${dirs[@]}"; do [[ -d $d ]] && existing+=("$(realpath "$d")"); done
  echo "== $target: the kept corpus and seeds ${existing[*]:-(none)}"
  "$build/bin/$target" -runs=0 -timeout=30 -rss_limit_mb=2560 -artifact_prefix="$work/" "${existing[@]}"
  echo "== $target: $seconds s from seed 1"
  if ! "$build/bin/$target" -seed=1 -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 \
      -print_final_stats=1 -artifact_prefix="$work/" "$work/$target" "${existing[@]}"; then
    echo "FUZZ FINDING in $target: keep the input below in fuzz/corpus and mend the fault"
    for f in "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*; do
      [[ -f $f ]] && { echo "$f:"; od -c "$f" | head -20; }
    done
    [[ ${FUZZ_STRICT:-0} == 1 ]] && exit 1
  fi
done

quob=${QUOB:-build/bin/quob}
if [[ ! -x $quob ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-}
  cmake --build build -j "${JOBS:-$(nproc)}" --target quob
fi
echo "== hostile programs through $quob"
python3 fuzz/hostile_programs.py "$quob" --count "${HOSTILE_COUNT:-1800}" --seed 1 --reduce \
  --memory-mb "${HOSTILE_MEMORY_MB:-4096}"
