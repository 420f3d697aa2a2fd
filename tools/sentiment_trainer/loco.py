#!/usr/bin/env python3
"""Leave one category out: how a table's settings hold on goods it never saw.

    python3 tools/sentiment_trainer/loco.py [--build build] [--grid] [--without-everyday]

For every category in turn a table is learned from the training share of the
other eight and scores every review of the ninth (none of its words was
learned from it). The figure that settings are chosen by is the mean over the
nine left-out categories of the balanced accuracy, the mean of the right-sign
shares of positive and of negative reviews (a score of 0 counts as wrong), so
that a table leaning to one label on unseen goods loses what it leans away
from. The evidence of each fold (vocabulary, log-odds) is learned once per
smoothing prior; the settings that only turn log-odds into integer scores are
then tried over the same evidence. Without --grid only the chosen settings
(train.py) are scored.
"""
import argparse
import itertools
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import learn  # noqa: E402
import train as T  # noqa: E402

CHOSEN = dict(scale=T.SCALE, z_min=T.Z_MIN, z_turn=T.Z_TURN, cap=T.CAP, keep=T.KEEP,
              prior=T.PRIOR)


class Fold:
    """One left-out category: the evidence learned without it and its reviews
    reduced to the positions of candidate words."""

    def __init__(self, category, train, held, rules, lexicon, priors):
        self.category = category
        learned_from = [r for r in train if r.category != category]
        vocab, _ = T.learned_vocabulary(learned_from, rules, lexicon)
        self.odds = {p: learn.log_odds(learned_from, rules, set(vocab), p) for p in priors}
        candidates = set(lexicon) | set(vocab)
        self.held = [(r.label, rules.positions([w for w, _ in r.words], candidates))
                     for r in held]

    def figures(self, rules, lexicon, settings):
        """(positive right, positives, negative right, negatives, zero scores)."""
        s = dict(settings)
        odds = self.odds[s.pop("prior")]
        table = T.table_from_log_odds(odds, lexicon, **s)
        t = [0, 0, 0, 0, 0]
        for label, positions in self.held:
            score = rules.score_positions(table, positions)
            if label:
                t[0] += score > 0
                t[1] += 1
            else:
                t[2] += score < 0
                t[3] += 1
            t[4] += score == 0
        return t


def folds(reviews, train, rules, lexicon, priors):
    out = []
    for cat in sorted(set(r.category for r in reviews)):
        out.append(Fold(cat, train, [r for r in reviews if r.category == cat], rules, lexicon,
                        priors))
        print("  fold %s learned" % cat, file=sys.stderr, flush=True)
    return out


def measure(fold_list, rules, lexicon, settings):
    """{"balanced": mean over categories of the balanced accuracy, "positive"
    and "negative": the means of the per-label shares, "pooled": right sign
    over all left-out reviews, "zero": share of 0 scores, "lean": categories
    whose positive share is below their negative share, "by": per category}."""
    by = {f.category: f.figures(rules, lexicon, settings) for f in fold_list}
    pos = [t[0] / t[1] for t in by.values()]
    neg = [t[2] / t[3] for t in by.values()]
    n = sum(t[1] + t[3] for t in by.values())
    return {"balanced": sum((p + q) / 2 for p, q in zip(pos, neg)) / len(by),
            "positive": sum(pos) / len(pos), "negative": sum(neg) / len(neg),
            "pooled": sum(t[0] + t[2] for t in by.values()) / n,
            "zero": sum(t[4] for t in by.values()) / n,
            "lean": sum(1 for p, q in zip(pos, neg) if p < q), "by": by}


def describe(settings):
    return " ".join("%s=%s" % (k, settings[k]) for k in sorted(settings))


def line(settings, m):
    return ("balanced %.4f  positive %.4f  negative %.4f  pooled %.4f  zero %.4f  lean %d  %s"
            % (m["balanced"], m["positive"], m["negative"], m["pooled"], m["zero"], m["lean"],
               describe(settings)))


def grid(scales=None):
    """The settings tried: separate points per unit and z-thresholds for
    praise and complaint (`scales`: only these (praise, complaint) points),
    the floor kept for listed praise words, the cap of complaint scores and
    the smoothing prior."""
    scales = scales or [(p, n) for p in (2.0, 3.0, 4.0) for n in (1.5, 2.0, 2.5, 3.0, 3.5, 4.0)]
    zs = [(p, n) for p in (1.0, 2.0) for n in (1.0, 2.0, 3.0) if n >= p]
    for scale, z_min, keep, cap, prior in itertools.product(
            scales, zs, (0.0, 0.5, 1.0), ((9, 9), (9, 6)), (1.0, 3.0)):
        yield dict(scale=scale, z_min=z_min, z_turn=T.Z_TURN, cap=cap, keep=keep, prior=prior)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(T.REPO, "build"))
    ap.add_argument("--corpus", default=T.CORPUS)
    ap.add_argument("--lists", default=T.lexicons.DEFAULT_SOURCE)
    ap.add_argument("--without-everyday", action="store_true",
                    help="the word lists without the hand list data/sentiment/everyday.txt")
    ap.add_argument("--grid", action="store_true", help="score every setting of the grid")
    ap.add_argument("--scales", default="",
                    help="grid: only these praise:complaint points, e.g. 3:2.5,3:3")
    ap.add_argument("--top", type=int, default=30)
    args = ap.parse_args(argv)

    reviews, train, _ = T.load_reviews(args.build, args.corpus)
    rules = T.context.Rules.from_source()
    everyday = None if args.without_everyday else T.lexicons.EVERYDAY
    lexicon, _ = T.lexicons.lexicon_scores(args.lists, everyday)
    scales = [tuple(float(x) for x in p.split(":")) for p in args.scales.split(",") if p]
    variants = list(grid(scales)) if args.grid else [CHOSEN]
    if CHOSEN not in variants:
        variants.insert(0, CHOSEN)
    fold_list = folds(reviews, train, rules, lexicon, sorted(set(v["prior"] for v in variants)))
    results = []
    for settings in variants:
        m = measure(fold_list, rules, lexicon, settings)
        results.append((m["balanced"], settings, m))
        print(line(settings, m), flush=True)
    chosen = measure(fold_list, rules, lexicon, CHOSEN)
    print("\nchosen settings, per left-out category:")
    for cat, t in sorted(chosen["by"].items()):
        print("    without %-6s %5d  + %.4f  - %.4f  zero %.4f" % (
            cat, t[1] + t[3], t[0] / t[1], t[2] / t[3], t[4] / (t[1] + t[3])))
    if args.grid:
        print("\nbest %d by balanced accuracy:" % args.top)
        for _, settings, m in sorted(results, key=lambda x: -x[0])[:args.top]:
            print(line(settings, m))
    return 0


if __name__ == "__main__":
    sys.exit(main())
