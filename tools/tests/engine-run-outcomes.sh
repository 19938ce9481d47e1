#!/usr/bin/env bash
# The engine driver's outcomes as `make run` sees them: exit status, what it
# prints, and where it says why. Usage: engine-run-outcomes.sh DRIVER LAB_DATA_DIR RUN_MAIN_JOB
set -uo pipefail
driver=$1
lab_data=$2
run_main_job=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# expect NAME STATUS STDOUT_PATTERN STDERR_PATTERN -- COMMAND...
# An empty pattern checks nothing; a successful run must leave standard error empty.
expect() {
  local name=$1 status=$2 out_pattern=$3 err_pattern=$4
  shift 5
  "$@" >"$scratch/out" 2>"$scratch/err"
  local actual=$?
  [ "$actual" -eq "$status" ] || fail "$name: exit status $actual, expected $status"
  if [ -n "$out_pattern" ] && ! grep -Eq -- "$out_pattern" "$scratch/out"; then
    fail "$name: standard output lacks /$out_pattern/"
  fi
  if [ -n "$err_pattern" ] && ! grep -Eq -- "$err_pattern" "$scratch/err"; then
    fail "$name: standard error lacks /$err_pattern/"
  fi
  if [ "$status" -eq 0 ] && [ -s "$scratch/err" ]; then fail "$name: wrote to standard error"; fi
}

# A lab whose scaler type the engine does not handle: the run ends failed.
sed 's/"scalerType": 5/"scalerType": 7/' "$lab_data/default.json" >"$scratch/unhandled.json"
touch "$scratch/a-file"

expect "a successful run" 0 \
  "after: white .* \(to target: delta u'v' [0-9.]+, dE2000 [0-9.]+\)" '' -- \
  env LUMIVANE_LAB=default XDG_DATA_HOME="$scratch/data" "$driver"
[ -s "$scratch/data/Lumivane/Profiles/Lumivane_LV27A0000001.icc" ] || fail "a successful run: no profile saved"
grep -Eq '^result flags: ' "$scratch/out" || fail "a successful run: no result flags"

expect "a failed run, its lab read from a pipe" 1 'status 382' \
  'the calibration failed \(status 382' -- \
  env LUMIVANE_LAB=<(cat "$scratch/unhandled.json") XDG_DATA_HOME="$scratch/data" "$driver"

expect "a profile folder that cannot be made" 1 'status 330' \
  'the profile could not be saved in .*: the folder could not be made' -- \
  env LUMIVANE_LAB=default XDG_DATA_HOME="$scratch/a-file" "$driver"

expect "a lab that cannot be read" 2 '' 'lab description .*no-such-lab.json' -- \
  env LUMIVANE_LAB="$scratch/no-such-lab.json" "$driver"

expect "no driver built" 1 '' 'no engine driver' -- \
  bash "$run_main_job" "$scratch/no-build"

[ "$failures" -eq 0 ] && echo "all engine run outcomes as expected"
exit $((failures > 0))
