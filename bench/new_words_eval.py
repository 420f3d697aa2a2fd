#!/usr/bin/env python3
"""New-word quality and batch cost over the annotated newspaper month.

    python3 bench/new_words_eval.py [--build build] [--count 300] [--seed 8]

1. Chooses --count multi-character words of the core lexicon (two or more
   Chinese characters, not person names) that the corpus uses 5 to 50 times.
2. Builds a data set without them into <build>/bench-newwords/Data: the
   committed tables, filtered, compiled with kavel-data (the committed tables
   and <build>/Data stay as they are).
3. Writes the corpus as plain text (<build>/bench-newwords/corpus.txt, one
   paragraph a line) and runs the Orbisk batch over it (OB_Batch_AddFile,
   OB_Batch_GetResult) in a child process: time, rate and peak memory; then
   over the first half of the text, for the linearity ratio.
4. Scores the ranked new words against the removed words: precision and
   recall among the first 100 and 500 and among all candidates, and the same
   for a plain baseline: adjacent word pairs of the segmented text (same data
   set) ranked by count (pairs seen at least twice).
Nothing of the corpus enters the project; everything is written below the
build directory.
"""

import argparse
import collections
import ctypes
import json
import lzma
import os
import random
import resource
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(REPO, "tools", "trainer"))
import corpus as C  # noqa: E402

CORPUS = os.path.join(REPO, "..", "shared", "corpora", "pd1998", "199801-01to28.utf8.txt.xz")


def is_cjk_word(w):
    return len(w) >= 2 and all("\u4e00" <= ch <= "\u9fff" for ch in w)


def read_corpus():
    """Normalised word counts with their first corpus tag, and the plain
    paragraphs."""
    counts = collections.Counter()
    tags = {}
    paragraphs = []
    with lzma.open(CORPUS, "rt", encoding="utf-8") as f:
        for line in f:
            _, tokens = C.parse_paragraph(line)
            if not tokens:
                continue
            paragraphs.append("".join(tok[0] for tok in tokens))
            for word, ctag, _ in tokens:
                for w, cls in C.normalise(word, ctag):
                    if cls is None:
                        counts[w] += 1
                        tags.setdefault(w, ctag)
    return counts, tags, paragraphs


def read_table(name):
    with lzma.open(os.path.join(REPO, "data", "tables", name), "rt", encoding="utf-8") as f:
        return f.read().splitlines()


def choose_words(counts, tags, count, seed):
    lexicon = set(read_table("coredict.words.xz"))
    with open(os.path.join(REPO, "data", "userdict", "userdict.txt"), encoding="utf-8") as f:
        user = {line.split()[0] for line in f if line.split()}
    eligible = sorted(w for w, n in counts.items()
                      if 5 <= n <= 50 and is_cjk_word(w) and w in lexicon and w not in user
                      and not tags.get(w, "").startswith("nr"))
    return set(random.Random(seed).sample(eligible, count)), len(eligible)


def build_data_set(build, out, removed):
    """The built data set with the core tables rebuilt from filtered sources."""
    data = os.path.join(out, "Data")
    if os.path.exists(data):
        shutil.rmtree(data)
    # The manifest describes the built tables, not the filtered ones.
    shutil.copytree(os.path.join(build, "Data"), data,
                    ignore=lambda d, names: ["DataSet.manifest"])
    src = os.path.join(out, "tables")
    os.makedirs(src, exist_ok=True)

    def keep(line, sep):
        fields = line.split("\t")[0].split(sep) if sep else [line.split("\t")[0]]
        return not any(f in removed for f in fields)

    tool = os.path.join(build, "tools", "datatool", "kavel-data")
    tagset = os.path.join(data, "KAVEL.map")
    core = os.path.join(data, "CoreDict.pdat")
    steps = [("coredict.words.xz", None, ["pdat-import", "{src}", core, "0"]),
             ("coredict.unigram.xz", None, ["unigram-import", "{src}", core,
                                            os.path.join(data, "CoreDict.unig")]),
             ("coredict.bigram.xz", "@", ["bigram-import", "{src}", core,
                                          os.path.join(data, "BiWord.big"), "--at"]),
             ("coredict.pos.xz", None, ["pos-import", "{src}", core,
                                        os.path.join(data, "CoreDict.pos"), tagset]),
             ("person.roles.xz", None, ["pos-import", "{src}", core,
                                        os.path.join(data, "nr.role")])]
    for name, sep, command in steps:
        text = "\n".join(line for line in read_table(name) if keep(line, sep)) + "\n"
        path = os.path.join(src, name[:-3] + ".gbk")
        with open(path, "wb") as f:
            f.write(text.encode("gbk"))
        args = [tool] + [a.replace("{src}", path) for a in command]
        subprocess.run(args, check=True, cwd=src, stdout=subprocess.DEVNULL)


