#!/usr/bin/env python3
"""Trains the entity model of the data set and reports its held-out figures.

Both corpora are segmented and tagged by the engine of a build
(kavel-segment --json), their entity spans projected onto the engine's words
(words.py), and kavel-ner-train learns an averaged perceptron over the
entity stage's own features. Kept out of training: a seeded tenth of the
MSRA sentences and the held-out days of the newspaper corpus. Figures: exact
span and type, per type and together, on each held-out set; "before" is what
the engine's tags alone give (a word tagged nr*, ns* or nt is an entity).

    /usr/bin/python3 tools/ner_trainer/train.py [--build build] [--work build/ner]
        [--days 19980105,19980112,19980119,19980126] [--epochs 6] [--min-weight 32] [--reuse]
        [--out data/entity/entity.model.xz] [--model MODEL.gbk]

With --model, the given text-form model (GBK) is only measured: nothing is
trained or written.

The engine's own tables were trained on every newspaper day, the held-out
ones included, which flatters the figures of those days. With --day-data DIR,
each held-out day is segmented instead with the data set DIR/DAY/Data, built
from tables trained without that day (bench/element_eval.py leaves them in
build/elements).
"""
import argparse
import lzma
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import corpora  # noqa: E402
import words as W  # noqa: E402

DAYS = "19980105,19980112,19980119,19980126"
BEFORE_TYPES = {"nr": 0, "nrf": 0, "nrj": 0, "ns": 1, "nsf": 1, "nt": 2}


def prf(hit, pred, gold):
    p = hit / pred if pred else 0.0
    r = hit / gold if gold else 0.0
    return p, r, (2 * p * r / (p + r) if p + r else 0.0)


def score(golds, preds):
    """{type or 'all': (p, r, f1)} over lists of span lists."""
    counts = {k: [0, 0, 0] for k in (0, 1, 2, "all")}
    for gold, pred in zip(golds, preds):
        g, p = set(gold), set(pred)
        for keys, spans, col in ((g & p, None, 0), (p, None, 1), (g, None, 2)):
            for s in keys:
                counts[s[2]][col] += 1
                counts["all"][col] += 1
    return {k: prf(*v) for k, v in counts.items()}


def fmt(figures):
    names = {0: "PER", 1: "LOC", 2: "ORG", "all": "all"}
    return "  ".join("%s P %.3f R %.3f F1 %.3f" % ((names[k],) + figures[k]) for k in (0, 1, 2, "all"))


def before_spans(words):
    return [(s, e, BEFORE_TYPES[pos]) for s, e, _, pos in words if pos in BEFORE_TYPES]


