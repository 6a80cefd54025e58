# Sourced by the whole-process benchmarks: timing through hyperfine, summaries read back
# from its JSON export.
# shellcheck shell=bash

if ! command -v hyperfine >/dev/null || ! command -v jq >/dev/null; then
    echo "hyperfine and jq are needed: bash scripts/setup-deps" >&2
    exit 1
fi

# Where the last run's hyperfine JSON stays, for a closer look or to compare runs.
MEDIR_JSON=${MEDIR_JSON:-${TMPDIR:-/tmp}/moxel-bench-$(basename "$0" .sh).json}

# medir RONDAS NOMBRE=COMANDO...  times each COMMAND RONDAS times, after one unmeasured
# run so that every side starts with warm caches. Commands start without a shell (its
# start-up would swamp the short ones), so they are plain words with printf %q quoting and
# no redirections; hyperfine drops their output.
medir() {
    local rondas=$1
    shift
    local -a args=(--shell=none --warmup 1 --runs "$rondas" --style none --export-json "$MEDIR_JSON")
    local par
    for par in "$@"; do args+=(--command-name "${par%%=*}" "${par#*=}"); done
    hyperfine "${args[@]}" >/dev/null
}

# Milliseconds with two decimals, from the JSON (hyperfine records seconds).
_campo() {
    jq -r --arg n "$1" --arg c "$2" \
        '.results[] | select(.command == $n) | .[$c] * 1000 * 100 | round / 100 | tostring' "$MEDIR_JSON" |
        xargs printf '%.2f'
}
mediana() { _campo "$1" median; }
minimo() { _campo "$1" min; }
maximo() { _campo "$1" max; }

cociente() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