BATCH_CHILD = r"""
import ctypes, json, resource, sys, time
lib = ctypes.CDLL(sys.argv[1])
lib.OB_Init.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p]
lib.OB_Batch_AddFile.argtypes = [ctypes.c_char_p]
lib.OB_Batch_AddFile.restype = ctypes.c_ulong
lib.OB_Batch_GetResult.argtypes = [ctypes.c_bool]
lib.OB_Batch_GetResult.restype = ctypes.c_char_p
assert lib.OB_Init(sys.argv[2].encode(), 1, None) == 1
rss_start = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
lib.OB_Batch_Start()
t0 = time.process_time()
w0 = time.perf_counter()
size = lib.OB_Batch_AddFile(sys.argv[3].encode())
t1 = time.process_time()
result = lib.OB_Batch_GetResult(False) or b""
t2 = time.process_time()
w2 = time.perf_counter()
with open(sys.argv[4], "wb") as f:
    f.write(result)
print(json.dumps({"bytes": size, "add": t1 - t0, "result": t2 - t1, "wall": w2 - w0,
                  "rss_start_kb": rss_start,
                  "rss_peak_kb": resource.getrusage(resource.RUSAGE_SELF).ru_maxrss}))
"""


def run_batch(build, root, text_file, result_file):
    lib = os.path.join(build, "src", "orbisk", "libOrbisk.so")
    out = subprocess.run([sys.executable, "-c", BATCH_CHILD, lib, root, text_file, result_file],
                         check=True, capture_output=True, text=True, cwd=os.path.dirname(text_file))
    return json.loads(out.stdout.strip().splitlines()[-1])


def parse_result(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    words = []
    for item in text.split("#"):
        if item:
            words.append(item.split("/")[0])
    return words


def baseline(build, root, text_file):
    """Adjacent pairs of Chinese words of the segmented text, by count."""
    seg = subprocess.run([os.path.join(build, "src", "programs", "kavel_segment", "kavel-segment"),
                          "--data", root, "--no-tag", "-q", text_file],
                         check=True, capture_output=True, text=True).stdout
    pairs = collections.Counter()
    first = {}
    for line in seg.splitlines():
        words = line.split()
        for a, b in zip(words, words[1:]):
            if all("\u4e00" <= ch <= "\u9fff" for ch in a + b):
                pairs[a + b] += 1
                first.setdefault(a + b, len(first))
    ranked = sorted((p for p, n in pairs.items() if n >= 2), key=lambda p: (-pairs[p], first[p]))
    return ranked


def score(ranked, removed, sizes):
    rows = []
    for n in sizes:
        top = ranked if n is None else ranked[:n]
        # Each removed word counts once, however often it comes back.
        hits = len(set(top) & removed)
        rows.append({"at": "all (%d)" % len(ranked) if n is None else str(n),
                     "hits": hits,
                     "precision": hits / len(top) if top else 0.0,
                     "recall": hits / len(removed)})
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(REPO, "build"))
    ap.add_argument("--count", type=int, default=300)
    ap.add_argument("--seed", type=int, default=8)
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    out = os.path.join(build, "bench-newwords")
    os.makedirs(out, exist_ok=True)

    counts, tags, paragraphs = read_corpus()
    removed, n_eligible = choose_words(counts, tags, args.count, args.seed)
    with open(os.path.join(out, "removed.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(sorted(removed)) + "\n")
    build_data_set(build, out, removed)
    text_file = os.path.join(out, "corpus.txt")
    with open(text_file, "w", encoding="utf-8") as f:
        f.write("\n".join(paragraphs) + "\n")
    half_file = os.path.join(out, "corpus-half.txt")
    with open(half_file, "w", encoding="utf-8") as f:
        f.write("\n".join(paragraphs[: len(paragraphs) // 2]) + "\n")

    full = run_batch(build, out, text_file, os.path.join(out, "batch.txt"))
    half = run_batch(build, out, half_file, os.path.join(out, "batch-half.txt"))
    ranked = parse_result(os.path.join(out, "batch.txt"))
    base = baseline(build, out, text_file)

    print("Removed words: %d of %d eligible (seed %d)" % (len(removed), n_eligible, args.seed))
    by_len = collections.Counter(len(w) for w in removed)
    print("  by length: " + ", ".join("%d chars: %d" % kv for kv in sorted(by_len.items())))
    mb = os.path.getsize(text_file) / 1e6
    seconds = full["add"] + full["result"]
    print("Batch over %.2f MB of UTF-8 text (%d bytes added), CPU seconds: add %.1f s, result %.1f s,"
          " %.2f MB/s (wall %.1f s)" % (mb, full["bytes"], full["add"], full["result"], mb / seconds,
                                       full["wall"]))
    print("  peak resident memory %.0f MB (%.0f MB after start-up)"
          % (full["rss_peak_kb"] / 1024, full["rss_start_kb"] / 1024))
    half_seconds = half["add"] + half["result"]
    print("  half the text: %.1f s; full / half time = %.2f" % (half_seconds, seconds / half_seconds))
    print("%-12s %-10s %6s %10s %8s" % ("method", "among", "hits", "precision", "recall"))
    sizes = (100, 500, len(ranked), None)
    for name, rows in (("new words", score(ranked, removed, (100, 500, None))),
                       ("pair count", score(base, removed, sizes))):
        for row in rows:
            print("%-12s %-10s %6d %10.3f %8.3f" % (name, row["at"], row["hits"], row["precision"],
                                                   row["recall"]))
    found = [w for w in ranked if w in removed]
    print("  first recovered words: " + " ".join(found[:15]))
    for name, candidates in (("new words", set(ranked)), ("pair count", set(base))):
        got = collections.Counter(len(w) for w in removed if w in candidates)
        print("  recall by length, %s: " % name + ", ".join(
            "%d chars %d/%d" % (n, got[n], by_len[n]) for n in sorted(by_len)))


if __name__ == "__main__":
    main()
