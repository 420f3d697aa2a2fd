#!/usr/bin/env bash
# Runs every fuzz target for a given time and prints, per target, the
# executions, the rate (per second of time and per second of CPU, user and
# system, which a busy machine leaves unchanged), the coverage reached and
# the findings.
#
#   bash tests/fuzz/run_all.sh [SECONDS] [TARGET...]
#
# FUZZ_BUILD (default build-fuzz) is a clang build with -DKAVEL_FUZZ=ON whose
# data sets are built (see tests/fuzz/process_fuzz.cc); OUT (default
# /tmp/kavel-fuzz) receives each target's new inputs, log and findings
# (crash-*, leak-*, timeout-*, oom-* files). Each target runs with the
# settings its file documents. The exit status is 1 when any target found
# something or could not run.
set -uo pipefail
cd "$(dirname "$0")/../.."
SECONDS_EACH=${1:-60}
shift || true
BUILD=${FUZZ_BUILD:-build-fuzz}
OUT=${OUT:-/tmp/kavel-fuzz}
# Absolute: some targets link the data files into a directory of their own.
DATA=$(realpath "${KAVEL_DATA_DIR:-$BUILD/Data}")
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(process_fuzz calls_fuzz document_fuzz segment_fuzz vantrel_fuzz classify_fuzz)

# target -> "max_len extra-option seed-corpus". Inputs of a few kilobytes
# reach every path (the fuzz build cuts lines in 512-byte pieces), and the
# per-input leak check is left to the end of the run where the engine keeps
# caches between inputs (see tests/fuzz/process_fuzz.cc).
settings() {
  case $1 in
    process_fuzz)  echo "4096 - tests/fuzz/corpus" ;;
    calls_fuzz)    echo "1024 -detect_leaks=0 tests/fuzz/corpus" ;;
    document_fuzz) echo "4096 -detect_leaks=0 tests/fuzz/doc_corpus" ;;
    segment_fuzz)  echo "1024 -detect_leaks=0 tests/fuzz/segment_corpus" ;;
    vantrel_fuzz)  echo "2048 -detect_leaks=0 tests/fuzz/corpus" ;;
    classify_fuzz) echo "2048 -detect_leaks=0 tests/fuzz/classify_corpus" ;;
    *) return 1 ;;
  esac
}

status=0
printf '%-14s %10s %8s %10s %8s %8s %9s\n' target executions "exec/s" "exec/CPU s" cov ft findings
for target in "${TARGETS[@]}"; do
  program=$BUILD/tests/fuzz/$target
  if ! read -r max_len extra seeds < <(settings "$target") || [ ! -x "$program" ]; then
    printf '%-14s not built or unknown\n' "$target"
    status=1
    continue
  fi
  work=$OUT/$target
  mkdir -p "$work/corpus" "$work/findings"
  options=(-max_total_time="$SECONDS_EACH" -max_len="$max_len" -print_final_stats=1
           -artifact_prefix="$work/findings/")
  [ "$extra" != "-" ] && options+=("$extra")
  TIMEFORMAT='%U %S'
  { time KAVEL_DATA_DIR=$DATA "$program" "${options[@]}" "$work/corpus" "$seeds" >"$work/log" 2>&1 ; } 2>"$work/cpu"
  cpu=$(awk '{ print $1 + $2 }' "$work/cpu")
  executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/log" | tail -1 | grep -o '[0-9]*$')
  rate=$(grep -o 'exec/s: [0-9]*' "$work/log" | tail -1 | grep -o '[0-9]*$')
  cov=$(grep -o 'cov: [0-9]*' "$work/log" | tail -1 | grep -o '[0-9]*$')
  ft=$(grep -o 'ft: [0-9]*' "$work/log" | tail -1 | grep -o '[0-9]*$')
  findings=$(find "$work/findings" -type f | wc -l)
  [ "$findings" -gt 0 ] && status=1
  [ -z "$executions" ] && status=1
  per_cpu=$(awk -v n="${executions:-0}" -v t="${cpu:-0}" 'BEGIN { if (t > 0) printf "%.0f", n / t; else print "?" }')
  printf '%-14s %10s %8s %10s %8s %8s %9s\n' "$target" "${executions:-?}" "${rate:-?}" "$per_cpu" \
    "${cov:-?}" "${ft:-?}" "$findings"
done
echo "logs and findings: $OUT/<target>/"
exit $status
