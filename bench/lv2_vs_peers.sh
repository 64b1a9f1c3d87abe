#!/usr/bin/env bash
# CPU time (user + system) of lv2file running the bundle beside lv2file running two equalisers of other
# makers set to a comparable low-shelf boost, on the same 10-minute stereo float file, in one run. The
# peers come from Debian's calf-plugins and lsp-plugins-lv2, installed here when missing (only the
# benchmark needs them).
set -euo pipefail

bundle=${1:-build/lv2/zuri-zorir.lv2}
process=${2:-build/bin/lv2_process}
minutes=${MINUTES:-10}
block=${BLOCK:-512}

peers=(calf-plugins lsp-plugins-lv2 lv2file sox time)
missing=()
for package in "${peers[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "bench: installing ${missing[*]}" >&2
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The bundle first, then the system's plug-ins, where the peers are.
export LV2_PATH="$(cd "$(dirname "$bundle")" && pwd):/usr/lib/lv2"

input=$work/input.wav
seconds=$((minutes * 60))
sox -n -r 44100 -c 2 -b 32 -e floating-point "$input" synth "$seconds" pinknoise vol 0.2

# Runs a command, prints its user + system seconds and, after a space, the plug-in's own run seconds when
# the command reports them (lv2_process does), else "-".
cpu_seconds() {
  local log=$work/time.log
  /usr/bin/time -f '%U %S' -o "$log" "$@" >"$work/out.txt" 2>"$work/err.txt" ||
    { echo "bench: failed: $*" >&2; cat "$work/err.txt" >&2; exit 1; }
  local run
  run=$(awk '/^run / { print $2 }' "$work/out.txt")
  awk -v run="${run:--}" '{ printf "%.3f %s", $1 + $2, run }' "$log"
}

# lv2file cannot host LSP's equaliser (it offers no URI map, which that plug-in requires), so every
# plug-in also runs through lv2_process, which hosts them all alike and times their run calls.
lv2file_cpu() { cpu_seconds lv2file -i "$input" -o "$work/out.wav" -b "$block" --ignore-clipping "$@"; }
process_cpu() {
  local uri=$1
  shift
  cpu_seconds "$process" "$input" "$work/out.wav" "$uri" --block "$block" "$@"
}

# The designed setting of the bass boost (60 Hz, gain 2.52), and the peers' low shelves at 60 Hz with
# the same linear gain, every other band and analyser off.
zorir=urn:vantor:zuri-zorir
calf=http://calf.sourceforge.net/plugins/Equalizer5Band
lsp=http://lsp-plug.in/plugins/lv2/para_equalizer_x16_stereo
calf_settings=(ls_active=1 ls_level=2.52 ls_freq=60 analyzer=0)
lsp_settings=(ft_0=5 f_0=60 g_0=2.52 mode=0 fft=0)
as_lv2file() { for setting in "$@"; do printf -- '-p\n%s\n' "${setting/=/:}"; done; }

# Each figure is taken on its own line, so that a failing run stops the script.
zorir_lv2file=$(lv2file_cpu "$zorir")
mapfile -t calf_file_args < <(as_lv2file "${calf_settings[@]}")
calf_lv2file=$(lv2file_cpu "${calf_file_args[@]}" "$calf")
zorir_process=$(process_cpu "$zorir")
calf_process=$(process_cpu "$calf" "${calf_settings[@]}")
lsp_process=$(process_cpu "$lsp" "${lsp_settings[@]}")
read -r zorir_file _ <<<"$zorir_lv2file"
read -r calf_file _ <<<"$calf_lv2file"
read -r zorir_total zorir_run <<<"$zorir_process"
read -r calf_total calf_run <<<"$calf_process"
read -r lsp_total lsp_run <<<"$lsp_process"

awk -v zf="$zorir_file" -v cf="$calf_file" -v zt="$zorir_total" -v zr="$zorir_run" -v ct="$calf_total" \
  -v cr="$calf_run" -v lt="$lsp_total" -v lr="$lsp_run" -v n="$seconds" -v b="$block" 'BEGIN {
  printf "audio: %d s stereo float, 44100 Hz, blocks of %d frames; CPU seconds (user + system)\n", n, b
  printf "%-32s %10s %16s %12s\n", "", "lv2file", "lv2_process", "of it in run"
  printf "%-32s %10.3f %16.3f %12.3f\n", "Vantor Zuri Zorir", zf, zt, zr
  printf "%-32s %10.3f %16.3f %12.3f\n", "Calf Equalizer 5 Band, low shelf", cf, ct, cr
  printf "%-32s %10s %16.3f %12.3f\n", "LSP Parametric EQ x16, low shelf", "cannot", lt, lr
  fasterRun = cr < lr ? cr : lr
  fasterTotal = ct < lt ? ct : lt
  printf "Zuri Zorir / faster peer: %.3f of the run time, %.3f of the whole lv2_process; %.3f of Calf in lv2file\n",
    zr / fasterRun, zt / fasterTotal, zf / cf
}'
