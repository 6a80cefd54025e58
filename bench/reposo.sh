#!/usr/bin/env bash
# What moxel_app costs while nothing happens: CPU (user + system, its children included,
# from /proc/PID/stat) and resident memory, linked to moxel_service, under a real X server
# (Xvfb, OpenGL through Mesa's software rasteriser) with a window manager, in four states:
#   activa     shown on "Resumen" and focused
#   inactiva   shown, another window focused
#   minimizada minimised
#   oculta     hidden in the tray (started with --minimizado, as the session starts it)
# Each state settles, then is measured; the bare Qt Quick window (bench/ventana_vacia) is
# measured in the same state in the same run, in turn with the app, as the toolkit's floor.
# Targets: inactiva, minimizada and oculta ≤ 0.1 % of a core; activa ≤ 5 %.
#
#   bench/reposo.sh [MOXEL_APP] [MOXEL_SERVICE] [VENTANA_VACIA] [SECONDS] [SETTLE]
#
# MOXEL_PANTALLA=NN runs the X server as :NN (default: the first free display).
# Needs Xvfb, openbox, xdotool, dbus-daemon, pulseaudio, pacat and python3-gi. Use a release build.
set -euo pipefail

aqui=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
app=${1:-$aqui/../build/release/host/moxel_app}
servicio=${2:-$aqui/../build/release/service/moxel_service}
vacia=${3:-$aqui/../build/release/bench/ventana_vacia}
segundos=${4:-60}
asentar=${5:-10}
for p in "$app" "$servicio" "$vacia"; do
    if [[ ! -x $p ]]; then
        echo "missing $p: cmake --preset release && cmake --build build/release --target moxel_app moxel_service ventana_vacia" >&2
        exit 1
    fi
done
for p in Xvfb openbox xdotool dbus-daemon pulseaudio pacat; do
    command -v "$p" >/dev/null || { echo "missing $p: bash scripts/setup-deps" >&2; exit 1; }
done

tmp=$(mktemp -d)
pids=()
terminar() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [[ -n ${MOXEL_REPOSO_DEJAR:-} ]] || rm -rf "$tmp"
}
trap terminar EXIT
. "$aqui/comun.sh"

# An X server (on display MOXEL_PANTALLA, else a free one), and a window manager (focus,
# minimise) on it.
if [[ -n ${MOXEL_PANTALLA:-} ]]; then
    Xvfb ":$MOXEL_PANTALLA" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    echo "$MOXEL_PANTALLA" >"$tmp/pantalla"
    sleep 1
else
    exec 3>"$tmp/pantalla"
    Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    exec 3>&-
    for _ in $(seq 100); do [[ -s $tmp/pantalla ]] && break; sleep 0.1; done
fi
export DISPLAY=:$(head -1 "$tmp/pantalla")

servicio_demo "$servicio" "$tmp"

# A home whose preferences hold the demo robot and a link token for it (as arranque.sh).
casa_vinculada "$tmp" reposo
export HOME=$casa XDG_CONFIG_HOME=$casa/.config XDG_DATA_HOME=$casa/.local/share XDG_STATE_HOME=$casa/.local/state
export XDG_RUNTIME_DIR=$casa/run MOXEL_SERVICIO_BASE=$base
unset QT_QPA_PLATFORM QT_QUICK_BACKEND

# A session bus of its own and a sound server with one stream playing, so that the link's
# media poll reads what it would on a desktop.
bus_y_sonido "$tmp" "$casa"

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
sleep 1

# ticks PID: user + system time of the process and its waited-for children.
ticks() { awk '{ print $14 + $15 + $16 + $17 }' "/proc/$1/stat"; }
rss() { awk '/^VmRSS:/ { printf "%.1f MiB", $2 / 1024 }' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)
# cpu PID: percent of a core over the next $segundos seconds.
cpu() {
    local a b
    a=$(ticks "$1")
    sleep "$segundos"
    b=$(ticks "$1")
    awk -v d=$((b - a)) -v hz="$hz" -v s="$segundos" 'BEGIN { printf "%.2f", 100 * d / hz / s }'
}
# ventana PID [TITLE]: the process's mapped top-level window (the one with that title: the
# app may show its mail pop-up beside the main window).
ventana() {
    local w
    for _ in $(seq 100); do
        if [[ -n ${2:-} ]]; then
            w=$(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | tail -1 || true)
        else
            w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | tail -1 || true)
        fi
        [[ -n $w ]] && { echo "$w"; return; }
        sleep 0.2
    done
    echo "no window for $1" >&2
    exit 1
}
activar() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"; }

"$vacia" >/dev/null 2>&1 &
vacia_pid=$!
pids+=($vacia_pid)
# Only there to take the focus away in the "inactiva" state.
"$vacia" >/dev/null 2>&1 &
otra_pid=$!
pids+=($otra_pid)
"$app" >"$tmp/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
w_app=$(ventana $app_pid "Moxel Workspace")
w_vacia=$(ventana $vacia_pid)
w_otra=$(ventana $otra_pid)

# estado NAME PID WINDOW: puts the window in that state and settles.
estado() {
    case $1 in
    activa) activar "$3" ;;
    inactiva) activar "$3"; activar "$w_otra" ;;
    minimizada) activar "$w_otra"; xdotool windowminimize --sync "$3" ;;
    esac
    sleep "$asentar"
}

printf '%-11s %14s %14s %12s %12s\n' state "moxel_app CPU" "bare CPU" "app RSS" "bare RSS"
informe() { printf '%-11s %13s%% %13s%% %12s %12s\n' "$1" "$2" "$3" "$4" "$5"; }
for e in activa inactiva minimizada; do
    estado "$e" "$app_pid" "$w_app"
    c_app=$(cpu "$app_pid")
    r_app=$(rss "$app_pid")
    # The bare window in the same state, the app left as it is now.
    estado "$e" "$vacia_pid" "$w_vacia"
    c_vacia=$(cpu "$vacia_pid")
    informe "$e" "$c_app" "$c_vacia" "$r_app" "$(rss "$vacia_pid")"
    # Both back to a plain shown window (activating one brings it back from minimised).
    activar "$w_app"
    activar "$w_vacia"
done

# Hidden: each started again the way the session starts the app, straight to the tray (a
# stand-in tray host on the bus: without one the app shows its window instead).
kill "$app_pid" "$vacia_pid"
wait "$app_pid" "$vacia_pid" 2>/dev/null || true
/usr/bin/python3 "$aqui/bandeja_falsa.py" &
pids+=($!)
sleep 0.5
"$app" --minimizado >"$tmp/app-oculta.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
"$vacia" --oculta >/dev/null 2>&1 &
vacia_pid=$!
pids+=($vacia_pid)
sleep "$asentar"
c_app=$(cpu "$app_pid")
c_vacia=$(cpu "$vacia_pid")
informe oculta "$c_app" "$c_vacia" "$(rss "$app_pid")" "$(rss "$vacia_pid")"
# A shown window would make this row another "activa" or "inactiva".
if xdotool search --onlyvisible --pid "$app_pid" >/dev/null 2>&1; then
    echo "warning: moxel_app showed its window: no tray was found" >&2
fi
echo "(targets: inactiva, minimizada, oculta ≤ 0.1 % of a core; activa ≤ 5 %)"
