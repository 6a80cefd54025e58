#!/usr/bin/env bash
# A 200 MB song sent to moxel_service's card: the app's upload path against
# `curl --data-binary @file`, same endpoint, same run. Also each side's peak memory
# growth (the app's from inside, the service's VmHWM before and after).
# Usage: bench/subida.sh [BUILD_DIR] [MB]   (build dir with MOXEL_BENCH=ON; default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
mb=${2:-200}
tmp=$(mktemp -d)
servicio=""
trap '[ -n "$servicio" ] && kill "$servicio" 2>/dev/null; rm -rf "$tmp"' EXIT
# A WAV header, then silence: the service checks the first bytes only.
printf 'RIFF\x24\xf0\xff\x0fWAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00data' >"$tmp/cancion.wav"
truncate -s "${mb}M" "$tmp/cancion.wav"
"$build/service/moxel_service" --puerto 0 --datos "$tmp/datos" --demo --tarjeta-mb 4096 >"$tmp/salida" 2>/dev/null &
servicio=$!
for _ in $(seq 100); do grep -q escuchando "$tmp/salida" && break; sleep 0.1; done
base=$(grep -o 'http://[0-9.:]*' "$tmp/salida")
robot=moxel-00c0de
pin=481516
hwm() { awk '/VmHWM/ {print $2}' "/proc/$servicio/status"; }
token=$(curl -s -X POST -H 'Content-Type: application/json' \
  -d "{\"device\":\"$robot\",\"pin\":\"$pin\"}" "$base/vinculo/entrar" | sed 's/.*"token":"\([^"]*\)".*/\1/')
echo "service peak before: $(hwm) kB"
echo -n "curl: "
curl -s -o /dev/null -H "Authorization: Bearer $token" -H 'Content-Type: application/octet-stream' \
  --data-binary @"$tmp/cancion.wav" -w '%{time_total} s  %{speed_upload} B/s  estado %{http_code}\n' \
  "$base/musica/sd/subir?device=$robot&carpeta=Bench&nombre=curl"
echo "service peak after curl: $(hwm) kB"
echo -n "app:  "
"$build/bench/bench_subida_proceso" "$base" "$robot" "$pin" "$tmp/cancion.wav"
echo "service peak after app: $(hwm) kB"
