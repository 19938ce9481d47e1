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

# The readings the driver takes itself after a calibration: white and a 21-step grey ramp.
driver_readings=22
header='^run +status +readings +real-time duration +mean dE2000 +max dE2000$'
duration='([0-9]+ s|[0-9]+ min [0-9]{2} s|[0-9]+ h [0-9]{2} min)'

# row NAME: the table's row of that run (empty when there is none).
row() { sed -En "/$header/,\$p" "$scratch/out" | grep -E "^$1 " || true; }
# readings_at STATUS: the instrument readings reported with the last status line of that code.
readings_at() { grep -E "^  status $1: " "$scratch/out" | tail -1 | sed -E 's/.*readings so far: ([0-9]+)\)$/\1/'; }

# A calibrated monitor is validated; the table counts each run's own readings
# and its waits at their length on real hardware (the lab does not wait); the
# validation finishes with its colour differences.
LUMIVANE_LAB=default XDG_DATA_HOME="$scratch/data" "$driver" >"$scratch/out" 2>"$scratch/err"
status=$?
grep -Eq "after: white .* \(to target: delta u'v' [0-9.]+, dE2000 [0-9.]+\)" "$scratch/out" ||
  fail "a calibrated run: no measured white after the run"
grep -Eq '^result flags: ' "$scratch/out" || fail "a calibrated run: no result flags"
grep -Eq '^profile: .*Lumivane_LV27A0000001.icc$' "$scratch/out" || fail "a calibrated run: no profile path"
[ -s "$scratch/data/Lumivane/Profiles/Lumivane_LV27A0000001.icc" ] || fail "a calibrated run: no profile saved"
grep -Eq "$header" "$scratch/out" || fail "a calibrated run: no table"
calibration=$(row calibration)
validation=$(row validation)
echo "$calibration" | grep -Eq "^calibration +330 +$(($(readings_at 330) - driver_readings)) +[0-9]+ (min [0-9]{2} s|h [0-9]{2} min) +- +-$" ||
  fail "a calibrated run: calibration row '$calibration'"
validation_status=$(echo "$validation" | awk '{print $2}')
validation_readings=$(($(readings_at "$validation_status") - $(readings_at 330) - driver_readings))
[ "$status" -eq 0 ] || fail "a calibrated run: exit status $status ($(cat "$scratch/err"))"
echo "$validation" | grep -Eq "^validation +355 +$validation_readings +$duration +[0-9]+\.[0-9]{2} +[0-9]+\.[0-9]{2}$" ||
  fail "a validated run: validation row '$validation'"
[ -s "$scratch/err" ] && fail "a validated run: wrote to standard error"
grep -Eq "EXIT SCREEN|Current Date::|Can't be Swapped" "$scratch/out" && fail "a validated run: debug lines on standard output"

# The white's x and y and the grey ramp's gamma measured after the calibration.
after_figures() {
  awk '/^after: white/ { match($0, /x [0-9.]+ y [0-9.]+/); split(substr($0, RSTART, RLENGTH), f, " "); x = f[2]; y = f[4]; seen = 1; next }
       seen && /grey ramp gamma/ { match($0, /gamma [0-9.]+/); split(substr($0, RSTART, RLENGTH), g, " "); print x, y, g[2]; exit }' "$1"
}
within() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !((a - b) <= d && (b - a) <= d) }'; }

# Through the CA-410 the lab serves on its own protocol, the same target is
# reached as through the kit's colorimeter: white and gamma within 0.02.
cp "$scratch/out" "$scratch/kit.out"
expect "the CA-410" 0 '^instrument: CA-410$' '' -- \
  env LUMIVANE_LAB=default XDG_DATA_HOME="$scratch/data" "$driver" --instrument CA-410
read -r kit_x kit_y kit_gamma <<<"$(after_figures "$scratch/kit.out")"
read -r ca_x ca_y ca_gamma <<<"$(after_figures "$scratch/out")"
if [ -z "$kit_gamma" ] || [ -z "$ca_gamma" ]; then
  fail "the CA-410: no white and gamma after the calibration"
else
  within "$ca_x" "$kit_x" 0.02 && within "$ca_y" "$kit_y" 0.02 && within "$ca_gamma" "$kit_gamma" 0.02 ||
    fail "the CA-410: white x $ca_x y $ca_y gamma $ca_gamma, the kit's x $kit_x y $kit_y gamma $kit_gamma"
fi
row validation | grep -Eq '^validation +355 ' || fail "the CA-410: the validation did not finish"

