#!/usr/bin/env bash
# "quarlo schedule" of ten thousand loans as whole processes, each beside cat
# writing the same bytes from the page cache to the same file, in turns, so
# that a drift of the machine's speed meets both: the table through one
# process on one processor and on all of them, the same loans one process a
# loan, and a 360-payment schedule as a process of its own (in pairs with
# cat, the ratio taken pair by pair). Prints the median wall time of each
# and its ratio to cat's; then the summary of the same loans with its APR
# columns, and what those columns cost it (cli_bench: the run with them
# beside the run without, in one process); the processor time of the run on
# every core beside that of as many separate one-thread runs side by side,
# each with its share of the loans, and the run's peak memory. A report,
# not a test.
#
#   bench/batch_bench.sh [BUILD_DIR] [ROUNDS]     (default: build, 5 rounds)
#   PER_LOAN=0 leaves out the slow one process a loan (10,000 processes).
#   LOANS=100000 takes the mix that many times over (in tens of thousands).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-5}
quarlo=$build/quarlo
work=$(mktemp -d "${TMPDIR:-/tmp}/quarlo-batch-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The benchmark's mix of loans; their questions are answered by --yes (the
# dates of the mix lie in 1996).
"$build/bench/cli_bench" --write-loan-mix MIX.csv
loans=${LOANS:-10000}
if [ "$loans" -gt 10000 ]; then
  tail -n +2 MIX.csv >ROWS
  for _ in $(seq $((loans / 10000 - 1))); do cat ROWS; done >>MIX.csv
  rm ROWS
fi
"$quarlo" schedule --loans MIX.csv --format csv --yes >SAME.csv
# The same loans as one line of options each, for one process a loan.
awk -F, 'NR > 1 {
  printf "--name %s --amount %s --rate %s --term %s --frequency %s --first-due %s --payment %s --odd-days %s --funded %s %s\n",
    "LOAN", $2, $3, $4, $5, $6, $7, $8, $9, ($10 == "yes" ? "--fixed-principal" : "--no-fixed-principal") }' MIX.csv >OPTIONS
printf 'QUARLO LENDING COMPANY\r\n100000.00\r\n8.50\r\n360\r\n 1 \r\n 1 \r\n03/01/1996\r\n0.00\r\n 0 \r\n 1 \r\n12\r\n02/06/1996\r\n 0 \r\n' >LOAN.qrl
"$quarlo" schedule LOAN.qrl >SAME-LOAN.txt

