#!/usr/bin/env python3
"""Document sentiment against labelled reviews.

Scores every review of ../shared/bench/sentiment/hotel_reviews.csv (label 1
positive, 0 negative), or with --set dev the development share that the
sentiment trainer keeps out of training (tools/sentiment_trainer), and
reports the share of reviews whose score has the sign of the label (a score
of 0 counts as wrong), per label and overall (and per category), the share of
reviews scored 0 (no sentiment word found) and that share among the reviews
of 5 to 20 characters. --set news scores every article of the newspaper
corpus days instead and reports the mean and spread of the scores per day
and over all days (news should stay near neutral).

Two ways to score:
  --via library  (default) VT_ComputeSentimentDoc of the built libVantrel.so
                 over the build's data set, exactly what a caller gets;
  --via segment  kavel-segment's words summed against a sentiment table
                 (--table, default the project's), with the negation rule of
                 the scan: quick for trying a table before building it.

The benchmark is never training data: nothing here writes into the project.

    python3 bench/sentiment_eval.py [--build build] [--via library|segment]
                                    [--table data/sentiment/sentiment.txt.xz]
                                    [--set hotel|dev|news] [--plain] [--limit N]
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
DEFAULT_REVIEWS = os.path.join(os.path.dirname(REPO), "shared", "corpora", "sentiment",
                               "online_shopping_9_cats.csv.xz")
DEFAULT_NEWS = os.path.join(os.path.dirname(REPO), "shared", "corpora", "pd1998",
                            "199801-01to28.utf8.txt.xz")

sys.path.insert(0, os.path.join(REPO, "tools", "sentiment_trainer"))
import context  # noqa: E402  the scan's context rule, read from the engine's source
import reviews as R  # noqa: E402  the trainer's reading and held-out share


def read_reviews(path, limit):
    """(label, text, category) rows of the hotel benchmark."""
    with open(path, encoding="utf-8", newline="") as f:
        rows = [(int(r["label"]), r["review"], "hotel") for r in csv.DictReader(f)]
    return rows[:limit] if limit else rows


def read_development(path, limit):
    """The trainer's development share of the labelled product reviews."""
    _, dev = R.split(R.read_reviews(path))
    rows = [(r.label, r.text, r.category) for r in dev]
    return rows[:limit] if limit else rows


def read_news(path, limit):
    """The corpus days as (day, text, article) rows: every article (paragraphs
    of one date-page-article number) as one document, its words joined."""
    articles = {}
    with lzma.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            tokens = line.split()
            if not tokens:
                continue
            key = tokens[0].rsplit("-", 1)[0]
            words = [t.lstrip("[").rsplit("/", 1)[0] for t in tokens[1:]]
            articles.setdefault(key, []).append("".join(words))
    rows = [(key[:8], "".join(paras), key) for key, paras in articles.items()]
    return rows[:limit] if limit else rows


def report_news(rows, scores):
    """Mean and spread of the article scores, per day and over all days."""
    import statistics
    days = {}
    for (day, _, _), s in zip(rows, scores):
        days.setdefault(day, []).append(s)
    for day in sorted(days):
        print("  %s %4d articles  mean %6.2f  sd %6.2f" % (
            day, len(days[day]), statistics.mean(days[day]), statistics.pstdev(days[day])))
    means = [statistics.mean(v) for v in days.values()]
    n = len(scores)
    print("articles %d over %d days: mean %.2f, sd %.2f; day means from %.2f to %.2f (sd %.2f);"
          " positive %.3f, negative %.3f, zero %.3f" % (
              n, len(days), statistics.mean(scores), statistics.pstdev(scores), min(means),
              max(means), statistics.pstdev(means), sum(1 for s in scores if s > 0) / n,
              sum(1 for s in scores if s < 0) / n, sum(1 for s in scores if s == 0) / n))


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


