#!/usr/bin/env python3
"""Learns the sentiment table's scores from labelled product reviews and merges
them with the word lists the table was built from.

    python3 tools/sentiment_trainer/train.py [--build build] [--write]
                                             [--method linear|log-odds|lexicon]
                                             [--compare]

Reads ../shared/corpora/sentiment/online_shopping_9_cats.csv.xz (nine product
categories, labels 1 positive and 0 negative) and the word lists of the same
folder; segments every review with the build's kavel-segment; keeps a fixed,
seeded tenth of every category and label out of training (reviews.SEED) and
reports the sign accuracy on it. --write replaces data/sentiment/sentiment.txt.xz;
--compare prints the development figures of every method and setting tried.
See README.md in this folder.
"""
import argparse
import lzma
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "datasources"))

import context  # noqa: E402
import learn  # noqa: E402
import reviews as R  # noqa: E402
import segment  # noqa: E402
import sentiment as lexicons  # noqa: E402

REPO = context.REPO
CORPUS = os.path.join(lexicons.DEFAULT_SOURCE, "online_shopping_9_cats.csv.xz")
TABLE = os.path.join(REPO, "data", "sentiment", "sentiment.txt.xz")

# Chosen on the development share and on categories left out of learning
# (loco.py, README.md): the integer points per unit of log-odds, the
# z-scores (praise, complaint) from which the reviews replace a listed score
# and the one from which they turn its sign, the cap of a score, the
# smoothing prior, the share of its listed score a listed praise word keeps,
# the L2 weight of the linear model (tried, not chosen), and the share of a
# noun's reviews in one category above which it counts as naming that
# category's products.
SCALE = 3.0
Z_MIN = (1.0, 2.0)
Z_TURN = 3.0
CAP = 9
PRIOR = 3.0
KEEP = 1.0
L2 = 1.0
LINEAR_SCALE = 1.0
TOPIC_SHARE = 0.5
TOPIC_TAGS = ("n", "vn")
SPREAD = 2
HANZI = re.compile("^[\u4e00-\u9fff\u3007]+$")


def usable(word):
    return bool(HANZI.match(word)) and lexicons.usable(word)


def dominant_tags(reviews):
    counts = {}
    for r in reviews:
        for w, t in r.words:
            counts.setdefault(w, {}).setdefault(t, 0)
            counts[w][t] += 1
    return {w: max(sorted(c), key=lambda t: c[t]) for w, c in counts.items()}


def topic_words(reviews, docs, tags, lexicon, share=TOPIC_SHARE, topic_tags=TOPIC_TAGS):
    """Nouns left out of learning. A noun names a product or a topic (手机,
    水果, 书, 屏幕, 快递, 宝贝) far more often than it evaluates one, and the
    reviews that name it are praised or blamed for other words; so a noun is
    learned only when the word lists call it evaluative (垃圾, 精品), and not
    even then when more than `share` of the reviews that use it are of one
    category (平板 names a category's product)."""
    where = {}
    for r in reviews:
        for w in set(w for w, _ in r.words):
            if w in docs and tags.get(w, "").startswith(topic_tags):
                where.setdefault(w, {}).setdefault(r.category, 0)
                where[w][r.category] += 1
    return set(w for w, by_cat in where.items()
               if w not in lexicon or max(by_cat.values()) > share * docs[w])


def vocabulary(train, rules, lexicon, min_docs=learn.VOCAB_MIN_DOCS, topic_share=TOPIC_SHARE,
               negations=True, topic_tags=TOPIC_TAGS):
    """The words whose scores are learned, and the topic words left out."""
    tags = dominant_tags(train)

    def admissible(w):
        if not usable(w) or w in rules.between:
            return False
        if w in rules.negation:
            return negations
        return lexicons.evaluative(w, tags)

    docs = learn.candidate_counts(train, rules, admissible)
    docs = {w: n for w, n in docs.items() if n >= min_docs}
    topics = topic_words(train, docs, tags, lexicon, topic_share, topic_tags)
    vocab = sorted(w for w in docs if w not in topics)
    return vocab, topics


def table_from_linear(vocab, weights, alpha, lexicon, scale):
    """Integer scores: the lexicon's score weighted as the model weighs the
    lexicon, plus the word's own correction, in units of one lexicon point."""
    unit = scale / alpha if alpha > 0 else scale
    table = {}
    for w, s in lexicon.items():
        table[w] = learn.to_integer(alpha * s, unit)
    for w, b in zip(vocab, weights):
        table[w] = learn.to_integer(alpha * lexicon.get(w, 0) + b, unit)
    return {w: s for w, s in table.items() if s}


