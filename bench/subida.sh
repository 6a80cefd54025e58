#!/usr/bin/env bash
# A 200 MB song sent to moxel_service's card: the app's upload path against
# `curl --data-binary @file`, same endpoint, same run. Also each side's peak memory
# growth (the app's from inside, the service's VmHWM before and after).
# Several rounds, the two clients taking turns to go first. An upload of a tenth of a
# second is at the mercy of the machine (on a virtual machine the service's fresh pages
# may have to come from the host first), so each client's best round is compared, and
# the medians are shown beside it. The simulated robot stands still meanwhile
# (--paso-musica 3600), since moving one upload's job onto the card would load the
# service during the next upload, and the service's data lives in memory when possible:
# the disk's pace is not measured.
# Usage: bench/subida.sh [BUILD_DIR] [MB] [ROUNDS]
#        (build dir with MOXEL_BENCH=ON; defaults build/release, 200, 7)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
mb=${2:-200}
rondas=${3:-7}
tmp=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
servicio=""
trap '[ -n "$servicio" ] && kill "$servicio" 2>/dev/null; rm -rf "$tmp"' EXIT
# A WAV header, then silence: the service checks the first bytes only.
printf 'RIFF\x24\xf0\xff\x0fWAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00data' >"$tmp/cancion.wav"
truncate -s "${mb}M" "$tmp/cancion.wav"
"$build/service/moxel_service" --puerto 0 --datos "$tmp/datos" --demo --tarjeta-mb 4096 --paso-musica 3600 \
  >"$tmp/salida" 2>/dev/null &
servicio=$!
for _ in $(seq 100); do grep -q escuchando "$tmp/salida" && break; sleep 0.1; done
base=$(grep -o 'http://[0-9.:]*' "$tmp/salida")
robot=moxel-00c0de
pin=481516
hwm() { awk '/VmHWM/ {print $2}' "/proc/$servicio/status"; }
token=$(curl -s -X POST -H 'Content-Type: application/json' \
  -d "{\"device\":\"$robot\",\"pin\":\"$pin\"}" "$base/vinculo/entrar" | sed 's/.*"token":"\([^"]*\)".*/\1/')

# Each prints seconds; the same folder and name each round, so the card holds one copy.
con_curl() {
  curl -s -o /dev/null -H "Authorization: Bearer $token" -H 'Content-Type: application/octet-stream' \
    --data-binary @"$tmp/cancion.wav" -w '%{time_total} %{http_code}\n' \
    "$base/musica/sd/subir?device=$robot&carpeta=Bench&nombre=curl" | {
    read -r s estado
    [ "$estado" = 200 ] || { echo "curl: estado $estado" >&2; exit 1; }
    echo "$s"
  }
}
con_app() {
  local linea
  linea=$("$build/bench/bench_subida_proceso" "$base" "$robot" "$pin" "$tmp/cancion.wav" 2>/dev/null)
  echo "$linea" | grep -o 'pico +[0-9]*' | tr -dc '0-9\n' >>"$tmp/picos"
  echo "$linea" | awk '{print $1}'
}
medir() { sync; "con_$1" >>"$tmp/$1"; }

echo "service peak before: $(hwm) kB"
for r in $(seq "$rondas"); do
  if ((r % 2)); then medir curl; medir app; else medir app; medir curl; fi
  printf 'round %d: curl %.3f s  app %.3f s\n' "$r" "$(tail -1 "$tmp/curl")" "$(tail -1 "$tmp/app")"
done
echo "service peak after: $(hwm) kB"
echo "app's own peak growth: +$(sort -n "$tmp/picos" | head -1) to +$(sort -n "$tmp/picos" | tail -1) kB"
mediana() { sort -g "$1" | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
mejor() { sort -g "$1" | head -1; }
awk -v c="$(mejor "$tmp/curl")" -v a="$(mejor "$tmp/app")" -v cm="$(mediana "$tmp/curl")" \
  -v am="$(mediana "$tmp/app")" -v mb="$mb" 'BEGIN {
  printf "best:   curl %.3f s (%.0f MiB/s)  app %.3f s (%.0f MiB/s)  app/curl throughput %.2f\n", c, mb / c, a, mb / a, c / a
  printf "median: curl %.3f s (%.0f MiB/s)  app %.3f s (%.0f MiB/s)\n", cm, mb / cm, am, mb / am
}'
