#!/usr/bin/env bash
# A forced crash writes dump_YYYYMMDDhhmmss.dmp into the working directory,
# and lldb opens it and shows the faulting function; without the DbgHelp
# library the process still ends and writes nothing.
# Usage: crash_dump_test.sh <crash_probe> <libdbghelp.so>
set -u
probe="$1"
dbghelp="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# With the library next to the program (its ../lib folder, as in build/).
mkdir -p "$work/with/bin" "$work/with/lib" "$work/with/run"
cp "$probe" "$work/with/bin/probe"
cp "$dbghelp" "$work/with/lib/libdbghelp.so"
(cd "$work/with/run" && timeout 20 env -u LD_LIBRARY_PATH ../bin/probe >/dev/null 2>&1)
status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "the crashing program ended with status $status"
dumps=("$work/with/run"/dump_*.dmp)
[ ${#dumps[@]} -eq 1 ] && [ -f "${dumps[0]}" ] || fail "expected one dump in the working directory"
name="$(basename "${dumps[0]}")"
[[ "$name" =~ ^dump_(20[0-9]{2})(0[1-9]|1[0-2])([0-3][0-9])([0-2][0-9])([0-5][0-9])([0-5][0-9])\.dmp$ ]] \
  || fail "dump name $name is not dump_YYYYMMDDhhmmss.dmp"
[ "$(head -c 4 "${dumps[0]}")" = "MDMP" ] || fail "the dump has no minidump signature"

trace="$(timeout 60 lldb --batch -o bt --core "${dumps[0]}" "$work/with/bin/probe" 2>&1)"
echo "$trace" | grep -q "stop reason = signal SIGSEGV" || { echo "$trace"; fail "lldb shows no SIGSEGV"; }
echo "$trace" | grep -q "frame #0: .*FaultInsideTheProbe" || { echo "$trace"; fail "lldb shows no faulting function"; }
echo "$trace" | grep -q "frame #1: .*main" || { echo "$trace"; fail "lldb cannot unwind to main"; }

# Without the library: the process still ends, and nothing is written.
mkdir -p "$work/without/bin" "$work/without/run"
cp "$probe" "$work/without/bin/probe"
(cd "$work/without/run" && timeout 20 env -u LD_LIBRARY_PATH ../bin/probe >/dev/null 2>&1)
status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "without DbgHelp the program ended with status $status"
[ -z "$(ls -A "$work/without/run")" ] || fail "without DbgHelp something was written: $(ls "$work/without/run")"
echo "PASS"
