#!/usr/bin/env bash
# The GUI thread's longest stall: moxel_app runs offscreen for 60 s linked to
# moxel_service, with the link's media poll on (a PulseAudio server of its own with a
# stream playing), "setFolderIcon" at start (through a `gio` that takes 2 s, as a slow
# metadata daemon would) and 20 voice commands sent through the link. The app animates a
# pixel and reports the largest gap between its frames (MOXEL_MEDIR_PAUSAS=1). Target:
# under 50 ms.
#
#   bench/pausas.sh [MOXEL_APP] [MOXEL_SERVICE] [SECONDS]
#
# Needs pulseaudio, pacat and dbus-daemon (packages pulseaudio, pulseaudio-utils, dbus).
# Use a release build.
set -euo pipefail

aqui=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
app=${1:-$aqui/../build/release/host/moxel_app}
servicio=${2:-$aqui/../build/release/service/moxel_service}
segundos=${3:-60}
for p in "$app" "$servicio"; do
    if [[ ! -x $p ]]; then
        echo "missing $p: cmake --preset release && cmake --build build/release --target moxel_app moxel_service" >&2
        exit 1
    fi
done
for p in pulseaudio pacat dbus-daemon; do
    command -v "$p" >/dev/null || { echo "missing $p" >&2; exit 1; }
done

tmp=$(mktemp -d)
pids=()
terminar() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [[ -n ${MOXEL_PAUSAS_DEJAR:-} ]] || rm -rf "$tmp"
}
trap terminar EXIT
. "$aqui/comun.sh"

servicio_demo "$servicio" "$tmp"
puerto=${base##*:}

# A home whose preferences hold the demo robot and a link token for it (as arranque.sh).
casa_vinculada "$tmp" pausas
mkdir -p "$casa/bin"
export HOME=$casa XDG_CONFIG_HOME=$casa/.config XDG_DATA_HOME=$casa/.local/share XDG_STATE_HOME=$casa/.local/state
export XDG_RUNTIME_DIR=$casa/run

# A session bus of its own (the players, the file manager) and a sound server of its own
# with one program playing, so that every poll has a stream to read.
bus_y_sonido "$tmp" "$casa"

# "gio set" that takes 2 s: the folder icon's answer comes late, as with a slow daemon.
real_gio=$(command -v gio || true)
cat >"$casa/bin/gio" <<GIO
#!/bin/sh
if [ "\$1" = set ]; then sleep 2; fi
if [ -n "$real_gio" ]; then exec "$real_gio" "\$@"; fi
exit 0
GIO
chmod +x "$casa/bin/gio"
export PATH=$casa/bin:$PATH

export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software MOXEL_SERVICIO_BASE=$base
export MOXEL_MEDIR_PAUSAS=1 MOXEL_MEDIR_PAUSAS_S=$segundos
"$app" >"$tmp/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)

# 20 commands through the link once the PC is connected, spread over the run, all of them
# ones that reach the channel or the disk: the media keys (MPRIS and the sound server),
# lock and sleep (logind), search. (Screens are left out: loading one is QML's work.)
ordenes=(
    'musica {"que":"play"}' 'musica {"que":"vol+"}' 'sistema {"que":"bloquear"}' 'buscar_archivo {"q":"informe"}'
    'musica {"que":"next"}' 'musica {"que":"vol-"}' 'musica {"que":"pausa"}' 'musica {"que":"mute"}'
    'musica {"que":"mute"}' 'sistema {"que":"suspender"}'
)
enviadas=0
for _ in $(seq 100); do
    "$servicio" orden --puerto "$puerto" --datos "$tmp/datos" musica '{"que":"vol+"}' \
        >/dev/null 2>&1 && { enviadas=1; break; }
    sleep 0.2
done
for ((i = 1; i < 20; i++)); do
    orden=${ordenes[i % ${#ordenes[@]}]}
    sleep "$(awk -v s="$segundos" 'BEGIN { printf "%.2f", s / 30 }')"
    # shellcheck disable=SC2086
    "$servicio" orden --puerto "$puerto" --datos "$tmp/datos" ${orden%% *} "${orden#* }" \
        >>"$tmp/ordenes.log" 2>&1 || true
done
# Answered: the PC's JSON line came back (a "No pude." is an answer too).
enviadas=$((enviadas + $(grep -c '^{' "$tmp/ordenes.log" || true)))
wait "$app_pid" || true
grep -q "pausa más larga" "$tmp/app.log" || { echo "no measurement: $(tail -5 "$tmp/app.log")" >&2; exit 1; }
echo "Commands answered through the link: $enviadas of 20"
grep "pausa más larga" "$tmp/app.log"
echo "(target: under 50 ms)"
