#!/usr/bin/env bash
# Cold start of moxel_app to the first frame of the desktop shell, whole processes, with
# moxel_service running and the robot already linked, beside the bare Qt Quick window
# (bench/ventana_vacia: one Basic button, the toolkit's floor) in the same run, the two
# taking turns, each round starting with the other one. Reports wall time, CPU time and
# peak resident memory at that frame, each as a ratio to the bare window.
# Targets: start ≤ 2× the bare window; peak memory ≤ the bare window's + 20 MiB.
#
#   bench/arranque.sh [MOXEL_APP] [MOXEL_SERVICE] [ROUNDS] [VENTANA_VACIA]
#
# Both run offscreen with the software renderer (no display needed) and end themselves at
# their first frame (MOXEL_MEDIR_ARRANQUE=1). Use a release build.
set -euo pipefail

aqui=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
app=${1:-$aqui/../build/release/host/moxel_app}
servicio=${2:-$aqui/../build/release/service/moxel_service}
rondas=${3:-15}
vacia=${4:-$aqui/../build/release/bench/ventana_vacia}
for p in "$app" "$servicio" "$vacia"; do
    if [[ ! -x $p ]]; then
        echo "missing $p: cmake --preset release && cmake --build build/release --target moxel_app moxel_service ventana_vacia" >&2
        exit 1
    fi
done

tmp=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$tmp"' EXIT
. "$aqui/comun.sh"
servicio_demo "$servicio" "$tmp"

# A home whose preferences hold the demo robot and a link token for it.
casa_vinculada "$tmp" arranque

export HOME=$casa XDG_CONFIG_HOME=$casa/.config XDG_RUNTIME_DIR=$casa/run QT_QPA_PLATFORM=offscreen
export MOXEL_SERVICIO_BASE=$base MOXEL_MEDIR_ARRANQUE=1
# Fails loudly when the shell never shows (a 20 s limit instead of a hang).
salida=$(timeout 20 "$app" 2>&1 >/dev/null) || { echo "moxel_app did not reach the shell: $salida" >&2; exit 1; }
grep -q "primer cuadro del escritorio" <<<"$salida" || { echo "no shell frame: $salida" >&2; exit 1; }
# One unmeasured run each: both start with warm caches.
timeout 20 "$vacia" >/dev/null 2>&1

# una NAME PROGRAM: one run; appends "wall_s cpu_s peak_kib" to $tmp/NAME.
una() {
    local t0 t1
    t0=$(date +%s%N)
    /usr/bin/time -o "$tmp/time" -f '%U %S %M' timeout 20 "$2" >/dev/null 2>&1
    t1=$(date +%s%N)
    read -r u s m <"$tmp/time"
    echo "$(((t1 - t0) / 1000)) $u $s $m" >>"$tmp/$1"
}
for ((i = 0; i < rondas; i++)); do
    if ((i % 2)); then una app "$app"; una vacia "$vacia"; else una vacia "$vacia"; una app "$app"; fi
done

# mediana NAME COLUMN: the median of one column (1 wall µs, 2+3 CPU s, 4 peak KiB).
mediana() {
    awk -v c="$2" '{ v = (c == 23) ? $2 + $3 : $c; print v }' "$tmp/$1" | sort -g |
        awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}
pared_app=$(mediana app 1)
pared_vacia=$(mediana vacia 1)
cpu_app=$(mediana app 23)
cpu_vacia=$(mediana vacia 23)
pico_app=$(mediana app 4)
pico_vacia=$(mediana vacia 4)
awk -v pa="$pared_app" -v pv="$pared_vacia" -v ca="$cpu_app" -v cv="$cpu_vacia" -v ma="$pico_app" -v mv="$pico_vacia" \
    -v n="$rondas" 'BEGIN {
    printf "Cold start to the first frame, %d rounds in turn, medians:\n", n
    printf "  wall  moxel_app %.0f ms, bare window %.0f ms: %.2fx  (target <= 2x)\n", pa / 1000, pv / 1000, pa / pv
    printf "  CPU   moxel_app %.0f ms, bare window %.0f ms: %.2fx\n", ca * 1000, cv * 1000, ca / cv
    printf "  peak resident memory moxel_app %.1f MiB, bare window %.1f MiB: +%.1f MiB  (target <= +20 MiB)\n",
        ma / 1024, mv / 1024, (ma - mv) / 1024
}'
