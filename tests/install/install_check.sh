#!/bin/sh
# Installs the build into a temporary prefix and uses it as a newcomer would:
# the layout, a C program built against each library through pkg-config, and
# every installed program run from PREFIX/bin with no environment variable and
# no data path. The tree is then moved and checked again.
# Usage: install_check.sh <build dir> <source dir>
set -eu
BUILD=$1
SRC=$2
for tool in cc pkg-config iconv; do
  command -v $tool >/dev/null || { echo "install check: no $tool, skipped"; exit 77; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PREFIX=$WORK/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null

fail() { echo "install check: $*" >&2; exit 1; }

# Headers in one folder; the data set and the classifier data under share/kavel.
for h in vantrel.h orbisk.h kaveltc.h kavel.h; do
  test -f "$PREFIX/include/kavel/$h" || fail "include/kavel/$h missing"
done
extra=$(find "$PREFIX/include" -type f ! -path "$PREFIX/include/kavel/*")
test -z "$extra" || fail "headers outside include/kavel: $extra"
test -f "$PREFIX/share/kavel/Data/Configure.xml" || fail "share/kavel/Data missing"
test -f "$PREFIX/share/kavel/kavel-tc/topics.model" || fail "share/kavel/kavel-tc missing"
for p in kavel-segment kavel-words kavel-data vantrel-sample classify-demo; do
  test -x "$PREFIX/bin/$p" || fail "bin/$p missing"
done

# The text every check reads: one UTF-8 news text, and its GBK copy.
printf '市民王小明在北京说，今天天气很好。凯维智能公司发布了新产品。\n' > "$WORK/news.txt"
iconv -f UTF-8 -t GBK "$WORK/news.txt" > "$WORK/news.gbk"

check_tree() {
  P=$1
  cd "$WORK"
  env -i PATH=/usr/bin:/bin "$P/bin/kavel-segment" news.txt | grep -q '王小明/nr' ||
    fail "kavel-segment from $P/bin"
  env -i PATH=/usr/bin:/bin "$P/bin/kavel-words" keywords news.txt | grep -q '#' ||
    fail "kavel-words from $P/bin"
  env -i PATH=/usr/bin:/bin "$P/bin/kavel-data" -h >/dev/null || fail "kavel-data from $P/bin"
  env -i PATH=/usr/bin:/bin "$P/bin/vantrel-sample" "$P/share/kavel" news.txt >/dev/null ||
    fail "vantrel-sample from $P/bin"
  grep -q '北京' news.txt_Vantrel.txt || fail "vantrel-sample found no place"
  env -i PATH=/usr/bin:/bin "$P/bin/classify-demo" "$P/share/kavel/kavel-tc" news.gbk >/dev/null ||
    fail "classify-demo from $P/bin"
  test -s news.gbk_result.txt || fail "classify-demo wrote no result"

  # A C program against each library through pkg-config, run with the
  # library's directory as its RUNPATH and the default data set.
  export PKG_CONFIG_PATH="$P/lib/pkgconfig"
  for pc in vantrel orbisk kavel-tc kavel; do
    pkg-config --exists "$pc" || fail "$pc.pc not found under $P"
  done
  cat > vt.c <<'C'
#include <stdio.h>
#include <kavel/vantrel.h>
int main(void) {
  if (VT_Init(NULL, 1, NULL) != 1) { fprintf(stderr, "%s\n", VT_GetLastErrMsg()); return 1; }
  DOC_PARSER_HANDLE h = VT_ParseDocE("市民王小明在北京说，今天天气很好。", "", false, 0xffff);
  printf("%s\n", VT_GetResult(h, 1));
  VT_ReleaseHandle(h);
  VT_Exit();
  return 0;
}
C
  cat > tc.c <<'C'
#include <stdio.h>
#include <kaveltc.h>
int main(int argc, char** argv) {
  if (argc < 2 || !KAVELTC_Init(argv[1], KAVELTC_ENCODING_UTF8)) { fprintf(stderr, "%s\n", KAVELTC_GetLastErrorMsg()); return 1; }
  KAVELTC_Exit();
  return 0;
}
C
  printf '#include <kavel/kavel.h>\nint main(void) { return 0; }\n' > kv.c
  for pc in vantrel orbisk kavel-tc kavel; do
    case $pc in
      kavel) c=kv.c ;;
      vantrel) c=vt.c ;;
      orbisk) c=$SRC/tests/orbisk/orbisk_sample.c ;;
      kavel-tc) c=tc.c ;;
    esac
    cc -std=c99 -Wall -Werror -o "prog-$pc" "$c" $(pkg-config --cflags --libs "$pc") \
      -Wl,-rpath,"$(pkg-config --variable=libdir "$pc")" || fail "building against $pc.pc"
  done
  mkdir -p elsewhere && cd elsewhere
  env -i PATH=/usr/bin:/bin ../prog-vantrel | grep -q '北京' || fail "C program on Vantrel"
  env -i PATH=/usr/bin:/bin ../prog-orbisk "$P/share/kavel" >/dev/null || fail "C program on Orbisk"
  env -i PATH=/usr/bin:/bin ../prog-kavel-tc "$P/share/kavel/kavel-tc" || fail "C program on KAVEL-TC"
  env -i PATH=/usr/bin:/bin ../prog-kavel || fail "C program on Kavel"
  cd "$WORK"
  rm -rf elsewhere prog-* news.txt_Vantrel.txt news.gbk_result.txt
}

check_tree "$PREFIX"
# Relocated: the same tree under another name.
mv "$PREFIX" "$WORK/moved"
check_tree "$WORK/moved"
echo "install check passed"
