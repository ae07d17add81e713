#!/bin/sh
# dup_run_bench.sh: wall time of whole runs with the used-records database on
# and off. Builds nothing; give it the program to time.
#
#   bench/dup_run_bench.sh BINARY [RECORDS] [DIR]
#   (default RECORDS: 100000; DIR: a fresh temporary directory, removed at
#   the end; STRACE=1 in the environment adds an untimed pass of each run
#   that counts the reads and writes of data records and index pages)
#
# One input file of RECORDS records with unique customer IDs, VINs and deal
# numbers, in scattered order; ASC output, the duplicates file on, nothing
# in the log. Four runs, each timed alone:
#   on, new   the database created and every record stored
#   off       the same input with UseIndexFile FALSE
#   on, again the same input against the filled database, run before: yes
#             (every key found, every record written, nothing stored)
#   on, again the same, run before: no (every record held, none written)
set -eu

bin=${1:?usage: dup_run_bench.sh BINARY [RECORDS] [DIR]}
records=${2:-100000}
case $bin in /*) ;; *) bin=$(pwd)/$bin ;; esac
if [ -n "${3:-}" ]; then
  dir=$3
  mkdir -p "$dir"
else
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
fi
cd "$dir"
# No print queue where the binary knows the option: a printer set up on the
# machine would otherwise ask "Is your PRINTER ready ?" at the end of a run.
queue=""
if "$bin" --help 2>/dev/null | grep -q -- --print-queue; then queue="--print-queue none"; fi

# The help file: six fields, three index keys.
help_file() {  # $1: TRUE or FALSE for UseIndexFile
  {
    printf '%s\r\n' "Bench" 6 1 FALSE FALSE TRUE FALSE "$1" 3 HAVEUSED .DAT .ASC "=== blocks ==="
    block() { printf '%s\r\n' "$1" "$2" "$3" "$4" "$5" "--------"; }
    block "Key 1" 0 1 0 T
    block "@Cusid 1|1" 1 1 20 T
    block "@Lname 2" 1 21 12 T
    block "@Vin# 3|2" 1 33 20 T
    block "@Deal# 4|3" 1 53 10 T
    block "@SlsPer 5" 1 63 4 T
    block "@Vehic 6" 1 67 2 T
    printf '\r\n'
  } >ORRIS.INI
}

# Unique keys in scattered order: i times a number prime to the modulus.
awk -v n="$records" 'BEGIN {
  for (i = 1; i <= n; i++) {
    id = (i * 7919) % 1000003; vin = (i * 104729) % 1000003; deal = (i * 15485863) % 1000003
    printf "C%-19d%-12s1HGCM%-15d%-10s%-4s\r\n", id, "NAME" (i % 997), vin, "D" deal, "SP"
  }
}' >BENCH.DAT

seconds() {  # runs the program with keys $1, prints its wall time
  start=$(date +%s.%N)
  "$bin" --no-wait $queue --keys "$1" BENCH </dev/null >/dev/null 2>&1 || {
    echo "run failed (exit $?)" >&2
    exit 1
  }
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }'
}

# Reads and writes of 91-byte data records and 1861-byte index pages.
io_counts() {  # $1: keys
  strace -f -o trace.txt -e trace=read,write "$bin" --no-wait $queue --keys "$1" BENCH \
    </dev/null >/dev/null 2>&1 || true
  awk '/= 1861$/ { if ($0 ~ /read\(/) pr++; else pw++ }
       /= 91$/   { if ($0 ~ /read\(/) dr++; else dw++ }
       END { printf "  page reads %d, page writes %d, record reads %d, record writes %d",
             pr, pw, dr, dw }' trace.txt
  rm -f trace.txt
}

measure() {  # $1: label, $2: UseIndexFile, $3: keys, $4: fresh database (yes/no)
  help_file "$2"
  if [ "$4" = yes ]; then rm -f HAVEUSED.*; fi
  if [ "${STRACE:-}" = 1 ]; then
    # The traced pass goes first, on a copy, so the timed run starts the same.
    mkdir -p saved && cp HAVEUSED.* saved/ 2>/dev/null || true
    extra=$(io_counts "$3")
    rm -f HAVEUSED.*; cp saved/* . 2>/dev/null || true; rm -rf saved
  else
    extra=""
  fi
  t=$(seconds "$3")
  printf '%-36s %8s s%s\n' "$1" "$t" "$extra"
  eval "time_$5=$t"
}

echo "$records records, $(basename "$bin") at $bin"
measure "database on, created"               TRUE  YYN yes new
measure "database off"                       FALSE YY  no  off
measure "database on, filled, run before Y"  TRUE  YYY no  againy
measure "database on, filled, run before N"  TRUE  YYN no  againn
awk -v a="$time_new" -v b="$time_off" -v c="$time_againy" -v d="$time_againn" 'BEGIN {
  if (b > 0) printf "ratio on/off: created %.1f, filled (Y) %.1f, filled (N) %.1f\n", a / b, c / b, d / b
}'
