#!/usr/bin/env bash
# The idle cost of `zorir editor`: the editor shown in zorir's own window on an X server of its own
# (Xvfb), nothing moving, measured over SECONDS (default 10): the CPU seconds the process used (user and
# system, from /proc), its share of a core, and how often it woke (voluntary context switches of all its
# threads). Twice: with the pointer away from the window, and resting on the Frequency knob (xdotool), where
# the knob shows its hover look. Also with --play, whose audio thread renders in 512-frame blocks at the
# file's pace. Skipped, saying why, where Xvfb is missing.
#
#   bench/editor_idle.sh [ZORIR] [SECONDS]
set -euo pipefail

zorir=${1:-build/bin/zorir}
seconds=${2:-10}
if ! command -v Xvfb >/dev/null; then
  echo "editor_idle: skipped: Xvfb is not installed (scripts/setup installs it)"
  exit 0
fi

work=$(mktemp -d)
xvfb=
editor=
cleanup() {
  [[ -n $editor ]] && kill "$editor" 2>/dev/null && wait "$editor" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The server writes the display number it took once it listens.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 200); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "editor_idle: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
# The designed look: no settings of the user's.
export CORVANE_REGISTRY=$work/none.ini

ticks=$(getconf CLK_TCK)
# User plus system clock ticks of every thread of the process, and their voluntary context switches.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
wakeups() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { sum += $2 } END { print sum }'; }

measure() {  # label, then zorir editor's options
  local label=$1
  shift
  "$zorir" editor "$@" >"$work/lines" 2>"$work/errors" &
  editor=$!
  for _ in $(seq 400); do grep -q '^HostWindow ' "$work/lines" && break; sleep 0.05; done
  grep -q '^HostWindow ' "$work/lines" || { echo "editor_idle: zorir editor showed no window:" >&2; cat "$work/errors" >&2; exit 1; }
  [[ $label == *knob* ]] && xdotool mousemove 30 28
  sleep 1
  local cpu0 wake0 lines0 cpu1 wake1 lines1
  cpu0=$(cpu_ticks "$editor") wake0=$(wakeups "$editor") lines0=$(wc -l <"$work/lines")
  sleep "$seconds"
  cpu1=$(cpu_ticks "$editor") wake1=$(wakeups "$editor") lines1=$(wc -l <"$work/lines")
  kill "$editor"
  wait "$editor" 2>/dev/null || true
  editor=
  [[ $label == *knob* ]] && xdotool mousemove 960 540
  awk -v l="$label" -v c=$((cpu1 - cpu0)) -v t="$ticks" -v s="$seconds" -v w=$((wake1 - wake0)) -v n=$((lines1 - lines0)) \
    'BEGIN { printf "%-34s %6.2f CPU-s in %d s  %5.2f %% of a core  %6.1f wake-ups/s  %d lines\n", l, c / t, s, 100 * c / t / s, w / s, n }'
}

echo "zorir editor shown, nothing moving, on Xvfb $DISPLAY:"
measure "pointer away"
if command -v xdotool >/dev/null; then
  measure "pointer resting on the knob"
fi
if command -v sox >/dev/null; then
  sox -n -r 44100 -c 2 -b 16 "$work/play.wav" synth 10 pinknoise vol 0.3
  measure "pointer away, --play" --play "$work/play.wav"
fi