# An instrument the lab does not attach is refused, naming it.
sed 's/"serialNumber"/"instruments": ["CA-410"], "serialNumber"/' "$lab_data/default.json" >"$scratch/ca410-only.json"
expect "an instrument not attached" 1 '' 'the lab has no instrument "i1Display Pro"' -- \
  env LUMIVANE_LAB="$scratch/ca410-only.json" XDG_DATA_HOME="$scratch/data" "$driver"

# An HDR calibration on each HDR lab runs to its final status: it succeeds and
# prints its HDR figures (its own reading of the HDR white and black, the
# result's peak, black and mean dE ITP) and validates; or it fails and says
# with which status on standard error.
for hdr_lab in hdr-pq-1000:PQ hdr-hlg:HLG; do
  name=${hdr_lab%%:*}
  kind=${hdr_lab##*:}
  LUMIVANE_LAB="$lab_data/$name.json" XDG_DATA_HOME="$scratch/data" "$driver" >"$scratch/out" 2>"$scratch/err"
  status=$?
  grep -Eq "^target: HDR $kind, .*peak 1000 cd/m2" "$scratch/out" || fail "$name: no HDR target line"
  if [ "$status" -eq 0 ]; then
    row calibration | grep -Eq '^calibration +330 ' || fail "$name: a successful run without status 330"
    grep -Eq "^HDR measured: white [0-9]+\.[0-9] cd/m2, black [0-9]+\.[0-9]{3} cd/m2" "$scratch/out" ||
      fail "$name: no HDR white and black measured"
    grep -Eq '^HDR result: peak [0-9]+\.[0-9] cd/m2, black [0-9]+\.[0-9]{3} cd/m2, mean dE ITP [0-9]+\.[0-9]{2}, ' \
      "$scratch/out" || fail "$name: no HDR result line with numbers"
    grep -Eq '^HDR validation: mean dE ITP [0-9]+\.[0-9]{2}, ' "$scratch/out" || fail "$name: no HDR validation line"
    row validation | grep -Eq '^validation +355 ' || fail "$name: the validation did not finish"
    [ -s "$scratch/err" ] && fail "$name: a successful run wrote to standard error"
  else
    grep -Eq 'the (calibration|validation) failed \(status [0-9]+' "$scratch/err" ||
      fail "$name: exit status $status without the failed run's status on standard error ($(cat "$scratch/err"))"
  fi
done

expect "a failed run, its lab read from a pipe" 1 '^calibration +382 ' \
  'the calibration failed \(status 382' -- \
  env LUMIVANE_LAB=<(cat "$scratch/unhandled.json") XDG_DATA_HOME="$scratch/data" "$driver"
[ -z "$(row validation)" ] || fail "a failed run: validated all the same"

# LUMIVANE_TIME_SCALE overrides the lab description's clock scale, as in the
# Lumivane window; a value that is no number of 0 or more is ignored.
sed 's/"timeScale": 0.0/"timeScale": 0.5/' "$scratch/unhandled.json" >"$scratch/slow-clock.json"
grep -q '"timeScale": 0.5' "$scratch/slow-clock.json" || fail "the slow-clock lab: no timeScale to override"
expect "the environment's clock scale" 1 'virtual lab .*\(scaler type 7, clock scale 1e-06\)$' '' -- \
  env LUMIVANE_TIME_SCALE=0.000001 LUMIVANE_LAB="$scratch/slow-clock.json" XDG_DATA_HOME="$scratch/data" "$driver"
expect "a clock scale that is no number" 1 'virtual lab .*\(scaler type 7, clock scale 0\)$' '' -- \
  env LUMIVANE_TIME_SCALE=fast LUMIVANE_LAB="$scratch/unhandled.json" XDG_DATA_HOME="$scratch/data" "$driver"

expect "a profile folder that cannot be made" 1 '^calibration +330 ' \
  'the profile could not be saved in .*: the folder could not be made' -- \
  env LUMIVANE_LAB=default XDG_DATA_HOME="$scratch/a-file" "$driver"
[ -n "$(row validation)" ] || fail "a profile folder that cannot be made: the calibrated monitor was not validated"
grep -q 'saved profile' "$scratch/err" && fail "a profile folder that cannot be made: a saved profile is claimed"

expect "a lab that cannot be read" 2 '' 'lab description .*no-such-lab.json' -- \
  env LUMIVANE_LAB="$scratch/no-such-lab.json" "$driver"

expect "no driver built" 1 '' 'no engine driver' -- \
  bash "$run_main_job" "$scratch/no-build"

[ "$failures" -eq 0 ] && echo "all engine run outcomes as expected"
exit $((failures > 0))
