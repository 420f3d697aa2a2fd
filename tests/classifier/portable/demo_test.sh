#!/bin/sh
# Runs classify-demo as a user would and checks its messages, statuses and
# result file.
#   demo_test.sh RUNNER DEMO DATA_DIR FIXTURE_DIR SCRATCH_DIR
# RUNNER runs the program ("" natively, a Windows emulator for .exe files).
set -u
RUNNER=$1 DEMO=$2 DATA=$3 FIXTURES=$4 SCRATCH=$5
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$SCRATCH" && mkdir -p "$SCRATCH" || exit 1
cp "$FIXTURES/titles.gbk.txt" "$SCRATCH/titles.txt" || exit 1
cd "$SCRATCH" || exit 1

# run ARGS...: sets $out (standard output without carriage returns), $status.
run() {
  out=$( ( $RUNNER "$DEMO" "$@"; echo $? > status ) 2>/dev/null | tr -d '\r')
  status=$(cat status)
}

run
case $out in
  "Usage: "*" [Data_Path] [input_filename]") ;;
  *) fail "no arguments: usage line expected, got: $out" ;;
esac
[ "$status" = 255 ] || fail "no arguments: status -1 expected, got $status"

run "$SCRATCH/no-such-dir" titles.txt
case $out in
  "TORVANE-TC INIT FAILED! Error message=Cannot open file "*"topics.model") ;;
  *) fail "bad data path: failure line expected, got: $out" ;;
esac
[ "$status" = 255 ] || fail "bad data path: status -1 expected, got $status"
[ ! -e titles.txt_result.txt ] || fail "bad data path: a result file was written"

run "$DATA" titles.txt
[ "$out" = "TORVANE-TC INIT success!" ] || fail "success line expected, got: $out"
[ "$status" = 0 ] || fail "status 0 expected, got $status"
if [ -f titles.txt_result.txt ]; then
  cut -f1 titles.txt_result.txt > classes
  cmp -s classes "$FIXTURES/titles.expected" || fail "classes differ: $(tr '\n' ' ' < classes)"
else
  fail "no result file titles.txt_result.txt"
fi

run "$DATA" missing.txt
[ "$status" = 255 ] || fail "missing input: status -1 expected, got $status"
case $out in
  *"Cannot open file missing.txt"*) ;;
  *) fail "missing input: message expected, got: $out" ;;
esac

[ $failures = 0 ] && echo "classify-demo: all checks passed"
exit $failures