def add_cuts(model_gbk, sentences, min_count):
    """Appends to the model the words of the training sentences that hold a
    person's name leaving some of the word out (words.cut_entries)."""
    lines = W.cut_entries(sentences, min_count)
    with open(model_gbk, "ab") as f:
        f.write(b"# words holding a person's name that leaves some of the word out\n")
        for line in lines:
            f.write(line + b"\n")
    print("names inside words: %d entries" % len(lines))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(REPO, "build"))
    ap.add_argument("--shared", default=os.path.join(REPO, "..", "shared"))
    ap.add_argument("--work", default=None)
    ap.add_argument("--days", default=DAYS)
    ap.add_argument("--epochs", default="6")
    ap.add_argument("--min-count", default="2")
    ap.add_argument("--min-weight", default="32",
                    help="keep a feature only when two of its label weights differ by this much")
    ap.add_argument("--model", default=None, help="measure this model instead of training one")
    ap.add_argument("--reuse", action="store_true", help="reuse the segmented texts of an earlier run")
    ap.add_argument("--day-data", default=None,
                    help="segment each held-out day with DIR/DAY/Data, trained without that day")
    ap.add_argument("--out", default=os.path.join(REPO, "data", "entity", "entity.model.xz"))
    args = ap.parse_args()
    work = args.work or os.path.join(args.build, "ner")
    os.makedirs(work, exist_ok=True)
    days = args.days.split(",")
    segmenter = os.path.join(args.build, "src", "programs", "kavel_segment", "kavel-segment")
    trainer = os.path.join(args.build, "tools", "ner_trainer", "kavel-ner-train")

    msra = list(corpora.read_msra(corpora.corpus_path(args.shared, "msra_ner", "train.bio.xz")))
    pd = list(corpora.read_pd(corpora.corpus_path(args.shared, "pd1998", "199801-01to28.utf8.txt.xz")))
    sets = {"msra": msra, "pd": [(t, s) for _, t, s in pd]}
    segmented = {}
    for name, items in sets.items():
        texts = [t for t, _ in items]
        path_in, path_out = os.path.join(work, name + ".txt"), os.path.join(work, name + ".jsonl")
        if args.reuse and os.path.exists(path_out):
            segmented[name] = W.segment(None, None, texts, None, path_out, reuse=True)
        else:
            print("segmenting %s (%d texts) ..." % (name, len(texts)), flush=True)
            segmented[name] = W.segment(segmenter, args.build, texts, path_in, path_out)

    def labelled(name, indices):
        out, lost, total = [], 0, 0
        for i in indices:
            words = segmented[name][i]
            labels, n = W.project(words, sets[name][i][1])
            lost += n
            total += len(sets[name][i][1])
            out.append((words, labels))
        return out, lost, total

    msra_train, msra_dev = corpora.msra_split(range(len(msra)))
    pd_train = [i for i, (d, _, _) in enumerate(pd) if d not in days]
    heldout = {"msra-dev": ("msra", msra_dev)}
    for day in days:
        heldout["pd-" + day] = ("pd", [i for i, (d, _, _) in enumerate(pd) if d == day])

    train_set = []
    for name, idx in (("msra", msra_train), ("pd", pd_train)):
        part, lost, total = labelled(name, idx)
        print("%s training: %d texts, %d of %d spans not on whole words (%.2f%%)"
              % (name, len(part), lost, total, 100.0 * lost / max(total, 1)))
        train_set += part
    model_gbk = args.model or os.path.join(work, "entity.model.gbk")
    if not args.model:
        train_words = os.path.join(work, "train.words")
        W.write_words(train_words, [(w, l) for w, l in train_set if w])
        subprocess.run(["nice", trainer, "train", train_words, model_gbk, "--epochs", args.epochs,
                        "--min-count", args.min_count, "--min-weight", args.min_weight], check=True)
        add_cuts(model_gbk, [(segmented[name][i], sets[name][i][1])
                             for name, idx in (("msra", msra_train), ("pd", pd_train)) for i in idx],
                 int(args.min_count))

    for key, (name, idx) in heldout.items():
        items = [(segmented[name][i], sets[name][i][1]) for i in idx]
        if args.day_data and name == "pd":
            data_dir = os.path.join(args.day_data, key[len("pd-"):])
            texts = [sets[name][i][0] for i in idx]
            own = W.segment(segmenter, data_dir, texts, os.path.join(work, key + ".txt"),
                            os.path.join(work, key + ".jsonl"))
            items = [(w, g) for w, (_, g) in zip(own, items)]
        items = [(w, g) for w, g in items if w]
        path = os.path.join(work, key + ".words")
        W.write_words(path, [(w, None) for w, _ in items])
        out = subprocess.run([trainer, "label", model_gbk, path], check=True, stdout=subprocess.PIPE,
                             universal_newlines=True).stdout
        labels = W.read_labels_text(out)
        golds = [g for _, g in items]
        after = score(golds, [W.spans_of(w, l) for (w, _), l in zip(items, labels)])
        before = score(golds, [before_spans(w) for w, _ in items])
        print("%s (%d texts)\n  before  %s\n  after   %s" % (key, len(items), fmt(before), fmt(after)))

    if args.model:
        return
    with open(model_gbk, "rb") as f:
        text = f.read().decode("gbk")
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with lzma.open(args.out, "wt", encoding="utf-8", preset=9) as f:
        f.write(text)
    print("wrote %s (%d bytes)" % (args.out, os.path.getsize(args.out)))


if __name__ == "__main__":
    main()