def pair(value):
    """(praise, complaint) from one value for both or a pair."""
    return tuple(value) if isinstance(value, (tuple, list)) else (value, value)


def table_from_log_odds(odds, lexicon, scale=SCALE, z_min=Z_MIN, z_turn=Z_TURN, cap=CAP,
                        keep=KEEP):
    """The lists' scores, replaced by `scale` times a word's log-odds (held
    within `cap`) where the reviews speak for it with a z-score of at least
    `z_min`; `scale`, `z_min` and `cap` are one value or a (praise, complaint)
    pair. A listed word's sign is turned only from `z_turn` on (the reviews
    of one kind of goods praise a book for its sad story: 悲伤 stays a
    complaint), and a listed praise word keeps at least `keep` times its
    listed score (praise is said in the words of each kind of goods, so a
    general word of praise seldom stands out in the reviews)."""
    scale, z_min, cap = pair(scale), pair(z_min), pair(cap)
    table = dict(lexicon)
    for w, (delta, z) in odds.items():
        side = 0 if delta > 0 else 1
        if abs(z) < z_min[side]:
            continue
        listed = lexicon.get(w, 0)
        if listed and (delta > 0) != (listed > 0) and abs(z) < z_turn:
            continue
        score = learn.to_integer(delta, scale[side], cap[side])
        if listed > 0 and score > 0:
            score = max(score, learn.to_integer(listed, keep, cap[0]))
        table[w] = score
    return {w: s for w, s in table.items() if s}


def evaluate(rules, table, dev):
    """{category or "all": (reviews, right sign, positive right, positives,
    negative right, negatives, zero scores)}."""
    out = {}
    for r in dev:
        s = rules.score(table, [w for w, _ in r.words])
        right = s > 0 if r.label == 1 else s < 0
        for key in (r.category, "all"):
            t = out.setdefault(key, [0] * 7)
            t[0] += 1
            t[1] += right
            t[2 if r.label else 4] += right
            t[3 if r.label else 5] += 1
            t[6] += s == 0
    return out


def summary(figures):
    t = figures["all"]
    return "overall %.4f  positive %.4f  negative %.4f  zero %.4f" % (
        t[1] / t[0], t[2] / max(t[3], 1), t[4] / max(t[5], 1), t[6] / t[0])


def print_figures(name, figures):
    print("%s: %s" % (name, summary(figures)))
    for cat in sorted(k for k in figures if k != "all"):
        t = figures[cat]
        print("    %-6s %5d  %.4f  (+ %.4f, - %.4f, zero %.4f)" % (
            cat, t[0], t[1] / t[0], t[2] / max(t[3], 1), t[4] / max(t[5], 1), t[6] / t[0]))


def spread_words(train, rules, vocab, lexicon, spread):
    """The unlisted words of `vocab` that speak for one label (z at least 1)
    inside at least `spread` categories."""
    by_category = {}
    for r in train:
        by_category.setdefault(r.category, []).append(r)
    unlisted = set(w for w in vocab if w not in lexicon)
    signs = {}
    for cat in sorted(by_category):
        for w, (_, z) in learn.log_odds(by_category[cat], rules, unlisted).items():
            if abs(z) >= 1.0:
                signs.setdefault(w, []).append(z > 0)
    return set(w for w, s in signs.items() if max(s.count(True), s.count(False)) >= spread)


def learned_vocabulary(train, rules, lexicon, topic_share=TOPIC_SHARE, negations=True,
                       topic_tags=TOPIC_TAGS, spread=SPREAD):
    """The words whose scores are learned and the topic words left out; an
    unlisted word must speak for one label in `spread` categories."""
    vocab, topics = vocabulary(train, rules, lexicon, topic_share=topic_share, negations=negations,
                               topic_tags=topic_tags)
    if spread > 1:
        held = spread_words(train, rules, vocab, lexicon, spread)
        vocab = [w for w in vocab if w in lexicon or w in held]
    return vocab, topics


def learn_table(train, rules, lexicon, method, l2=L2, scale=SCALE, topic_share=TOPIC_SHARE,
                z_min=Z_MIN, z_turn=Z_TURN, negations=True, topic_tags=TOPIC_TAGS, spread=SPREAD,
                cap=CAP, keep=KEEP, prior=PRIOR):
    vocab, topics = learned_vocabulary(train, rules, lexicon, topic_share, negations, topic_tags,
                                       spread)
    if method == "lexicon":
        return dict(lexicon), vocab, topics
    if method == "log-odds":
        odds = learn.log_odds(train, rules, set(vocab), prior)
        return table_from_log_odds(odds, lexicon, scale, z_min, z_turn, cap, keep), vocab, topics
    weights, alpha = learn.linear(train, rules, vocab, lexicon, l2=l2)
    return table_from_linear(vocab, weights, alpha, lexicon, scale), vocab, topics


