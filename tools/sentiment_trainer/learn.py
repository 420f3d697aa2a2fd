"""Word scores from labelled, segmented reviews.

Both methods see every occurrence of a word the way the scan scores it: an
occurrence right after a negation (不满意, 不太好) counts with the opposite
sign, one after a degree adverb twice and one after a diminisher half
(`context.Rules.multiplier`). Both hold the product category apart, so that
a word that only names a product or a topic (手机, 水果, 书) gains nothing
from one category being praised more often than another:

- `log_odds`: smoothed log-odds of a word's weighted occurrences in positive
  against negative reviews, with the two labels of every category given the
  same total weight;
- `linear`: an L2-regularised logistic model over the words' weighted counts
  with one intercept per category (dropped afterwards: the document score has
  no intercept) and the document's sum under the existing lexicon as one more
  feature, so that a word the reviews say little about keeps its lexicon score
  and the data only corrects it.
"""
import math

VOCAB_MIN_DOCS = 5


def candidate_counts(reviews, rules, admissible):
    """Training documents in which each admissible word occurs."""
    docs = {}
    for r in reviews:
        for w in set(w for w, _ in r.words):
            if admissible(w):
                docs[w] = docs.get(w, 0) + 1
    return docs


def weighted_occurrences(words, rules, vocab):
    """{word: sum of the context factors of its occurrences} over one review.
    A negation word that negates a vocabulary word is an operator there and
    is not counted itself."""
    out = {}
    for k, w in enumerate(words):
        if w not in vocab:
            continue
        if w in rules.negation and _negates_vocab_word(words, k, rules, vocab):
            continue
        out[w] = out.get(w, 0.0) + rules.multiplier(words, k)
    return out


def _negates_vocab_word(words, k, rules, vocab):
    if k + 1 < len(words) and words[k + 1] in vocab:
        return True
    return (k + 2 < len(words) and words[k + 1] in rules.between and words[k + 2] in vocab)


def category_weights(reviews):
    """A weight per (category, label) giving both labels of a category the same
    total weight, and every category a weight proportional to its size."""
    counts = {}
    for r in reviews:
        counts[(r.category, r.label)] = counts.get((r.category, r.label), 0) + 1
    weights = {}
    for (cat, label), n in counts.items():
        size = counts.get((cat, 0), 0) + counts.get((cat, 1), 0)
        weights[(cat, label)] = size / (2.0 * n)
    return weights


def log_odds(reviews, rules, vocab, prior=1.0):
    """{word: (log-odds, z)}: positive words have a positive log-odds; z is the
    log-odds over its standard error (prior pseudo-count `prior` per label)."""
    weights = category_weights(reviews)
    pos, neg = {}, {}
    total = [0.0, 0.0]
    for r in reviews:
        c = weights[(r.category, r.label)]
        for w, f in weighted_occurrences([w for w, _ in r.words], rules, vocab).items():
            # A negated occurrence speaks for the other label.
            label = r.label if f > 0 else 1 - r.label
            side = pos if label == 1 else neg
            side[w] = side.get(w, 0.0) + c * abs(f)
            total[label] += c * abs(f)
    total = [t + prior * len(vocab) for t in total]
    out = {}
    for w in vocab:
        p, n = pos.get(w, 0.0) + prior, neg.get(w, 0.0) + prior
        delta = math.log(p / total[1]) - math.log(n / total[0])
        out[w] = (delta, delta / math.sqrt(1.0 / p + 1.0 / n))
    return out


def design(reviews, rules, vocab, lexicon):
    """Sparse rows of weighted counts over `vocab` (index order), plus each
    review's sum under `lexicon` with the scan's rule."""
    import numpy as np
    from scipy import sparse

    index = {w: i for i, w in enumerate(vocab)}
    rows, cols, vals, lex = [], [], [], []
    for n, r in enumerate(reviews):
        words = [w for w, _ in r.words]
        for w, f in weighted_occurrences(words, rules, index).items():
            if f:
                rows.append(n)
                cols.append(index[w])
                vals.append(f)
        lex.append(rules.score(lexicon, words) if lexicon else 0)
    x = sparse.csr_matrix((vals, (rows, cols)), shape=(len(reviews), len(vocab)))
    return x, np.asarray(lex, dtype=float)


def linear(reviews, rules, vocab, lexicon, l2=1.0):
    """(word weights in vocab order, lexicon weight) of the L2-regularised
    logistic model; the category intercepts are fitted and dropped."""
    import numpy as np
    from scipy import optimize, sparse

    x, lex = design(reviews, rules, vocab, lexicon)
    cats = sorted(set(r.category for r in reviews))
    onehot = sparse.csr_matrix(
        (np.ones(len(reviews)), (np.arange(len(reviews)), [cats.index(r.category) for r in reviews])),
        shape=(len(reviews), len(cats)))
    full = sparse.hstack([x, lex[:, None], onehot]).tocsr()
    y = np.array([1.0 if r.label else -1.0 for r in reviews])
    weights = category_weights(reviews)
    c = np.array([weights[(r.category, r.label)] for r in reviews])
    nw = len(vocab)
    penalised = np.zeros(full.shape[1])
    penalised[:nw] = 1.0

    def loss(theta):
        m = y * (full @ theta)
        value = np.sum(c * np.logaddexp(0.0, -m)) + 0.5 * l2 * np.sum(penalised * theta * theta)
        g = -(c * y * _sigmoid(-m))
        return value, full.T @ g + l2 * penalised * theta

    theta0 = np.zeros(full.shape[1])
    res = optimize.minimize(loss, theta0, jac=True, method="L-BFGS-B",
                            options={"maxiter": 2000, "gtol": 1e-6})
    return res.x[:nw], float(res.x[nw])


def _sigmoid(z):
    import numpy as np
    return 0.5 * (1.0 + np.tanh(0.5 * z))


def to_integer(value, scale, limit=9):
    """A weight as an integer table score: scaled, rounded half away from zero,
    held within -limit..limit."""
    s = value * scale
    n = int(math.floor(abs(s) + 0.5))
    return int(math.copysign(min(n, limit), s)) if n else 0
