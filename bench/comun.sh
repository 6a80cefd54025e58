# Shared by the whole-process benchmarks (sourced, not run): the local service with its
# demo robots, a home linked to Ana's robot, and a session bus and sound server of their
# own. Each start appends its process to the caller's `pids` array for the caller's trap.

# Starts SERVICIO --demo with its data in DIR/datos; sets `base` to its address.
servicio_demo() {
    local servicio=$1 dir=$2
    "$servicio" --demo --puerto 0 --datos "$dir/datos" >"$dir/servicio.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do grep -q "escuchando en" "$dir/servicio.log" && break; sleep 0.1; done
    base=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$dir/servicio.log" | head -1)
}

# Links a phone named NOMBRE to the demo robot and writes a home in DIR/casa whose
# preferences hold the robot and its token; sets `casa`.
casa_vinculada() {
    local dir=$1 nombre=$2 token
    token=$(curl -s -X POST -H 'Content-Type: application/json' \
        -d "{\"device\":\"moxel-00c0de\",\"pin\":\"481516\",\"telefono\":\"$nombre\"}" "$base/vinculo/entrar" |
        sed -n 's/.*"token":"\([^"]*\)".*/\1/p')
    casa=$dir/casa
    mkdir -p "$casa/.config/Moxel" "$casa/run"
    chmod 700 "$casa/run"
    printf '[General]\nrobotDeviceId=moxel-00c0de\nvinculo_tokens="{\\"moxel-00c0de\\":\\"%s\\"}"\n' "$token" \
        >"$casa/.config/Moxel/preferencias.ini"
}

# A session bus of its own and a sound server in CASA/run with one program playing, so
# that the link's media poll reads what it would on a desktop.
# The bus starts no service on demand: the desktop's keyring, activated on a bus with no
# prompter, would hold the link's first token read for its whole minute of patience.
bus_y_sonido() {
    local dir=$1 casa=$2
    cat >"$dir/bus.conf" <<FIN
<busconfig>
  <type>session</type>
  <listen>unix:dir=$dir</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
FIN
    dbus-daemon --config-file="$dir/bus.conf" --nofork --print-address=1 >"$dir/bus" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 50); do [[ -s $dir/bus ]] && break; sleep 0.1; done
    export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$dir/bus")
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --realtime=no --high-priority=no \
        --log-level=error "--load=module-native-protocol-unix auth-anonymous=1 socket=$casa/run/pulse" \
        --load=module-null-sink >/dev/null 2>&1 &
    pids+=($!)
    export PULSE_SERVER=unix:$casa/run/pulse
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pacat --playback /dev/zero >/dev/null 2>&1 &
    pids+=($!)
}
