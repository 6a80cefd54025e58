#!/usr/bin/env bash
# Opening the long lists — the music card in "Multimedia", the mail notices and the mail
# arrivals in "Correo", the day's movements in "Finanzas" — with 5000 entries against the
# same view empty: GUI-thread CPU time from the section switch to the last frame, and the
# peak resident memory reached meanwhile above what the process held before the switch.
# Targets: under 100 ms and under +30 MB more than the empty view.
#
#   bench/listas.sh [BENCH_LISTAS] [ROUNDS] [N]
#
# Each round is a whole process (bench_listas: the real app offscreen with the software
# renderer against its own moxel_service). Use a release build.
set -euo pipefail

aqui=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
programa=${1:-$aqui/../build/release/bench/bench_listas}
rondas=${2:-5}
n=${3:-5000}
if [[ ! -x $programa ]]; then
    echo "missing $programa: cmake --preset release && cmake --build build/release --target bench_listas" >&2
    exit 1
fi

# mediana VALUES...  the middle value (the lower middle for an even count).
mediana() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
campo() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$2"; }

printf '%-12s %7s %12s %12s %14s %8s\n' vista n "cpu ms" "pared ms" "pico +MB" "filas"
for vista in multimedia avisos llegados movimientos; do
    for cuantos in 0 "$n"; do
        cpus=() paredes=() picos=()
        filas=0
        for _ in $(seq "$rondas"); do
            linea=$("$programa" "$vista" "$cuantos")
            cpus+=("$(campo cpu_ms "$linea")")
            paredes+=("$(campo pared_ms "$linea")")
            picos+=("$(awk -v p="$(campo pico_kb "$linea")" -v a="$(campo rss_antes_kb "$linea")" 'BEGIN { printf "%.1f", (p - a) / 1024 }')")
            filas="$(campo creadas "$linea")/$(campo filas "$linea")"
        done
        printf '%-12s %7s %12s %12s %14s %8s\n' "$vista" "$cuantos" "$(mediana "${cpus[@]}")" \
            "$(mediana "${paredes[@]}")" "$(mediana "${picos[@]}")" "$filas"
    done
done
echo "(medians of $rondas rounds; \"filas\": rows built / rows in the list, last round)"
