# Sourced by the *_vs_find.sh scripts: wall-clock timing of whole commands.
# shellcheck shell=bash

# medir RONDAS NOMBRE=COMANDO...  leaves the sorted times (µs) of each NOMBRE in
# TIEMPOS[NOMBRE]. Each command runs once unmeasured first, so every side starts with
# warm caches; the commands then take turns round by round, so a slow spell of the
# machine hits every side alike.
declare -gA TIEMPOS
medir() {
    local rondas=$1
    shift
    local par nombre t0 t1 r
    for par in "$@"; do
        eval "${par#*=}" >/dev/null
        TIEMPOS[${par%%=*}]=""
    done
    for ((r = 0; r < rondas; r++)); do
        for par in "$@"; do
            nombre=${par%%=*}
            # EPOCHREALTIME is a builtin: reading the clock starts no process of its own,
            # and dropping the decimal mark makes it locale-proof integer microseconds.
            t0=${EPOCHREALTIME/[.,]/}
            eval "${par#*=}" >/dev/null
            t1=${EPOCHREALTIME/[.,]/}
            TIEMPOS[$nombre]+="$((t1 - t0)) "
        done
    done
    for par in "$@"; do
        nombre=${par%%=*}
        TIEMPOS[$nombre]=$(tr ' ' '\n' <<<"${TIEMPOS[$nombre]}" | grep . | sort -n | tr '\n' ' ')
    done
}

# In milliseconds with two decimals.
_ms() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1000 }'; }
mediana() {
    local -a v
    read -ra v <<<"${TIEMPOS[$1]}"
    local n=${#v[@]}
    if ((n % 2)); then _ms "${v[n / 2]}"; else _ms $(((v[n / 2 - 1] + v[n / 2]) / 2)); fi
}
minimo() { local -a v; read -ra v <<<"${TIEMPOS[$1]}"; _ms "${v[0]}"; }
maximo() { local -a v; read -ra v <<<"${TIEMPOS[$1]}"; _ms "${v[${#v[@]} - 1]}"; }

cociente() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
