#!/usr/bin/env bash
# The game in a real window on a private X server: caption, a 640x480 client
# area at the place the game computes from the screen size, Escape taking
# effect on its release, and a clean exit; without a display to open, or with
# an OpenGL older than 2.1, exit status 0, no window and one line saying why;
# and without a sound device one line saying it runs silently, and no lines of
# the audio libraries unless ALSOFT_LOGLEVEL asks for them.
# Usage: game_window_test.sh <game program>
set -u
game="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
fail() { echo "FAIL: $*"; exit 1; }
# The program's own stderr lines, without LeakSanitizer's suppression summary
# that sanitizer builds print at exit.
own_lines() { grep -v -E '^(-+|Suppressions used:|  count +bytes template| +[0-9]+ +[0-9]+ .*)$' | grep -c .; }

if [ "${1:-}" != "--inside" ] && [ "${GAME_WINDOW_INSIDE:-}" != 1 ]; then
  # No display to open: the window cannot be made, the game ends at once with
  # status 0 and one line naming the display it tried. Each case: the
  # environment (DISPLAY and SDL_VIDEODRIVER, "-" for unset) and the text the
  # line must hold.
  while IFS='|' read -r display driver says; do
    vars=(-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ALSOFT_DRIVERS=null)
    [ "$display" = - ] || vars+=("DISPLAY=$display")
    [ "$driver" = - ] || vars+=("SDL_VIDEODRIVER=$driver")
    case="DISPLAY=$display SDL_VIDEODRIVER=$driver"
    out="$(cd "$(dirname "$game")" && env "${vars[@]}" timeout 10 "$game" 2>&1 >/dev/null)"
    status=$?
    [ "$status" -ne 124 ] || fail "$case: the game still ran after 10 s"
    [ "$status" -eq 0 ] || fail "$case: the game ended with status $status"
    [ "$(printf '%s\n' "$out" | own_lines)" -eq 1 ] || fail "$case: expected one line on stderr, got: $out"
    printf '%s\n' "$out" | grep -qF "$says" || fail "$case: the line does not say '$says': $out"
  done <<'CASES'
-|-|no display could be opened (DISPLAY is not set)
-||no display could be opened (DISPLAY is not set)
:4711|-|no display could be opened (DISPLAY=:4711)
-|x11|no display could be opened (DISPLAY is not set, SDL_VIDEODRIVER=x11)
CASES
  exec env GAME_WINDOW_INSIDE=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$1"
fi

screen_w=1024 screen_h=768
cd "$(dirname "$game")"

# A display whose OpenGL is too old: the window is never shown.
err="$(mktemp)"
MESA_GL_VERSION_OVERRIDE=1.4 ALSOFT_DRIVERS=null "$game" >/dev/null 2>"$err" &
old=$!
seen=""
while kill -0 $old 2>/dev/null; do
  seen="$seen$(xdotool search --onlyvisible --name "VELTRAMOS" 2>/dev/null)"
done
wait $old
status=$?
[ "$status" -eq 0 ] || fail "with OpenGL 1.4 the game ended with status $status"
[ -z "$seen" ] || fail "with OpenGL 1.4 a window was shown"
grep -q "less than OpenGL 2.1" "$err" && [ "$(own_lines < "$err")" -eq 1 ] || fail "with OpenGL 1.4: $(cat "$err")"
rm -f "$err"
# No sound device: OpenAL Soft's ALSA back end with a sound card that does not
# exist, as on a machine without one. The game starts, says so once, and ends
# on Escape.
no_sound_run() {
  env -u ALSOFT_CONF "$@" ALSOFT_DRIVERS=alsa ALSA_CARD=veltramos_no_card "$game" >/dev/null 2>"$err" &
  local run=$!
  local window
  window="$(timeout 20 xdotool search --sync --onlyvisible --name "VELTRAMOS" | head -1)"
  [ -n "$window" ] || { kill $run; fail "without a sound device no game window appeared"; }
  for _ in $(seq 200); do
    grep -q "without sound" "$err" && break
    sleep 0.05
  done
  xdotool mousemove --window "$window" 320 240 key Escape
  wait $run
  status=$?
  [ "$status" -eq 0 ] || fail "without a sound device the game ended with status $status: $(cat "$err")"
}
err="$(mktemp)"
no_sound_run -u ALSOFT_LOGLEVEL
[ "$(own_lines < "$err")" -eq 1 ] && grep -q "the game runs without sound" "$err" \
  || fail "without a sound device, expected one line saying so, got: $(cat "$err")"
# Asked for, the libraries' own lines come back.
no_sound_run ALSOFT_LOGLEVEL=1
grep -q "^ALSA lib" "$err" && grep -q "AL lib: (EE)" "$err" && grep -q "the game runs without sound" "$err" \
  || fail "with ALSOFT_LOGLEVEL=1, expected the audio libraries' lines too, got: $(cat "$err")"
rm -f "$err"

ALSOFT_DRIVERS=null "$game" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
window="$(timeout 20 xdotool search --sync --onlyvisible --name "VELTRAMOS" | head -1)"
[ -n "$window" ] || fail "no game window appeared"

[ "$(xdotool getwindowname "$window")" = " VELTRAMOS!!" ] || fail "caption is '$(xdotool getwindowname "$window")'"
info="$(xwininfo -id "$window")"
field() { printf '%s\n' "$info" | sed -n "s/^ *$1: *//p"; }
[ "$(field Width)" = 640 ] && [ "$(field Height)" = 480 ] || fail "client area $(field Width)x$(field Height)"
# The outer window's top-left sits at the screen's centre less half the
# client size; the client area lies inside the frame (3-pixel border,
# 19-pixel caption).
want_x=$((screen_w / 2 - 640 / 2 + 3)) want_y=$((screen_h / 2 - 480 / 2 + 3 + 19))
[ "$(field "Absolute upper-left X")" = "$want_x" ] && [ "$(field "Absolute upper-left Y")" = "$want_y" ] \
  || fail "client area at $(field "Absolute upper-left X"),$(field "Absolute upper-left Y"), expected $want_x,$want_y"

xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 320 240 click 1
xdotool keydown Escape
sleep 1
kill -0 $pid 2>/dev/null || fail "the game ended on the key press; it must wait for the release"
xdotool keyup Escape
# Shutting down takes a moment longer in a sanitizer build on a busy machine.
for _ in $(seq 100); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
kill -0 $pid 2>/dev/null && fail "the game still runs ten seconds after Escape was released"
wait $pid
status=$?
trap - EXIT
[ "$status" -eq 0 ] || fail "the game ended with status $status"
echo "PASS"
