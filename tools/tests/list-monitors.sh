#!/usr/bin/env bash
# The driver's --list-monitors as a user meets it: on this machine (most often
# one without monitors, where it must say so and why), on the virtual lab, and
# with arguments it does not know. Usage: list-monitors.sh DRIVER
set -uo pipefail
driver=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

run() {
  "$@" >"$scratch/out" 2>"$scratch/err"
  status=$?
}

# Real monitors over DDC/CI.
run env -u LUMIVANE_LAB "$driver" --list-monitors
case $status in
  0)
    grep -q '^Displays found over DDC/CI:$' "$scratch/out" || fail "DDC/CI: no heading over the monitors found"
    grep -Eq '^/dev/i2c-[0-9]+ .*(scaler type [0-9]+|scaler-type register: |no DDC/CI)' "$scratch/out" ||
      fail "DDC/CI: no line per monitor"
    ;;
  1)
    grep -Eq '^Lumivane: no monitor found over DDC/CI: .+' "$scratch/err" || fail "DDC/CI: no reason for finding none"
    grep -Eq 'i2c-dev|I2C bus|group i2c|no monitor answered DDC/CI|cannot be opened|libddcutil' "$scratch/err" ||
      fail "DDC/CI: the reason names no cause: $(cat "$scratch/err")"
    ;;
  *) fail "DDC/CI: exit status $status, expected 0 or 1" ;;
esac
if grep -q 'sys/class/drm' "$scratch/out"; then fail "DDC/CI: libddcutil's own messages reached standard output"; fi
echo "-- this machine:"; cat "$scratch/out" "$scratch/err"

# The virtual lab: its one monitor, asked through the same SDK calls.
run env LUMIVANE_LAB=default "$driver" --list-monitors
[ "$status" -eq 0 ] || fail "lab: exit status $status"
grep -Eq '^lab +.+ \([A-Z@]{3}, product [0-9]+\) +scaler type 5$' "$scratch/out" ||
  fail "lab: no line for its monitor: $(cat "$scratch/out")"
[ -s "$scratch/err" ] && fail "lab: wrote to standard error: $(cat "$scratch/err")"

run env LUMIVANE_LAB="$scratch/missing.json" "$driver" --list-monitors
[ "$status" -eq 2 ] || fail "missing lab: exit status $status, expected 2"
grep -q 'missing.json' "$scratch/err" || fail "missing lab: the file is not named"

for arguments in "--list-monitor" "--list-monitors --list-monitors" "--list-monitors extra" "--instrument" \
  "--instrument CA-410 --instrument CR-100"; do
  # shellcheck disable=SC2086
  run env LUMIVANE_LAB=default "$driver" $arguments
  [ "$status" -eq 64 ] || fail "\"$arguments\": exit status $status, expected 64"
  grep -q 'known: --list-monitors alone, or --instrument NAME once' "$scratch/err" || fail "\"$arguments\": no usage hint"
done

[ "$failures" -eq 0 ] || exit 1
echo "list-monitors: all checks passed"
