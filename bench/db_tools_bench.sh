#!/usr/bin/env bash
# bench/db_tools_bench.sh: --dump-db, --find-db, --forget-run and --check-db
# on a used-records database of N records stored by three runs, timed on the
# real binary (median of R for the modes that change nothing).
#
#   bench/db_tools_bench.sh [N] [R]     (default 1000000 3)
#   Environment: BUILD_DIR (default build-bench), a build with -DFERRULE_BENCH=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-1000000}
reps=${2:-3}
build=${BUILD_DIR:-build-bench}
ferrule=$build/src/driver/ferrule
make_db=$build/bench/make_used_db
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

secs() { /usr/bin/time -f %e "$@" 2>&1 >/dev/null | tail -1; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

"$make_db" "$work/USED" "$n" 3
echo "records: $n ($(du -sh "$work" | cut -f1) on disk)"
dump=$(for _ in $(seq "$reps"); do secs "$ferrule" --dump-db "$work/USED"; done | median)
rows=$("$ferrule" --dump-db "$work/USED" | wc -l)
echo "dump-db:    ${dump} s  ($((rows - 1)) rows, $("$ferrule" --dump-db "$work/USED" | wc -c) bytes)"
key=$("$ferrule" --dump-db "$work/USED" | sed -n 2p | cut -d, -f4)
find=$(for _ in $(seq "$reps"); do secs "$ferrule" --find-db "$work/USED" "$key"; done | median)
echo "find-db:    ${find} s"
forget=$(secs "$ferrule" --yes --forget-run "$work/USED" RUN2)
echo "forget-run: ${forget} s  (a third of the records, index files rebuilt, content checked)"
check=$(secs "$ferrule" --check-db "$work/USED")
echo "check-db:   ${check} s  (after the forget: $("$ferrule" --check-db "$work/USED" | tail -1))"
