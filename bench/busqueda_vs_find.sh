#!/usr/bin/env bash
# Whole-process comparison of the machine search on Linux without a desktop index: the
# app's bounded walk (ws_linux::recorrer with the app's limits, wrapped in
# bench_recorrer_proceso) against `find ROOT -iname '*texto*'`, and `fdfind` when it is
# installed, over a home folder of 100 000 files.
#
#   bench/busqueda_vs_find.sh [BENCH_RECORRER_PROCESO] [ROUNDS]
#
# The walk is also run without its entry, result and time limits, to tell what the limits
# leave out; its depth limit (12) stays, and the tree is shallower than that anyway.
set -euo pipefail

aqui=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=medir.sh
source "$aqui/medir.sh"
prog=${1:-$aqui/../build/release/bench/bench_recorrer_proceso}
rondas=${2:-7}
if [[ ! -x $prog ]]; then
    echo "missing $prog: cmake --preset release && cmake --build build/release --target bench_recorrer_proceso" >&2
    exit 1
fi
# Otherwise the walk would read the real user's folder names instead of the tree's.
unset XDG_CONFIG_HOME

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
casa=$tmp/casa

# arbol DIR FANOUT LEVELS FILES "Level1:Level2:..." PREFIX "ext ext ..." prints, NUL
# separated and marked D or F, the folders of a tree FANOUT wide and LEVELS deep below
# DIR, then FILES file paths spread evenly over all of them. Paths are streamed so that one mkdir and a few
# touch processes build the whole tree instead of one process per folder.
declare -a _carpetas
_ramas() {
    local d=$1 k=$2 n=$3 nombres=$4 i
    _carpetas+=("$d")
    ((n == 0)) && return 0
    for ((i = 1; i <= k; i++)); do _ramas "$d/${nombres%%:*} $i" "$k" $((n - 1)) "${nombres#*:}"; done
}
arbol() {
    local dir=$1 k=$2 n=$3 archivos=$4 nombres=$5 prefijo=$6 d j m i=0
    local -a ext
    read -ra ext <<<"$7"
    _carpetas=()
    _ramas "$dir" "$k" "$n" "$nombres:"
    printf 'D%s\0' "${_carpetas[@]}"
    local cada=$((archivos / ${#_carpetas[@]})) resto=$((archivos % ${#_carpetas[@]}))
    for d in "${_carpetas[@]}"; do
        m=$((cada + (i++ < resto ? 1 : 0)))
        for ((j = 1; j <= m; j++)); do printf 'F%s/%s %d.%s\0' "$d" "$prefijo" "$j" "${ext[j % ${#ext[@]}]}"; done
    done
}

# A home folder: the user folders (what the walk looks at first), an archive beside them,
# projects with node_modules and dot folders full of caches (both of which the walk skips
# whole, as the user-document rule does), depth up to 7. 99 989 files here, 11 below.
{
    arbol "$casa/Documents" 4 4 27989 "Trabajo:Cliente:Año:Expediente" documento "pdf docx odt txt xlsx md"
    arbol "$casa/Pictures" 4 3 16000 "Álbum:Evento:Día" IMG "jpg jpg jpg png heic"
    arbol "$casa/Downloads" 3 2 6000 "Lote:Parte" descarga "zip pdf deb iso mp4 exe"
    arbol "$casa/Music" 8 2 8000 "Artista:Disco" pista "mp3 flac ogg"
    arbol "$casa/Desktop" 2 1 1000 "Cosas" nota "txt png pdf"
    arbol "$casa/Videos" 2 1 1000 "Serie" video "mp4 mkv"
    arbol "$casa/Archivo" 3 3 2000 "Caja:Carpeta:Sobre" escaneo "pdf tiff"
    arbol "$casa/.cache" 4 3 14000 "cache:grupo:objeto" obj "bin db json"
    arbol "$casa/.local/share" 4 3 8000 "app:datos:parte" dato "json db log sqlite"
    for p in 1 2 3 4; do
        printf 'F%s\0' "$casa/Proyectos/web-$p/package.json"
        arbol "$casa/Proyectos/web-$p/src" 3 2 500 "modulo:parte" fuente "js ts css"
        arbol "$casa/Proyectos/web-$p/node_modules" 4 4 3499 "paquete:lib:dist:esm" modulo "js cjs d.ts json"
    done
} >"$tmp/rutas"
grep -z '^D' "$tmp/rutas" | cut -zc2- | xargs -0 mkdir -p
grep -z '^F' "$tmp/rutas" | cut -zc2- | xargs -0 touch
rm "$tmp/rutas"

# The matches: those the walk should find, then those its pruning rightly drops (an
# excluded extension, dot folders, projects). Two are folders, not files.
mkdir -p "$casa/Pictures/Álbum 3/Evento 1/textos escaneados" \
    "$casa/Proyectos/web-1/node_modules/paquete 3/texto-utils"
touch "$casa/Desktop/texto para Ana.txt" \
    "$casa/Documents/Trabajo 2/Texto del contrato.docx" \
    "$casa/Documents/Trabajo 4/Cliente 4/Año 4/Expediente 4/borrador_TEXTO.odt" \
    "$casa/Downloads/Lote 3/Parte 2/textos.zip" \
    "$casa/Archivo/Caja 2/Carpeta 3/Sobre 1/contexto.pdf" \
    "$casa/Music/Artista 5/Disco 2/03 Texto.mp3" \
    "$casa/Documents/Trabajo 1/Cliente 3/registro-texto.log" \
    "$casa/.cache/cache 2/grupo 2/texto-cache.bin" \
    "$casa/.local/share/app 1/datos 4/texto.json" \
    "$casa/Proyectos/web-2/src/texto.js" \
    "$casa/Proyectos/web-1/node_modules/paquete 3/texto-utils/index.js"

n_archivos=$(find "$casa" -type f | wc -l)
n_carpetas=$(find "$casa" -mindepth 1 -type d | wc -l)
# What the walk can examine at all: everything but the insides of dot folders and projects.
n_alcance=$(find "$casa" -mindepth 1 \( -path "$casa/.*/*" -o -path "$casa/Proyectos/*/*" \) -prune -o -print | wc -l)

q_prog=$(printf %q "$prog")
q_casa=$(printf %q "$casa")
lados=("find=find $q_casa -iname '*texto*'")
fd=$(command -v fdfind || command -v fd || true)
# -u: hidden and git-ignored entries too, to cover what find covers.
[[ -n $fd ]] && lados+=("fd=$(printf %q "$fd") -u -i texto $q_casa")
lados+=("app=$q_prog $q_casa texto" "libre=$q_prog $q_casa texto --sin-limites")

declare -A hallados
for par in "${lados[@]}"; do hallados[${par%%=*}]=$(eval "${par#*=}" | wc -l); done
medir "$rondas" "${lados[@]}"

fila() { printf '%-46s %8s %8s %8s %8s\n' "$@"; }
echo "Machine search for \"texto\": $n_archivos files in $n_carpetas folders, whole processes, $rondas runs each (ms)"
fila "side" "median" "min" "max" "matches"
fila "find ROOT -iname '*texto*'" "$(mediana find)" "$(minimo find)" "$(maximo find)" "${hallados[find]}"
[[ -n $fd ]] && fila "$(basename "$fd") -u -i texto ROOT" "$(mediana fd)" "$(minimo fd)" "$(maximo fd)" "${hallados[fd]}"
fila "app walk, the app's limits" "$(mediana app)" "$(minimo app)" "$(maximo app)" "${hallados[app]}"
fila "app walk, no entry/result/time limits" "$(mediana libre)" "$(minimo libre)" "$(maximo libre)" "${hallados[libre]}"
echo "ratio app walk / find: $(cociente "$(mediana app)" "$(mediana find)")x (unbounded walk: $(cociente "$(mediana libre)" "$(mediana find)")x)"
echo "entries the walk can reach: $n_alcance; limit 50000 entries per root -> $( ((n_alcance > 50000)) && echo "reached" || echo "not reached")"
echo "result limit 200 -> $( ((hallados[app] >= 200)) && echo "reached" || echo "not reached"); 8 s limit -> $(awk -v m="$(maximo app)" 'BEGIN { print (m >= 8000 ? "reached" : "not reached") }')"
if ((hallados[app] < hallados[libre])); then
    echo "the limits cut the walk short: it found ${hallados[app]} of the ${hallados[libre]} matches it finds unbounded; missed:"
    comm -13 <("$prog" "$casa" texto | sort) <("$prog" "$casa" texto --sin-limites | sort) | sed "s|^$casa/|  |"
else
    echo "the limits did not cost any match (${hallados[app]} of ${hallados[libre]})"
fi
echo "find counts what the walk skips on purpose (dot folders, projects, .log files): $((hallados[find] - hallados[libre])) matches"
echo "hyperfine JSON: $MEDIR_JSON"