def compare(train, dev, rules, lexicon):
    print_figures("lexicon table", evaluate(rules, lexicon, dev))

    def show(name, table):
        print("%s: %s  (%d words)" % (name, summary(evaluate(rules, table, dev)), len(table)),
              flush=True)

    for scale in (1.0, 2.0, 3.0, 4.0):
        for z in (1.0, 2.0):
            show("log-odds scale %.0f z>=%.0f" % (scale, z),
                 learn_table(train, rules, lexicon, "log-odds", scale=scale, z_min=z)[0])
    for z_turn in (1.0, 2.0, 1000.0):
        show("log-odds sign turned from z %.0f" % z_turn,
             learn_table(train, rules, lexicon, "log-odds", z_turn=z_turn)[0])
    for share in (0.3, 0.7, 1.0):
        show("log-odds topic share %.1f" % share,
             learn_table(train, rules, lexicon, "log-odds", topic_share=share)[0])
    for l2 in (0.3, 1.0, 3.0):
        for scale in (1.0, 2.0):
            show("linear l2 %.1f scale %.0f" % (l2, scale),
                 learn_table(train, rules, lexicon, "linear", l2=l2, scale=scale)[0])
    show("linear without the lists", learn_table(train, rules, {}, "linear", scale=1.0)[0])


def load_reviews(build, corpus=CORPUS):
    """All reviews segmented by the build's kavel-segment (cached), the
    training share and the development share."""
    started = time.time()
    reviews = R.read_reviews(corpus)
    train, dev = R.split(reviews)
    build = os.path.abspath(build)
    words = segment.segment_cached(build, [r.text for r in reviews],
                                   os.path.join(build, "sentiment-trainer"), jobs=2)
    for r, w in zip(reviews, words):
        r.words = w
    print("reviews %d (training %d, development %d), segmented in %.0f s"
          % (len(reviews), len(train), len(dev), time.time() - started))
    return reviews, train, dev


def write_table(path, table):
    with lzma.open(path, "wt", encoding="utf-8", preset=9) as out:
        out.writelines("%s %d\n" % (w, table[w]) for w in sorted(table))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(REPO, "build"))
    ap.add_argument("--corpus", default=CORPUS)
    ap.add_argument("--lists", default=lexicons.DEFAULT_SOURCE)
    ap.add_argument("--method", choices=["linear", "log-odds", "lexicon"], default="log-odds")
    ap.add_argument("--compare", action="store_true")
    ap.add_argument("--without-everyday", action="store_true",
                    help="the word lists without the hand list data/sentiment/everyday.txt")
    ap.add_argument("--write", action="store_true")
    ap.add_argument("--out", default=TABLE)
    ap.add_argument("--strongest", type=int, default=40)
    args = ap.parse_args(argv)

    reviews, train, dev = load_reviews(args.build, args.corpus)
    rules = context.Rules.from_source()
    everyday = None if args.without_everyday else lexicons.EVERYDAY
    lexicon, _ = lexicons.lexicon_scores(args.lists, everyday)

    if args.compare:
        compare(train, dev, rules, lexicon)
    settings = {"scale": LINEAR_SCALE} if args.method == "linear" else {}
    table, vocab, topics = learn_table(train, rules, lexicon, args.method, **settings)
    print_figures("development share, %s" % args.method, evaluate(rules, table, dev))
    learned = [w for w in vocab if table.get(w, 0) != lexicon.get(w, 0)]
    print("table %d words (%d positive); %d learned words, %d of them changed or new; "
          "%d topic words left out" % (len(table), sum(1 for s in table.values() if s > 0),
                                       len(vocab), len(learned), len(topics)))
    strongest = sorted(learned, key=lambda w: (-abs(table.get(w, 0)), w))[:args.strongest]
    print("strongest learned: " + " ".join("%s/%d" % (w, table.get(w, 0)) for w in strongest))
    docs = learn.candidate_counts(train, rules, lambda w: w in topics)
    print("topic words (most frequent): " + " ".join(sorted(topics, key=lambda w: -docs[w])[:40]))
    if args.write:
        write_table(args.out, table)
        print("wrote %s" % args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
