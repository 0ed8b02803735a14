#!/usr/bin/env bash
# A forced crash writes dump_YYYYMMDDhhmmss.dmp into the working directory,
# and lldb opens it and shows the faulting function, whether the fault is on
# the main thread or a stack overflow on a worker thread; without the DbgHelp
# library the process still ends and writes nothing.
# Usage: crash_dump_test.sh <crash_probe> <libdbghelp.so>
set -u
probe="$1"
dbghelp="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# With the library next to the program (its ../lib folder, as in build/).
mkdir -p "$work/with/bin" "$work/with/lib"
cp "$probe" "$work/with/bin/probe"
cp "$dbghelp" "$work/with/lib/libdbghelp.so"
# Each case: the probe's argument ("-" for none), the faulting function and
# what lldb shows as its caller.
while IFS='|' read -r argument function caller; do
  run="$work/with/run$argument"
  mkdir -p "$run"
  args=()
  [ "$argument" = - ] || args=("$argument")
  (cd "$run" && timeout 20 env -u LD_LIBRARY_PATH ../bin/probe "${args[@]}" >/dev/null 2>&1)
  status=$?
  [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "$argument: the crashing program ended with status $status"
  dumps=("$run"/dump_*.dmp)
  [ ${#dumps[@]} -eq 1 ] && [ -f "${dumps[0]}" ] || fail "$argument: expected one dump in the working directory"
  name="$(basename "${dumps[0]}")"
  [[ "$name" =~ ^dump_(20[0-9]{2})(0[1-9]|1[0-2])([0-3][0-9])([0-2][0-9])([0-5][0-9])([0-5][0-9])\.dmp$ ]] \
    || fail "$argument: dump name $name is not dump_YYYYMMDDhhmmss.dmp"
  [ "$(head -c 4 "${dumps[0]}")" = "MDMP" ] || fail "$argument: the dump has no minidump signature"

  trace="$(timeout 60 lldb --batch -o "bt 3" --core "${dumps[0]}" "$work/with/bin/probe" 2>&1)"
  echo "$trace" | grep -q "stop reason = signal SIGSEGV" || { echo "$trace"; fail "$argument: lldb shows no SIGSEGV"; }
  echo "$trace" | grep -q "frame #0: .*$function" || { echo "$trace"; fail "$argument: lldb shows no $function"; }
  echo "$trace" | grep -q "frame #1: .*$caller" || { echo "$trace"; fail "$argument: lldb cannot unwind to $caller"; }
done <<'CASES'
-|FaultInsideTheProbe|main
--overflow-on-worker|OverflowTheStack|OverflowTheStack
CASES

# Without the library: the process still ends, and nothing is written.
mkdir -p "$work/without/bin" "$work/without/run"
cp "$probe" "$work/without/bin/probe"
(cd "$work/without/run" && timeout 20 env -u LD_LIBRARY_PATH ../bin/probe >/dev/null 2>&1)
status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "without DbgHelp the program ended with status $status"
[ -z "$(ls -A "$work/without/run")" ] || fail "without DbgHelp something was written: $(ls "$work/without/run")"
echo "PASS"
