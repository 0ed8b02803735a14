#!/usr/bin/env bash
# A forced crash writes dump_YYYYMMDDhhmmss.dmp into the working directory,
# says so in one line on stderr, and ends with 128 + the signal; lldb opens
# the dump and shows the faulting function, whether the fault is on the main
# thread or a stack overflow on a worker thread. Without the DbgHelp library
# the process still ends, writes nothing, and its line says so.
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
# Each case: the probe's argument ("-" for none), the exit status, the line
# on stderr ({dump} is the dump's name, {worker} the id the worker printed),
# and for lldb the faulting function and its caller ("-": not checked).
while IFS='|' read -r argument expected_status expected_line function caller; do
  run="$work/with/run$argument"
  mkdir -p "$run"
  args=()
  [ "$argument" = - ] || args=("$argument")
  (cd "$run" && timeout 20 env -u LD_LIBRARY_PATH ../bin/probe "${args[@]}" >"$run.out" 2>"$run.err")
  status=$?
  [ "$status" -eq "$expected_status" ] || fail "$argument: the crashing program ended with status $status"
  dumps=("$run"/dump_*.dmp)
  [ ${#dumps[@]} -eq 1 ] && [ -f "${dumps[0]}" ] || fail "$argument: expected one dump in the working directory"
  name="$(basename "${dumps[0]}")"
  [[ "$name" =~ ^dump_(20[0-9]{2})(0[1-9]|1[0-2])([0-3][0-9])([0-2][0-9])([0-5][0-9])([0-5][0-9])\.dmp$ ]] \
    || fail "$argument: dump name $name is not dump_YYYYMMDDhhmmss.dmp"
  [ "$(head -c 4 "${dumps[0]}")" = "MDMP" ] || fail "$argument: the dump has no minidump signature"
  worker="$(sed -n 's/^worker \([0-9]*\)$/\1/p' "$run.out")"
  line="${expected_line//\{dump\}/$name}"
  line="${line//\{worker\}/$worker}"
  [ "$(cat "$run.err")" = "$line" ] || fail "$argument: stderr is '$(cat "$run.err")', not '$line'"

  [ "$function" = - ] && continue
  trace="$(timeout 60 lldb --batch -o "bt 3" --core "${dumps[0]}" "$work/with/bin/probe" 2>&1)"
  echo "$trace" | grep -q "stop reason = signal SIGSEGV" || { echo "$trace"; fail "$argument: lldb shows no SIGSEGV"; }
  echo "$trace" | grep -q "frame #0: .*$function" || { echo "$trace"; fail "$argument: lldb shows no $function"; }
  echo "$trace" | grep -q "frame #1: .*$caller" || { echo "$trace"; fail "$argument: lldb cannot unwind to $caller"; }
done <<'CASES'
-|139|probe: crashed (SIGSEGV on thread 'main'); a crash dump was written to ./{dump}|FaultInsideTheProbe|main
--overflow-on-worker|139|probe: crashed (SIGSEGV on thread {worker}); a crash dump was written to ./{dump}|OverflowTheStack|OverflowTheStack
--divide-by-zero|136|probe: crashed (SIGFPE on thread 'main'); a crash dump was written to ./{dump}|-|-
--abort|134|probe: crashed (SIGABRT on thread 'main'); a crash dump was written to ./{dump}|-|-
--throw|134|probe: crashed (uncaught exception on thread 'main'); a crash dump was written to ./{dump}|-|-
CASES

# Without the library: the process still ends, nothing is written, and the
# line says so.
mkdir -p "$work/without/bin" "$work/without/run"
cp "$probe" "$work/without/bin/probe"
(cd "$work/without/run" && timeout 20 env -u LD_LIBRARY_PATH ../bin/probe >/dev/null 2>"$work/without.err")
status=$?
[ "$status" -eq 139 ] || fail "without DbgHelp the program ended with status $status"
[ -z "$(ls -A "$work/without/run")" ] || fail "without DbgHelp something was written: $(ls "$work/without/run")"
line="probe: crashed (SIGSEGV on thread 'main'); no crash dump could be written"
[ "$(cat "$work/without.err")" = "$line" ] || fail "without DbgHelp stderr is '$(cat "$work/without.err")', not '$line'"
echo "PASS"
