"""Tags that a rare word has not shown yet.

A word seen a few times with one tag only often takes another in new text: a
verb seen once is a verbal noun in about one new occurrence of eight, a
verbal noun seen once a verb in one of two. The tagger can only give a word a
tag its table lists, so a rare word of one tag also gets these companion
tags, each with the count that its share in new text calls for.

The shares are measured on the training days themselves: the days are split
in two halves, and the words of one tag in one half show in the other half
how often each other tag follows, by how often the word was seen. A count
below one becomes 0, which the tagger still reads as a small chance.
"""

import collections

# Counts up to these bounds make the bands 1, 2-3 and 4-10; a word seen more
# often has shown its tags.
BANDS = (1, 3, 10)
# Companion tags of a smaller share in new text are left out.
MIN_SHARE = 0.03
# Name tags are the person tagger's business, not a companion.
EXCLUDED = ("nr", "nr1", "nr2", "nrf", "nrj")


def band(n):
    for k, bound in enumerate(BANDS):
        if n <= bound:
            return k
    return None


def shares(half_a, half_b):
    """{(tag, band): {other tag: share in new text}} from two halves of the
    training text, each {word: Counter(fine tag)}; both halves take turns as
    the new text."""
    seen = collections.defaultdict(collections.Counter)
    for old, new in ((half_a, half_b), (half_b, half_a)):
        for word, tags in old.items():
            if len(tags) != 1 or word not in new:
                continue
            tag, n = next(iter(tags.items()))
            b = band(n)
            if b is not None:
                seen[(tag, b)].update(new[word])
    out = {}
    for key, counts in seen.items():
        total = sum(counts.values())
        out[key] = {t: n / total for t, n in counts.items()}
    return out


def companions(word_tags, table):
    """{(word, tag): count} of the companion records for the words of one
    tag ({word: Counter(fine tag)}): share of the companion over the share of
    the word's own tag, times the word's count, rounded."""
    out = {}
    for word, tags in word_tags.items():
        if len(tags) != 1:
            continue
        tag, n = next(iter(tags.items()))
        b = band(n)
        if b is None or (tag, b) not in table:
            continue
        share = table[(tag, b)]
        own = share.get(tag, 0)
        if own <= 0:
            continue
        for other, s in share.items():
            if other != tag and s >= MIN_SHARE and other not in EXCLUDED:
                out[(word, other)] = int(round(n * s / own))
    return out
