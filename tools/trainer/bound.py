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
whose tags cover most of its occurrences.

Four more classes sort words by their neighbours. Where a verb that is often
a verbal noun comes next, some words make it a noun far more often than the
words of their tag do (经济 发展, 得到 支持), others far less (公司 发展,
要 发展); the list names the first class "+ key" and the second "- key".
Where such a verb comes before, the classes are "+< key" (发展 水平) and
"-< key" (发展 到). A word joins one when it stands next to such verbs at
least MIN_BEFORE times and its share of verbal nouns there differs from its
tag's by at least MIN_SKEW; a word the verb follows goes first.

Tags of a word that the set does not bind stay the family's.
"""

import collections
import os

CLASS_MARK = "*"
MIN_COUNT = 5
MIN_SHARE = 0.1
MORE_MARK, LESS_MARK, AFTER_MARK = "+", "-", "<"
MIN_BEFORE = 10
MIN_SKEW = 0.15


def load(path):
    """({word: key}, [class key], {mark: key} of the classes by neighbour) of
    the list file; '#' starts a comment."""
    words, classes, by_neighbour = {}, [], {}
    if not path or not os.path.exists(path):
        return words, classes, by_neighbour
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 2 or parts[0].startswith("#"):
                continue
            if parts[0] == CLASS_MARK:
                classes.append(parts[1])
            elif parts[0][0] in (MORE_MARK, LESS_MARK) and parts[0][1:] in ("", AFTER_MARK):
                by_neighbour[parts[0]] = parts[1]
            else:
                words[parts[0]] = parts[1]
    return words, classes, by_neighbour


def class_tags(key, tag_names):
    """The fixed tags that the class key binds ("v" of "v.vvn")."""
    suffix = "." + key
    return {t[:-len(suffix)] for t in tag_names if t.endswith(suffix)}


def assign(words, classes, by_neighbour, tag_names, corpus_tags, sentences=()):
    """{word: key}: the listed words, and the words of the classes, judged by
    their tag counts in the training text ({word: {fine tag: count}}) and by
    what follows them there (sentences of (word, fine tag))."""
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
    if "vvn" in classes:
        sentences = list(sentences)
        for follows in (False, True):
            marks = {m[0]: key for m, key in by_neighbour.items() if (m[1:] == AFTER_MARK) == follows}
            out.update(split_by_neighbour(marks, out, corpus_tags, sentences, follows))
    return out


def split_by_neighbour(marks, keyed, corpus_tags, sentences, follows):
    """{word: class key} of the words not yet keyed, by how often a verb of
    the class vvn next to them is a verbal noun: the verb after the word, or
    before it when follows. marks: {"+" or "-": key}."""
    near = collections.defaultdict(collections.Counter)
    for sent in sentences:
        for (a, ta), (b, tb) in zip(sent, sent[1:]):
            word, (verb, tag) = (b, (a, ta)) if follows else (a, (b, tb))
            if keyed.get(verb) == "vvn" and tag in ("v", "vn"):
                near[word][tag] += 1
    by_tag = collections.defaultdict(collections.Counter)
    main_tag = {}
    for word, counts in near.items():
        tags = corpus_tags.get(word)
        if tags:
            main_tag[word] = max(tags, key=tags.get)
            by_tag[main_tag[word]].update(counts)
    out = {}
    for word, counts in near.items():
        n = sum(counts.values())
        if word in keyed or word not in main_tag or n < MIN_BEFORE:
            continue
        base = by_tag[main_tag[word]]
        skew = counts["vn"] / n - base["vn"] / sum(base.values())
        if skew >= MIN_SKEW and MORE_MARK in marks:
            out[word] = marks[MORE_MARK]
        elif skew <= -MIN_SKEW and LESS_MARK in marks:
            out[word] = marks[LESS_MARK]
    return out
