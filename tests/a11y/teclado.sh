#!/usr/bin/env bash
# Runs the keyboard walk (recorrer_teclado.py) under an X server and a session bus of its
# own. The bus can activate one service only, the accessibility bus: a stock session bus
# would also start a keyring whose first-use prompt takes the keyboard focus.
#
#   teclado.sh MOXEL_APP MOXEL_SERVICE [RESULTS.json]
set -euo pipefail
app=$1 servicio=$2 salida=${3:-}
dir=$(cd "$(dirname "$0")" && pwd)
for programa in Xvfb xdotool dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$programa" >/dev/null || { echo "falta $programa: prueba omitida"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "falta python3-pyatspi: prueba omitida"; exit 77; }

tmp=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT
mkdir "$tmp/servicios"
cat > "$tmp/servicios/org.a11y.Bus.service" <<FIN
[D-BUS Service]
Name=org.a11y.Bus
Exec=/usr/libexec/at-spi-bus-launcher
FIN
cat > "$tmp/bus.conf" <<FIN
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$tmp</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$tmp/servicios</servicedir>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
FIN

# A free display among those this run may use (several test runs share a machine).
for n in ${MOXEL_PANTALLAS:-$(seq 61 69)}; do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] || ! kill -0 $xvfb 2>/dev/null && break; sleep 0.1; done
  if [ -e "/tmp/.X11-unix/X$n" ]; then export DISPLAY=":$n"; break; fi
  xvfb=""
done
[ -n "$xvfb" ] || { echo "Xvfb no arrancó"; cat "$tmp/xvfb.log" 2>/dev/null; exit 1; }
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
export NO_AT_BRIDGE=0 GTK_A11Y=atspi
dbus-run-session --config-file="$tmp/bus.conf" -- /usr/bin/python3 "$dir/recorrer_teclado.py" "$app" "$servicio" "$salida"
