#!/usr/bin/env bash
# Whole-process comparison: the app's bounded workspace listing (WorkspaceService::listar,
# wrapped in bench_listar_proceso) against `find ROOT -maxdepth 4`, over the 2000-entry
# workspace of bench_workspace.cpp. Target: the listing within 1.5x of find.
#
#   bench/listado_vs_find.sh [BENCH_LISTAR_PROCESO] [ROUNDS]
#
# Both sides are whole processes writing their paths to /dev/null. Each is also run on an
# empty folder, because the app pays its start-up once while this program pays it per run;
# the "work only" ratio subtracts those start-ups. Plain find reads no file's metadata while
# listar needs size and date, so a find that prints both is shown too, for scale.
set -euo pipefail

aqui=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=medir.sh
source "$aqui/medir.sh"
prog=${1:-$aqui/../build/release/bench/bench_listar_proceso}
rondas=${2:-21}
if [[ ! -x $prog ]]; then
    echo "missing $prog: cmake --preset release && cmake --build build/release --target bench_listar_proceso" >&2
    exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
raiz=$tmp/Moxel
vacia=$tmp/vacia
mkdir -p "$vacia"

# 40 folders of 49 files, every fifth file an "Informe": the tree bench_workspace.cpp builds.
for ((c = 0; c < 40; c++)); do
    mkdir -p "$raiz/carpeta $c"
    for ((f = 0; f < 49; f++)); do
        if ((f % 5 == 0)); then printf '%s\0' "$raiz/carpeta $c/Informe $f.docx"; else printf '%s\0' "$raiz/carpeta $c/nota $f.md"; fi
    done
done | xargs -0 touch

n_listar=$("$prog" "$raiz" | wc -l)
n_find=$(find "$raiz" -maxdepth 4 | wc -l)
# find also prints ROOT itself.
if ((n_listar != 2000 || n_find != 2001)); then
    echo "unexpected tree: listar gave $n_listar entries, find $n_find lines" >&2
    exit 1
fi

q_prog=$(printf %q "$prog")
q_raiz=$(printf %q "$raiz")
q_vacia=$(printf %q "$vacia")
medir "$rondas" \
    "find=find $q_raiz -maxdepth 4" \
    "findstat=find $q_raiz -maxdepth 4 -printf '%p %s %T@\\n'" \
    "listar=$q_prog $q_raiz" \
    "find0=find $q_vacia -maxdepth 4" \
    "listar0=$q_prog $q_vacia"

fila() { printf '%-44s %8s %8s %8s\n' "$@"; }
echo "Listing a workspace of 2000 entries, whole processes, $rondas runs each (ms)"
fila "side" "median" "min" "max"
fila "find ROOT -maxdepth 4 (2001 lines)" "$(mediana find)" "$(minimo find)" "$(maximo find)"
fila "find -printf '%p %s %T@' (stats, like listar)" "$(mediana findstat)" "$(minimo findstat)" "$(maximo findstat)"
fila "listar (bench_listar_proceso, 2000 entries)" "$(mediana listar)" "$(minimo listar)" "$(maximo listar)"
fila "find, empty folder (start-up)" "$(mediana find0)" "$(minimo find0)" "$(maximo find0)"
fila "listar, empty folder (start-up)" "$(mediana listar0)" "$(minimo listar0)" "$(maximo listar0)"
trabajo_find=$(awk -v a="$(mediana find)" -v b="$(mediana find0)" 'BEGIN { printf "%.2f", a - b }')
trabajo_listar=$(awk -v a="$(mediana listar)" -v b="$(mediana listar0)" 'BEGIN { printf "%.2f", a - b }')
echo "ratio listar / find, whole process:  $(cociente "$(mediana listar)" "$(mediana find)")x  (target <= 1.5x)"
echo "ratio, start-ups subtracted:         $(cociente "$trabajo_listar" "$trabajo_find")x  ($trabajo_listar ms vs $trabajo_find ms)"
echo "hyperfine JSON: $MEDIR_JSON"
