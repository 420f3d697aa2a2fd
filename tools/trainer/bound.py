"""Tags of their own: tagger states that belong to a word or a class of words.

The tag set lists, after the fixed tags, tags named "BASE.KEY". The tagger
keeps each as a state of its own, so the transitions into and out of those
words are theirs rather than their family's ("p.wei": 为 as a preposition,
which the corpus writes as a verb nearly as often). The list file
("bound.words") gives the key of each frequent ambiguous word ("word key"
lines), and declares class keys ("* key" lines): a class takes every word
seen at least MIN_COUNT times of which two or more of the class's tags each
make at least MIN_SHARE of its occurrences ("v.vvn" and "vn.vvn": the verbs
that are often verbal nouns). A word in more than one class goes to the one
whose tags cover most of its occurrences. Tags of a word that the set does
not bind stay the family's.
"""

import os

CLASS_MARK = "*"
MIN_COUNT = 5
MIN_SHARE = 0.1


def load(path):
    """({word: key}, [class key]) of the list file; '#' starts a comment."""
    words, classes = {}, []
    if not path or not os.path.exists(path):
        return words, classes
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 2 or parts[0].startswith("#"):
                continue
            if parts[0] == CLASS_MARK:
                classes.append(parts[1])
            else:
                words[parts[0]] = parts[1]
    return words, classes


def class_tags(key, tag_names):
    """The fixed tags that the class key binds ("v" of "v.vvn")."""
    suffix = "." + key
    return {t[:-len(suffix)] for t in tag_names if t.endswith(suffix)}


def assign(words, classes, tag_names, corpus_tags):
    """{word: key}: the listed words, and the words of the classes, judged by
    their tag counts in the training text ({word: {fine tag: count}})."""
    out = dict(words)
    tags_of = {key: class_tags(key, tag_names) for key in classes}
    for word, counts in corpus_tags.items():
        total = sum(counts.values())
        if word in out or total < MIN_COUNT:
            continue
        best, best_cover = None, 0.0
        for key, tags in tags_of.items():
            shares = [counts.get(t, 0) / total for t in tags]
            if sum(1 for s in shares if s >= MIN_SHARE) < 2:
                continue
            if sum(shares) > best_cover:
                best, best_cover = key, sum(shares)
        if best is not None:
            out[word] = best
    return out
