#!/bin/sh
# compare_builds.sh REFERENCE BUILD [RUNNER...]
# Fails unless the data set of the build directory BUILD equals that of
# REFERENCE file for file, and BUILD's segmenter, started through RUNNER (the
# emulator of a cross build), writes byte for byte what REFERENCE's writes on
# the sample texts (and on the bakeoff text when it lies beside the checkout).
set -u
ref=$(cd "$1" && pwd) || exit 2
build=$(cd "$2" && pwd) || exit 2
shift 2
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "DIFFERENT: $*" >&2
  failed=$((failed + 1))
}

for dir in "$ref" "$build"; do
  [ -f "$dir/Data/Configure.xml" ] || { echo "no data set in $dir/Data" >&2; exit 2; }
done
(cd "$ref/Data" && find . -type f | sed 's|^\./||' | sort) > "$work/ref.files"
(cd "$build/Data" && find . -type f | sed 's|^\./||' | sort) > "$work/build.files"
diff "$work/ref.files" "$work/build.files" >&2 || fail "the data sets hold different files"
count=0
while read -r f; do
  [ -f "$build/Data/$f" ] || continue
  cmp "$ref/Data/$f" "$build/Data/$f" >&2 || fail "Data/$f"
  count=$((count + 1))
done < "$work/ref.files"
echo "data set: $count files compared"

texts="$root/samples/*.txt"
bakeoff="$root/../shared/bench/pku/pku_test.utf8"
[ -f "$bakeoff" ] && texts="$texts $bakeoff"
segment=src/programs/kavel_segment/kavel-segment
# The engine writes its log files to the working directory.
cd "$work" || exit 2
for text in $texts; do
  before=$failed
  for options in "" "--json" "--no-tag" "-e -1 --json"; do
    what="options '$options' on $text"
    # shellcheck disable=SC2086
    if ! "$ref/$segment" -q --data "$ref" $options "$text" > ref.out || [ ! -s ref.out ]; then
      fail "the reference segmenter failed, $what"
    # shellcheck disable=SC2086
    elif ! "$@" "$build/$segment" -q --data "$build" $options "$text" > build.out; then
      fail "the segmenter failed, $what"
    else
      cmp ref.out build.out >&2 || fail "segmenter output, $what"
    fi
  done
  [ $failed = "$before" ] && echo "segmenter: same output on $(basename "$text")"
done
[ $failed = 0 ] || { echo "$failed differences" >&2; exit 1; }
