#!/usr/bin/env bash
# Runs the files round trip over a range of seeds in parallel shards and sorts what failed.
#   scripts/roundtrip-seeds.sh FIRST LAST [PROCESSES] [CHUNK]
# The range is cut into chunks of CHUNK seeds (20), run PROCESSES (4) at a time by the built
# test_integration of build/ (or $POOLWICK_BUILD_DIR); each chunk's output is kept in
# $ROUNDTRIP_OUT (build/roundtrip-FIRST-LAST). At the end it prints each failing seed with the
# first road that failed and its first differing row.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${POOLWICK_BUILD_DIR:-$root/build}
first=$1
last=$2
processes=${3:-4}
chunk=${4:-20}
out=${ROUNDTRIP_OUT:-$build/roundtrip-$first-$last}
binary=$build/tests/test_integration
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
for ((start = first; start <= last; start += chunk)); do
    end=$((start + chunk - 1))
    ((end > last)) && end=$last
    log="$out/$start-$end.log"
    [ -f "$log.done" ] && continue
    while (($(jobs -rp | wc -l) >= processes)); do
        wait -n
    done
    (
        POOLWICK_ROUNDTRIP_SEEDS="$start-$end" "$binary" \
            --gtest_filter='*/FilesRoundTrip.EveryWrittenFileReadsBackWhole/*' >"$log" 2>&1
        touch "$log.done"
    ) &
done
wait
# The first failure each seed reports: "seed N, road:" and the row after it.
cat "$out"/*.log | awk '
    /^seed [0-9]+[,:]/ {
        seed = $2; sub(/[,:]$/, "", seed)
        if (!(seed in seen)) { seen[seed] = 1; order[++n] = seed; first[seed] = $0; want[seed] = 1 }
        next
    }
    { for (s in want) { if (want[s]) { first[s] = first[s] "\n" $0; want[s] = 0 } } }
    END {
        for (i = 1; i <= n; ++i) print first[order[i]] "\n"
        printf "%d seeds failed\n", n
    }'
