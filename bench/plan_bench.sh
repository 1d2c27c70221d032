#!/usr/bin/env bash
# "quarlo schedule" of the batch benchmark's ten thousand loans as whole
# processes, without payment plans and with one on every loan, side by
# side and in turns, so that a drift of the machine's speed meets both: on
# one processor and on all of them, to a file. The plans are the engine
# benchmark's five in turn (months skipped with interest only; extra
# principal from a quarter of the term on; a balloon half way; interest
# only; all three together), and a plan that keeps every period a row.
# Prints the median wall time of each run and
# the ratio of the planned portfolio's to the plain one's. A report, not a
# test.
#
#   bench/plan_bench.sh [BUILD_DIR] [ROUNDS]     (default: build, 9 rounds)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-9}
quarlo=$build/quarlo
work=$(mktemp -d "${TMPDIR:-/tmp}/quarlo-plan-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The mix's columns: name,amount,rate,term,frequency,first-due,payment,
# odd-days,funded,fixed-principal; the payments a loan makes follow from
# its term and frequency.
"$build/bench/cli_bench" --write-loan-mix PLAIN.csv
awk -F, 'BEGIN { OFS = ","; ORS = "\r\n" }
  { sub(/\r$/, "") }
  NR == 1 { print $0, "skip-months,extra-from,balloon-after,interest-only"; next }
  {
    payments = ($5 == "quarterly") ? $4 / 3 : $4
    kind = (NR - 2) % 5
    skip = (kind == 0 || kind == 4) ? "\"jul,aug\"" : ""
    only = (kind == 0 || kind == 3 || kind == 4) ? int(payments / 10) : ""
    from = (kind == 1 || kind == 4) ? int(payments / 4) + 1 ":25.00" : ""
    balloon = (kind == 2) ? int(payments / 2) + 1 : ""
    print $0, skip, from, balloon, only
  }' PLAIN.csv >PLANS.csv
# Balloons and extra principal end loans early, so that portfolio writes
# fewer rows; a plan that keeps every period a row (months skipped and
# interest only, on every loan) writes as many as the plain one.
awk -F, 'BEGIN { OFS = ","; ORS = "\r\n" }
  { sub(/\r$/, "") }
  NR == 1 { print $0, "skip-months,interest-only"; next }
  { print $0, "\"jul,aug\"", int((($5 == "quarterly") ? $4 / 3 : $4) / 10) }' PLAIN.csv >ROWS.csv

run() { "$quarlo" schedule --loans "$1" --format csv --yes "${@:2}" >OUT; }
check() {  # every loan written, none refused
  run "$1"
  echo "$1: $(($(wc -l <OUT) - 1)) rows, $(stat -c %s OUT) bytes"
}
check PLAIN.csv
check PLANS.csv
check ROWS.csv

seconds() {  # the wall time of a command, in microseconds
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo "$(((end - start) / 1000))"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >times
for round in $(seq "$rounds"); do
  echo "plain-one $(seconds taskset -c 0 "$quarlo" schedule --loans PLAIN.csv --format csv --yes --jobs 1 -o OUT)" >>times
  echo "plans-one $(seconds taskset -c 0 "$quarlo" schedule --loans PLANS.csv --format csv --yes --jobs 1 -o OUT)" >>times
  echo "plain-all $(seconds "$quarlo" schedule --loans PLAIN.csv --format csv --yes -o OUT)" >>times
  echo "plans-all $(seconds "$quarlo" schedule --loans PLANS.csv --format csv --yes -o OUT)" >>times
  echo "rows-one $(seconds taskset -c 0 "$quarlo" schedule --loans ROWS.csv --format csv --yes --jobs 1 -o OUT)" >>times
  echo "rows-all $(seconds "$quarlo" schedule --loans ROWS.csv --format csv --yes -o OUT)" >>times
  echo "plain-report $(seconds "$quarlo" schedule --loans PLAIN.csv --yes -o OUT)" >>times
  echo "plans-report $(seconds "$quarlo" schedule --loans PLANS.csv --yes -o OUT)" >>times
done

of() { awk -v k="$1" '$1 == k { print $2 }' times | median; }
line() {
  awk -v what="$1" -v plain="$(of "$2")" -v plans="$(of "$3")" \
    'BEGIN { printf "%-32s %8.3f s  %8.3f s  %5.2f x\n", what, plain / 1e6, plans / 1e6, plans / plain }'
}
printf '10000 loans, %s rounds, %s processors (medians)\n' "$rounds" "$(nproc)"
printf '%-32s %10s  %10s  %7s\n' "" "no plans" "plans" "ratio"
line "CSV, one process, one core" plain-one plans-one
line "CSV, one process, every core" plain-all plans-all
line "report, every core" plain-report plans-report
line "every row kept, CSV, one core" plain-one rows-one
line "every row kept, CSV, every core" plain-all rows-all
