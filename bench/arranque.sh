#!/usr/bin/env bash
# Cold start of moxel_app to the first frame of the desktop shell, whole processes, with
# moxel_service running and the robot already linked; and the resident memory at that
# frame. Targets: under 400 ms, under 80 MB.
#
#   bench/arranque.sh [MOXEL_APP] [MOXEL_SERVICE] [ROUNDS]
#
# The app runs offscreen with the software renderer (no display needed) and ends itself
# at the first shell frame (MOXEL_MEDIR_ARRANQUE=1). Use a release build.
set -euo pipefail

aqui=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=medir.sh
source "$aqui/medir.sh"
app=${1:-$aqui/../build/release/host/moxel_app}
servicio=${2:-$aqui/../build/release/service/moxel_service}
rondas=${3:-15}
for p in "$app" "$servicio"; do
    if [[ ! -x $p ]]; then
        echo "missing $p: cmake --preset release && cmake --build build/release --target moxel_app moxel_service" >&2
        exit 1
    fi
done

tmp=$(mktemp -d)
"$servicio" --demo --puerto 0 --datos "$tmp/datos" >"$tmp/servicio.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do grep -q "escuchando en" "$tmp/servicio.log" && break; sleep 0.1; done
base=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$tmp/servicio.log" | head -1)

# A home whose preferences hold the demo robot and a link token for it.
token=$(curl -s -X POST -H 'Content-Type: application/json' \
    -d '{"device":"moxel-00c0de","pin":"481516","telefono":"arranque"}' "$base/vinculo/entrar" |
    sed -n 's/.*"token":"\([^"]*\)".*/\1/p')
casa=$tmp/casa
mkdir -p "$casa/.config/Moxel" "$casa/run"
chmod 700 "$casa/run"
printf '[General]\nrobotDeviceId=moxel-00c0de\nvinculo_tokens="{\\"moxel-00c0de\\":\\"%s\\"}"\n' "$token" \
    >"$casa/.config/Moxel/preferencias.ini"

export HOME=$casa XDG_CONFIG_HOME=$casa/.config XDG_RUNTIME_DIR=$casa/run QT_QPA_PLATFORM=offscreen
export MOXEL_SERVICIO_BASE=$base MOXEL_MEDIR_ARRANQUE=1
q_app=$(printf %q "$app")
# Fails loudly when the shell never shows (a 20 s limit instead of a hang).
salida=$(timeout 20 "$app" 2>&1 >/dev/null) || { echo "moxel_app did not reach the shell: $salida" >&2; exit 1; }
grep -q "primer cuadro del escritorio" <<<"$salida" || { echo "no shell frame: $salida" >&2; exit 1; }

medir "$rondas" "arranque=timeout 20 $q_app"
rss=$(timeout 20 "$app" 2>&1 >/dev/null | sed -n 's/.*memoria residente //p')
echo "Cold start to the first shell frame, $rondas runs (ms): median $(mediana arranque), min $(minimo arranque), max $(maximo arranque)  (target < 400)"
echo "Resident memory at that frame: $rss  (target < 80 MB)"
echo "hyperfine JSON: $MEDIR_JSON"
