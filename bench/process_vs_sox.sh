#!/usr/bin/env bash
# CPU time (user + system) per audio second of `zorir process` beside a shelving bass boost by sox,
# on the same 10-minute stereo float file, in one run.
set -euo pipefail

zorir=${1:-build/bin/zorir}
minutes=${MINUTES:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

input=$work/input.wav
sox -n -r 44100 -c 2 -b 32 -e floating-point "$input" synth $((minutes * 60)) pinknoise vol 0.3
seconds=$((minutes * 60))

cpu_seconds() {  # runs the command and prints its user + system seconds
  local log=$work/time.log
  /usr/bin/time -f '%U %S' -o "$log" "$@" >/dev/null 2>&1
  awk '{ printf "%.3f", $1 + $2 }' "$log"
}

zorir_cpu=$(cpu_seconds "$zorir" process "$input" "$work/zorir.wav")
sox_cpu=$(cpu_seconds sox "$input" "$work/sox.wav" bass +10 60)

awk -v z="$zorir_cpu" -v s="$sox_cpu" -v n="$seconds" 'BEGIN {
  printf "audio: %d s stereo float, 44100 Hz\n", n
  printf "zorir process       : %7.3f CPU-s  %.6f CPU-s per audio-s\n", z, z / n
  printf "sox bass +10 60     : %7.3f CPU-s  %.6f CPU-s per audio-s\n", s, s / n
  printf "zorir / sox         : %7.3f\n", z / s
}'