def scores_by_segment(build, texts, table, negation):
    rules = context.Rules.from_source() if negation else context.Rules()
    segment = os.path.join(build, "src", "programs", "kavel_segment", "kavel-segment")
    data = "\n".join(R.one_line(t) for t in texts) + "\n"
    run = subprocess.run([segment, "--data", build, "--json", "-q"], input=data.encode("utf-8"),
                         stdout=subprocess.PIPE, check=True)
    records = {}
    for line in run.stdout.decode("utf-8").splitlines():
        if line.strip():
            rec = json.loads(line)
            records[rec["line"]] = rec
    out = []
    for i, text in enumerate(texts):
        raw = R.one_line(text).encode("utf-8")
        words = [raw[w["start"]:w["start"] + w["length"]].decode("utf-8", "replace")
                 for w in records.get(i + 1, {}).get("words", [])]
        out.append(rules.score(table, words))
    return out


def report(rows, scores):
    """Right sign and zero shares per label, overall and per category."""
    cats = sorted(set(r[2] for r in rows))
    for cat in (cats if len(cats) > 1 else []) + [None]:
        t = {0: [0, 0, 0], 1: [0, 0, 0]}  # label: reviews, right sign, zero
        for (label, _, c), s in zip(rows, scores):
            if cat is not None and c != cat:
                continue
            t[label][0] += 1
            t[label][1] += (s > 0) if label == 1 else (s < 0)
            t[label][2] += s == 0
        n = t[0][0] + t[1][0]
        share = lambda a, b: a / b if b else 0.0  # noqa: E731
        if cat is not None:
            print("  %-8s %5d  right sign %.4f  (+ %.4f, - %.4f)  score 0 %.4f"
                  % (cat, n, share(t[0][1] + t[1][1], n), share(t[1][1], t[1][0]),
                     share(t[0][1], t[0][0]), share(t[0][2] + t[1][2], n)))
            continue
        print("reviews %d (positive %d, negative %d)" % (n, t[1][0], t[0][0]))
        print("right sign  overall %.4f  positive %.4f  negative %.4f"
              % (share(t[0][1] + t[1][1], n), share(t[1][1], t[1][0]), share(t[0][1], t[0][0])))
        print("score 0     overall %.4f  positive %.4f  negative %.4f"
              % (share(t[0][2] + t[1][2], n), share(t[1][2], t[1][0]), share(t[0][2], t[0][0])))
    short = [(label, s) for (label, text, _), s in zip(rows, scores) if 5 <= len(text) <= 20]
    if short:
        print("reviews of 5-20 characters %d: score 0 %.4f" %
              (len(short), sum(1 for _, s in short if s == 0) / len(short)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(REPO, "build"))
    ap.add_argument("--csv", default=DEFAULT_CSV)
    ap.add_argument("--set", choices=["hotel", "dev", "news"], default="hotel",
                    help="hotel: the benchmark (--csv); dev: the trainer's development share of"
                         " the labelled product reviews (--reviews); news: the articles of the"
                         " newspaper corpus days (--news), which should stay near 0")
    ap.add_argument("--news", default=DEFAULT_NEWS)
    ap.add_argument("--reviews", default=DEFAULT_REVIEWS)
    ap.add_argument("--via", choices=["library", "segment"], default="library")
    ap.add_argument("--table", default=os.path.join(REPO, "data", "sentiment", "sentiment.txt.xz"))
    ap.add_argument("--plain", action="store_true", help="segment mode: sum without the context rule")
    ap.add_argument("--limit", type=int, default=0)
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    if args.set == "hotel":
        rows = read_reviews(args.csv, args.limit)
    elif args.set == "dev":
        rows = read_development(args.reviews, args.limit)
    else:
        rows = read_news(args.news, args.limit)
    texts = [r[1] for r in rows]
    started = time.time()
    if args.via == "library":
        scores = scores_by_library(build, texts)
    else:
        scores = scores_by_segment(build, texts, load_table(args.table), not args.plain)
    (report_news if args.set == "news" else report)(rows, scores)
    print("took %.1f s (%s)" % (time.time() - started, args.via))


if __name__ == "__main__":
    sys.exit(main())
