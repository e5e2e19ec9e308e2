#!/usr/bin/env bash
# Runs every program file under this folder through "quob -run" and compares its output
# file with NAME.expected beside it (and the exit status with NAME.status, default 0).
# NAME.args holds extra switches for the command line; a NAME.pending file marks a case
# whose expected output depends on work still to come: it is reported as skipped.
# NAME.tolerance holds a relative tolerance: the output then compares its numbers by value
# (tolerant_compare.awk) while the text around them still compares exactly.
# Cases about failing files may bring scripts, run with bash in the case's folder with QUOB
# set to the program: NAME.prepare before the run (exit 77: the fault cannot be made here,
# the case is skipped), NAME.check after it (a status other than 0 fails the case; what it
# prints says why). NAME.limit holds a file-size limit for the run, in ulimit -f blocks.
# A preparation may make a folder NAME.path in the case's folder: it comes first on PATH
# for that run only (a stand-in for an outside program), and is removed after it.
# A few cases about the command line itself are built in at the end.
# Usage: run_program_tests.sh QUOB_PROGRAM [PROGRAMS_FOLDER]
set -u
quob=$(realpath "$1")
here=$(dirname "$(realpath "$0")")  # tolerant_compare.awk lives beside this script
root=$(realpath "${2:-$(dirname "$0")}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"  # the runs read these settings, never the user's
mkdir -p "$XDG_CONFIG_HOME/Velmor"

passed=0 failed=0 skipped=0
pass() { passed=$((passed + 1)); }
fail() { echo "FAIL: $1: $2"; failed=$((failed + 1)); }

# Runs quob in a folder (under the file-size limit in $limit when set); the exit status
# is left in $status. Data sources of ODBC come from the folder's own odbc.ini and
# odbcinst.ini, never the machine's.
run_quob() {
  local folder=$1
  shift
  (cd "$folder" && export ODBCSYSINI="$PWD" ODBCINI="$PWD/odbc.ini" && { [[ -z ${limit:-} ]] || ulimit -f "$limit"; } && timeout 120 "$quob" "$@") \
    >"$work/stdout" 2>"$work/stderr"
  status=$?
}

# Runs a case's script in its folder; the exit status is the script's.
run_script() {
  (cd "$1" && QUOB=$quob bash "$2") >"$work/script" 2>&1
}

run_case() {
  local program=$1 rel=${1#"$root"/} name
  name=${rel%.qpf}
  if [[ -e "$root/$name.pending" ]]; then
    echo "SKIP: $rel: $(head -n 1 "$root/$name.pending")"
    skipped=$((skipped + 1))
    return
  fi
  local folder="$work/run/$(dirname "$rel")"
  mkdir -p "$folder"
  cp "$program" "$folder/"
  # Data files beside the programs (anything that is not a program or a case's expectation).
  find "$(dirname "$program")" -maxdepth 1 -type f ! -name '*.qpf' ! -name '*.expected' \
    ! -name '*.status' ! -name '*.args' ! -name '*.pending' ! -name '*.off' ! -name '*.prepare' \
    ! -name '*.check' ! -name '*.limit' ! -name '*.tolerance' -exec cp {} "$folder/" \;
  local stand_ins="$folder/$(basename "$name").path"
  rm -rf "$stand_ins"
  if [[ -f "$root/$name.prepare" ]]; then
    run_script "$folder" "$root/$name.prepare"
    local prepared=$?
    if [[ $prepared == 77 ]]; then
      echo "SKIP: $rel: $(head -n 1 "$work/script")"
      skipped=$((skipped + 1))
      return
    elif [[ $prepared != 0 ]]; then
      fail "$rel" "its preparation failed: $(head -c 300 "$work/script")"
      return
    fi
  fi
  local args=()
  [[ -f "$root/$name.args" ]] && read -r -a args <"$root/$name.args"
  local limit=""
  [[ -f "$root/$name.limit" ]] && limit=$(tr -d '[:space:]' <"$root/$name.limit")
  if [[ -d $stand_ins ]]; then
    PATH="$stand_ins:$PATH" run_quob "$folder" "${args[@]}" -run "$(basename "$rel")"
    rm -rf "$stand_ins"
  else
    run_quob "$folder" "${args[@]}" -run "$(basename "$rel")"
  fi
  local expected_status=0
  [[ -f "$root/$name.status" ]] && expected_status=$(tr -d '[:space:]' <"$root/$name.status")
  if [[ $status != "$expected_status" ]]; then
    fail "$rel" "exit status $status, expected $expected_status ($(head -c 300 "$work/stderr"))"
  elif [[ ! -f "$root/$name.expected" ]]; then
    fail "$rel" "no $name.expected beside it"
  elif [[ -f "$root/$name.tolerance" ]] &&
    ! awk -v tol="$(tr -d '[:space:]' <"$root/$name.tolerance")" -f "$here/tolerant_compare.awk" \
      "$root/$name.expected" "$work/run/$name.out" >"$work/diff" 2>&1; then
    fail "$rel" "output differs beyond the tolerance:"
    cat "$work/diff"
  elif [[ ! -f "$root/$name.tolerance" ]] && ! diff -u "$root/$name.expected" "$work/run/$name.out" >"$work/diff" 2>&1; then
    fail "$rel" "output differs:"
    cat "$work/diff"
  elif [[ -f "$root/$name.check" ]] && ! run_script "$folder" "$root/$name.check"; then
    fail "$rel" "its check failed: $(head -c 600 "$work/script")"
  else
    pass
  fi
}

while IFS= read -r -d '' program; do
  run_case "$program"
done < <(find "$root" -name '*.qpf' -print0 | sort -z)

# A program file that does not exist: exit status 1 and no output file.
mkdir -p "$work/cli"
run_quob "$work/cli" -run nowhere.qpf
if [[ $status == 1 && ! -e "$work/cli/nowhere.out" ]]; then pass; else fail "missing file" "exit status $status"; fi

# A program whose output name would be its own name: refused, the program untouched.
printf '* a program named like its output\n' >"$work/cli/self.out"
run_quob "$work/cli" -run self.out
if [[ $status == 1 && $(cat "$work/cli/self.out") == "* a program named like its output" ]]; then pass
else fail "output named as the program" "exit status $status"; fi

# Switches match without case; -run without files, an unknown switch and a program name
# beginning with "-" (taken for a switch) are faults of the command line: status 1, the
# fault on standard error, nothing run. With its folder written such a name runs.
printf '* a program named with a leading dash\n' >"$work/cli/-lead.qpf"
printf '* first\n' >"$work/cli/one.qpf"
for line in "-RUN" "-run -nosuch one.qpf" "-run -lead.qpf" "-Run -dat.qpf"; do
  rm -f "$work/cli/one.out" "$work/cli/-lead.out"
  read -r -a words <<<"$line"
  run_quob "$work/cli" "${words[@]}"
  if [[ $status == 1 ]] && grep -q '^quob: ' "$work/stderr" && grep -q '^Usage: quob' "$work/stderr" &&
    [[ ! -e "$work/cli/one.out" && ! -e "$work/cli/-lead.out" ]]; then pass
  else fail "command line $line" "exit status $status ($(head -c 300 "$work/stderr"))"; fi
done
run_quob "$work/cli" -run ./-lead.qpf
if [[ $status == 0 && -f "$work/cli/-lead.out" ]]; then pass; else fail "a leading dash with its folder" "exit status $status"; fi

# The settings file is read (BATCH names the output's extension) and never written.
printf 'BATCH=log\nEDITSIZE=14\n' >"$XDG_CONFIG_HOME/Velmor/QUOB.conf"
cp "$XDG_CONFIG_HOME/Velmor/QUOB.conf" "$work/settings.before"
printf '* first\n' >"$work/cli/one.qpf"
printf '* second\n' >"$work/cli/two.qpf"
run_quob "$work/cli" -run one.qpf two.qpf
if [[ $status == 0 && -f "$work/cli/one.log" && -f "$work/cli/two.log" && ! -e "$work/cli/one.out" ]] &&
  cmp -s "$work/settings.before" "$XDG_CONFIG_HOME/Velmor/QUOB.conf"; then pass
else fail "settings of a batch run" "exit status $status"; fi
rm -f "$XDG_CONFIG_HOME/Velmor/QUOB.conf"

# A start without -run is the desktop: without a display it says so, runs nothing and
# ends with status 1.
rm -f "$work/cli/one.out"
run_quob_without_display() {
  (unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM && cd "$1" && timeout 120 "$quob" "${@:2}") >"$work/stdout" 2>"$work/stderr"
  status=$?
}
run_quob_without_display "$work/cli" one.qpf
if [[ $status == 1 && ! -e "$work/cli/one.out" ]] && grep -qx "Create Window Failed" "$work/stderr"; then pass
else fail "start without -run" "exit status $status"; fi

# One failing file makes the status 1; the other files still run.
printf 'qqqinstruction\n' >"$work/cli/bad.qpf"
run_quob "$work/cli" -run bad.qpf nowhere.qpf one.qpf
if [[ $status == 1 && -f "$work/cli/one.out" && -s "$work/cli/bad.out" ]]; then pass
else fail "a failing file among others" "exit status $status"; fi

# -help prints the command line's usage and runs nothing.
run_quob "$work/cli" -HELP
if [[ $status == 0 ]] && grep -q '^Usage: quob' "$work/stdout" && grep -q -- '-run' "$work/stdout"; then pass
else fail "-help" "exit status $status"; fi

# Without its message file a run warns once that messages show as numbers; a malformed
# line of the message file costs that line only.
mkdir -p "$work/nomsg"
cp "$quob" "$work/nomsg/quob"
printf 'compute a = 1\nqqqinstruction\n' >"$work/nomsg/bad.qpf"
(cd "$work/nomsg" && timeout 120 ./quob -run bad.qpf) >"$work/stdout" 2>"$work/stderr"
status=$?
if [[ $status == 1 && $(grep -c 'messages will show as numbers' "$work/stderr") == 1 ]] &&
  grep -q 'Unassigned' "$work/nomsg/bad.out"; then pass
else fail "missing message file" "exit status $status ($(head -c 300 "$work/stderr"))"; fi
printf 'not a message line\n' | cat - "$(dirname "$quob")/quoberrs.msg" >"$work/nomsg/quoberrs.msg"
(cd "$work/nomsg" && timeout 120 ./quob -run bad.qpf) >"$work/stdout" 2>"$work/stderr"
status=$?
if [[ $status == 1 && ! -s "$work/stderr" ]] && ! grep -q 'Unassigned' "$work/nomsg/bad.out"; then pass
else fail "malformed message line" "exit status $status ($(head -c 300 "$work/stderr"))"; fi

# The tolerant comparison: one unit of the last printed digit passes; a larger difference,
# a different whole number or different text fails.
tolerant() { awk -v tol=1e-10 -f "$here/tolerant_compare.awk" "$work/want" "$work/$1" >/dev/null; }
printf 'Constant  832211.581  -4.18434  n 16\n' >"$work/want"
printf 'Constant  832211.582  -4.18434  n 16\n' >"$work/near"
printf 'Constant  832211.598  -4.18434  n 16\n' >"$work/far"
printf 'Constant  832211.581  -4.18434  n 17\n' >"$work/count"
printf 'Constant  832211.581  -4.18434  m 16\n' >"$work/text"
if tolerant near && ! tolerant far && ! tolerant count && ! tolerant text; then pass
else fail "tolerant comparison" "a case was judged wrongly"; fi

# The run's own output file cannot be opened or written: a folder in its place, a link to a
# full device, a file-size limit. Each is told on standard error and the status is 1, never
# 0 and never the file-size signal.
printf 'DO I=1,500\nDISPLAY "a line of output long enough to reach the limit" I\nEND DO\n' >"$work/cli/lost.qpf"
for fault in folder full limit; do
  rm -rf "$work/cli/lost.out"
  limit=""
  case $fault in
    folder) mkdir "$work/cli/lost.out" ;;
    full) ln -s /dev/full "$work/cli/lost.out" ;;
    limit) limit=4 ;;
  esac
  run_quob "$work/cli" -run lost.qpf
  if [[ $status == 1 ]] && grep -q '^## .*lost\.out' "$work/stderr"; then pass
  else fail "output file: $fault" "exit status $status ($(head -c 300 "$work/stderr"))"; fi
done
rm -rf "$work/cli/lost.out"
limit=""

echo "program tests: $passed passed, $failed failed, $skipped skipped"
[[ $failed == 0 ]]