seconds() {  # the wall time of a command, its output into OUT
  local start end
  start=$(date +%s%N)
  "$@" >OUT
  end=$(date +%s%N)
  echo "$(((end - start) / 1000))" # microseconds
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
one_core() { taskset -c 0 "$quarlo" schedule --loans MIX.csv --format csv --yes --jobs 1; }
all_cores() { "$quarlo" schedule --loans MIX.csv --format csv --yes; }
summary_one_core() { taskset -c 0 "$quarlo" schedule --loans MIX.csv --format summary --yes --jobs 1; }
summary_all_cores() { "$quarlo" schedule --loans MIX.csv --format summary --yes; }
per_loan() { while read -r line; do
  # shellcheck disable=SC2086
  "$quarlo" schedule $line --format csv --yes
done <OPTIONS; }
# One loan as a process of its own, in pairs: the program, then cat, each
# timed alone with the shell's own clock (no process to read it), the
# ratio taken pair by pair. Prints the median time of each, in
# microseconds, and the median ratio.
loan_pairs() {
  local t0 t1 t2 k
  : >pairs
  for k in $(seq 200); do
    t0=${EPOCHREALTIME/./}
    "$quarlo" schedule LOAN.qrl >OUT
    t1=${EPOCHREALTIME/./}
    cat SAME-LOAN.txt >OUT
    t2=${EPOCHREALTIME/./}
    echo "$((t1 - t0)) $((t2 - t1))" >>pairs
  done
  awk '{ print $1 }' pairs | median
  awk '{ print $2 }' pairs | median
  awk '{ printf "%.4f\n", $1 / $2 }' pairs | median
}

: >times
for round in $(seq "$rounds"); do
  echo "one-core $(seconds one_core)" >>times
  echo "cat $(seconds cat SAME.csv)" >>times
  echo "all-cores $(seconds all_cores)" >>times
  echo "cat $(seconds cat SAME.csv)" >>times
  echo "summary-one-core $(seconds summary_one_core)" >>times
  echo "summary-all-cores $(seconds summary_all_cores)" >>times
  if [ "${PER_LOAN:-1}" != 0 ] && [ "$round" = 1 ]; then
    echo "per-loan $(seconds per_loan)" >>times
    echo "cat-per-loan $(seconds cat SAME.csv)" >>times
  fi
done

# Processor time (user and system, in clock ticks) of the run on every core
# and of as many one-thread runs at once, each with its share of the rows.
processors=$(nproc)
mkdir shares
tail -n +2 MIX.csv | split -n "l/$processors" -d - shares/rows 2>/dev/null ||
  { tail -n +2 MIX.csv >ALL-ROWS && split -n "l/$processors" -d ALL-ROWS shares/rows && rm ALL-ROWS; }
for rows in shares/rows*; do { head -1 MIX.csv; cat "$rows"; } >"$rows.csv" && rm "$rows"; done
ticks_of() { # the processor time of the children a command waits for
  local me=$BASHPID before after # (inside $( ) it would be that subshell's)
  before=$(awk '{ print $16 + $17 }' "/proc/$me/stat")
  "$@"
  after=$(awk '{ print $16 + $17 }' "/proc/$me/stat")
  echo $((after - before))
}
separate() { for share in shares/*.csv; do
  "$quarlo" schedule --loans "$share" --format csv --yes --jobs 1 >"$share.out" &
done; wait; }
together() { "$quarlo" schedule --loans MIX.csv --format csv --yes >OUT; }
: >cpu
for round in $(seq "$rounds"); do
  rm -f shares/*.out OUT # each side writes new files, none truncated on the clock
  echo "separate $( (ticks_of separate))" >>cpu
  rm -f shares/*.out OUT
  echo "together $( (ticks_of together))" >>cpu
done
peak=$( (command -v /usr/bin/time >/dev/null && /usr/bin/time -f %M "$quarlo" schedule --loans MIX.csv \
  --format csv --yes 2>&1 >OUT) || echo "?")

of() { awk -v k="$1" '$1 == k { print $2 }' times | median; }
line() { awk -v what="$1" -v t="$2" -v c="$3" -v unit="$4" -v scale="$5" -v tail="$6" \
  'BEGIN { printf "%-28s %9.3f %-2s %6.2f x cat%s\n", what, t / scale, unit, t / c, tail }'; }
cat_us=$(of cat)
printf '%s loans, %s bytes of CSV, %s rounds, %s processors; cat %.3f s\n' "$loans" "$(stat -c %s SAME.csv)" \
  "$rounds" "$(nproc)" "$(awk -v c="$cat_us" 'BEGIN { print c / 1e6 }')"
line "one process, one core" "$(of one-core)" "$cat_us" s 1e6 ""
line "one process, every core" "$(of all-cores)" "$cat_us" s 1e6 ""
[ -n "$(of per-loan)" ] && line "one process a loan" "$(of per-loan)" "$(of cat-per-loan)" s 1e6 ""
printf '%-28s %9.3f s   (one core)  %9.3f s   (every core)\n' "the summary, APR columns" \
  "$(awk -v t="$(of summary-one-core)" 'BEGIN { print t / 1e6 }')" \
  "$(awk -v t="$(of summary-all-cores)" 'BEGIN { print t / 1e6 }')"
read -r -d '' loan cat ratio < <(loan_pairs) || true
printf '%-28s %9.3f ms %6.2f x cat of the same %s bytes (200 pairs, the median of their ratios)\n' \
  "a 360-payment schedule" "$(awk -v t="$loan" 'BEGIN { print t / 1000 }')" "$ratio" "$(stat -c %s SAME-LOAN.txt)"
# What the APR columns cost the summary: the same run with them and without
# them, side by side in one process (cli_bench), the median of the ratios.
"$build/bench/cli_bench" --benchmark_filter=SummaryAprCost 2>/dev/null | awk '/SummaryAprCost/ {
  printf "%-28s", ($1 ~ /OneThread/ ? "APR columns, one thread" : "APR columns, every core")
  for (k = 1; k <= NF; ++k) if ($k ~ /=/) printf " %s", $k
  printf "\n" }'
separate_ticks=$(awk '$1 == "separate" { print $2 }' cpu | median)
together_ticks=$(awk '$1 == "together" { print $2 }' cpu | median)
printf '%-28s %9.2f s   (%s one-thread runs side by side: %.2f s, %.2f x)\n' "processor time, every core" \
  "$(awk -v t="$together_ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN { print t / hz }')" "$processors" \
  "$(awk -v t="$separate_ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN { print t / hz }')" \
  "$(awk -v a="$together_ticks" -v b="$separate_ticks" 'BEGIN { print a / b }')"
printf '%-28s %9s KiB\n' "peak memory, every core" "$peak"
