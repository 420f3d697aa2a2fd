#!/usr/bin/env python3
"""Where the tagger goes wrong on held-out days: a confusion table of corpus
tag against engine tag over the correctly segmented words, split by the kind
of word.

Reads the files that bench/heldout_eval.py leaves in each day's directory
(run it first):

    python3 bench/tag_errors.py [--work build/heldout] [--days D1,D2] [--top 25]

Kinds: "number" (numbers and dates, one class word), "name" (persons in the
annotation or in the output), "listed" (words the lexicon has from the open
word list or another supplementary source, never seen in training), "corpus"
(seen in training with the annotated tag), "corpus, new tag" (seen in
training, never with that tag), "unknown" (not a lexicon word).
"""
import argparse
import collections
import json
import lzma
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(REPO, "tools", "trainer"))

import corpus as C  # noqa: E402
import heldout_eval as H  # noqa: E402

PERSON_TAGS = {"nr", "nr1", "nr2", "nrf", "nrj"}
CLASS_WORDS = {C.CLASS_NUMBER, C.CLASS_TIME, C.CLASS_STRING}


def read_xz_lines(path):
    with lzma.open(path, "rt", encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f]


def trained_tags(tables):
    """{word: {fine tag: count}} of the day's part-of-speech table."""
    out = collections.defaultdict(dict)
    for row in read_xz_lines(os.path.join(tables, "coredict.pos.xz")):
        if len(row) == 3:
            out[row[0]][row[1]] = int(row[2])
    return out


def corpus_words(corpus, day):
    words = set()
    with lzma.open(corpus, "rt", encoding="utf-8") as f:
        for line in f:
            para_id, tokens = C.parse_paragraph(line)
            if tokens and not para_id.startswith(day):
                words.update(w for w, _, _ in tokens)
    return words


def kind_of(word, gold_fine, want, got_fine, seen, tags, coarse):
    pieces = C.normalise(word, None)
    if len(pieces) == 1 and pieces[0][0] in CLASS_WORDS:
        return "number"
    if gold_fine in PERSON_TAGS or got_fine in PERSON_TAGS:
        return "name"
    if word not in tags:
        return "unknown"
    if word not in seen:
        return "listed"
    if not any(coarse.get(t, t) == want for t in tags[word]):
        return "corpus, new tag"
    return "corpus"


def analyse_day(work, day, corpus, by_kind, confusion, examples):
    d = os.path.join(work, day)
    lines = lambda name: [l.rstrip("\n") for l in open(os.path.join(d, name), encoding="utf-8")]  # noqa
    texts = lines(day + ".txt")
    records = {}
    for line in open(os.path.join(d, day + ".out.jsonl"), encoding="utf-8"):
        if line.strip():
            rec = json.loads(line)
            records[rec["line"]] = rec
    # A word's own tag ("p.wei") counts as its family's.
    coarse = {f: c.partition(".")[0] for f, c in zip(H.load_map(os.path.join(d, "Data", "KAVEL.map")),
                                                     H.load_map(os.path.join(d, "Data", "PKU.map")))}
    tags = trained_tags(os.path.join(d, "tables"))
    seen = corpus_words(corpus, day)
    fine_lines, gold_lines = lines(day + ".fine.txt"), lines(day + ".gold.txt")
    for i, text in enumerate(texts):
        gold = H.gold_units(H.parse_fine(fine_lines[i]), H.parse_gold(gold_lines[i]))
        gspan = {(s, e): (ft, ct) for s, e, ft, ct in gold}
        for s, e, ptag in H.predicted_units(records.get(i + 1, {}), text):
            if (s, e) not in gspan:
                continue
            fine, want = gspan[(s, e)]
            got = coarse.get(ptag, ptag)
            word = text[s:e]
            kind = kind_of(word, fine, want, ptag, seen, tags, coarse)
            by_kind[kind][0] += 1
            if got != want:
                by_kind[kind][1] += 1
                confusion[kind][(want, got)] += 1
                examples[(kind, want, got)][word] += 1


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--work", default=os.path.join(REPO, "build", "heldout"))
    ap.add_argument("--days", default=H.DEFAULT_DAYS)
    ap.add_argument("--corpus", default=os.path.join(REPO, "..", "shared", "corpora", "pd1998",
                                                     "199801-01to28.utf8.txt.xz"))
    ap.add_argument("--top", type=int, default=25)
    args = ap.parse_args()
    by_kind = collections.defaultdict(lambda: [0, 0])
    confusion = collections.defaultdict(collections.Counter)
    examples = collections.defaultdict(collections.Counter)
    for day in args.days.split(","):
        analyse_day(os.path.abspath(args.work), day, args.corpus, by_kind, confusion, examples)
    total = sum(n for n, _ in by_kind.values())
    wrong = sum(e for _, e in by_kind.values())
    print("%d correctly segmented words, %d wrongly tagged (accuracy %.4f)"
          % (total, wrong, 1 - wrong / total if total else 0))
    for kind, (n, e) in sorted(by_kind.items(), key=lambda kv: -kv[1][1]):
        print("\n%s: %d words, %d wrong (%.1f%% of all errors, accuracy %.4f)"
              % (kind, n, e, 100.0 * e / wrong if wrong else 0, 1 - e / n if n else 0))
        for (want, got), m in confusion[kind].most_common(args.top):
            ex = examples[(kind, want, got)].most_common(6)
            print("  %-4s -> %-4s %5d   %s" % (want, got, m, " ".join("%s(%d)" % x for x in ex)))


if __name__ == "__main__":
    main()
