#!/usr/bin/env python3
"""Document sentiment against labelled reviews.

Scores every review of ../shared/bench/sentiment/hotel_reviews.csv (label 1
positive, 0 negative) and reports the share of reviews whose score has the
sign of the label (a score of 0 counts as wrong), per label and overall, and
the share of reviews scored 0 (no sentiment word found).

Two ways to score:
  --via library  (default) VT_ComputeSentimentDoc of the built libVantrel.so
                 over the build's data set, exactly what a caller gets;
  --via segment  kavel-segment's words summed against a sentiment table
                 (--table, default the project's), with the negation rule of
                 the scan: quick for trying a table before building it.

The benchmark is never training data: nothing here writes into the project.

    python3 bench/sentiment_eval.py [--build build] [--via library|segment]
                                    [--table data/sentiment/sentiment.txt.xz]
                                    [--plain] [--limit N]
"""
import argparse
import csv
import ctypes
import json
import lzma
import os
import subprocess
import sys
import time

REPO = os.path.dirname(os.path.abspath(__file__)).rsplit(os.sep, 1)[0]
DEFAULT_CSV = os.path.join(os.path.dirname(REPO), "shared", "bench", "sentiment", "hotel_reviews.csv")

# Mirrors the scan's rule (src/document/sentiment_negation.cc): a sentiment
# word scores with the opposite sign right after a negation word, or after a
# negation word and one degree, diminisher or link word, and the negation
# word's own score is taken back; otherwise double right after a degree word
# and half right after a diminisher.
NEGATIONS = set()
DEGREES = set()
DIMINISHERS = set()
LINKS = set()


def load_rule_words():
    """Reads the two word lists from the C++ source, so the emulation cannot
    drift from the engine."""
    path = os.path.join(REPO, "src", "document", "sentiment_negation.cc")
    section = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "kNegationWords" in line and "=" in line:
                section = NEGATIONS
            elif "kDegreeWords" in line and "=" in line:
                section = DEGREES
            elif "kDiminisherWords" in line and "=" in line:
                section = DIMINISHERS
            elif "kLinkWords" in line and "=" in line:
                section = LINKS
            elif section is not None and "};" in line:
                section = None
            elif section is not None and "//" in line:
                section.update(w for w in line.split("//", 1)[1].split() if w)


def read_reviews(path, limit):
    with open(path, encoding="utf-8", newline="") as f:
        rows = [(int(r["label"]), r["review"]) for r in csv.DictReader(f)]
    return rows[:limit] if limit else rows


def one_line(text):
    return " ".join(text.split())


def scores_by_library(build, texts):
    lib = ctypes.CDLL(os.path.join(build, "src", "vantrel", "libVantrel.so"))
    lib.VT_Init.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p]
    lib.VT_ComputeSentimentDoc.argtypes = [ctypes.c_char_p]
    lib.VT_GetLastErrMsg.restype = ctypes.c_char_p
    if lib.VT_Init(build.encode(), 1, None) != 1:
        raise SystemExit("VT_Init failed: %s" % lib.VT_GetLastErrMsg())
    out = [lib.VT_ComputeSentimentDoc(t.encode("utf-8")) for t in texts]
    lib.VT_Exit()
    return out


def load_table(path):
    opener = lzma.open if path.endswith(".xz") else open
    table = {}
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2:
                table[parts[0]] = int(parts[1])
    return table


def in_context(table, word, prev, before, negation):
    """What one word adds to the score, given the two words before it."""
    score = table.get(word, 0)
    if not negation or not score:
        return score
    if prev in NEGATIONS:
        return -score - table.get(prev, 0)
    if prev in DEGREES | DIMINISHERS | LINKS and before in NEGATIONS:
        return -score - table.get(before, 0)
    if prev in DEGREES:
        return 2 * score
    return int(score / 2) if prev in DIMINISHERS else score


def scores_by_segment(build, texts, table, negation):
    segment = os.path.join(build, "src", "programs", "kavel_segment", "kavel-segment")
    data = "\n".join(one_line(t) for t in texts) + "\n"
    run = subprocess.run([segment, "--data", build, "--json", "-q"], input=data.encode("utf-8"),
                         stdout=subprocess.PIPE, check=True)
    records = {}
    for line in run.stdout.decode("utf-8").splitlines():
        if line.strip():
            rec = json.loads(line)
            records[rec["line"]] = rec
    out = []
    for i, text in enumerate(texts):
        raw = one_line(text).encode("utf-8")
        words = [raw[w["start"]:w["start"] + w["length"]].decode("utf-8", "replace")
                 for w in records.get(i + 1, {}).get("words", [])]
        total = 0
        for k, word in enumerate(words):
            total += in_context(table, word, words[k - 1] if k >= 1 else "",
                                words[k - 2] if k >= 2 else "", negation)
        out.append(total)
    return out


def report(rows, scores):
    t = {0: [0, 0, 0], 1: [0, 0, 0]}  # label: reviews, right sign, zero
    for (label, _), s in zip(rows, scores):
        t[label][0] += 1
        t[label][1] += (s > 0) if label == 1 else (s < 0)
        t[label][2] += s == 0
    n = t[0][0] + t[1][0]
    share = lambda a, b: a / b if b else 0.0  # noqa: E731
    print("reviews %d (positive %d, negative %d)" % (n, t[1][0], t[0][0]))
    print("right sign  overall %.4f  positive %.4f  negative %.4f"
          % (share(t[0][1] + t[1][1], n), share(t[1][1], t[1][0]), share(t[0][1], t[0][0])))
    print("score 0     overall %.4f  positive %.4f  negative %.4f"
          % (share(t[0][2] + t[1][2], n), share(t[1][2], t[1][0]), share(t[0][2], t[0][0])))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(REPO, "build"))
    ap.add_argument("--csv", default=DEFAULT_CSV)
    ap.add_argument("--via", choices=["library", "segment"], default="library")
    ap.add_argument("--table", default=os.path.join(REPO, "data", "sentiment", "sentiment.txt.xz"))
    ap.add_argument("--plain", action="store_true", help="segment mode: sum without the context rule")
    ap.add_argument("--limit", type=int, default=0)
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    rows = read_reviews(args.csv, args.limit)
    texts = [r[1] for r in rows]
    started = time.time()
    if args.via == "library":
        scores = scores_by_library(build, texts)
    else:
        load_rule_words()
        scores = scores_by_segment(build, texts, load_table(args.table), not args.plain)
    report(rows, scores)
    print("took %.1f s (%s)" % (time.time() - started, args.via))


if __name__ == "__main__":
    sys.exit(main())
