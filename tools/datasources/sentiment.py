#!/usr/bin/env python3
"""The word lists' part of the sentiment table: a score per word, positive
for a positive word and negative for a negative one.

    sentiment.py [SENTIMENT_DIR]   (default ../shared/corpora/sentiment)
    sentiment.py SENTIMENT_DIR OUT  writes the lists' table alone to OUT

The table the build compiles, data/sentiment/sentiment.txt.xz, is written by
tools/sentiment_trainer/train.py, which merges these scores with scores
learned from labelled reviews (`lexicon_scores` below). Without OUT this
prints the lists' counts only.

- The emotion ontology gives strength 1..9 and polarity; its first sense of
  a word decides. Neutral words and words of both polarities are left out.
- Words only in the positive or negative lists score +3 or -3; a word found
  in lists of both polarities is left out.
- Only words made of Chinese characters that GBK can encode are kept (no
  blanks, punctuation, letters or digits).
- Words that evaluate nothing by themselves are left out, judged by their
  most frequent tag in the project's trained tables (data/tables/
  coredict.pos.xz): function words, pronouns, numerals, measure words,
  locatives, time words, names, 是 and 有, and single characters other than
  adjectives (下, 说, 会, 次 ...). Words the tables do not know stay.
- Last, the project's own list data/sentiment/everyday.txt (everyday
  evaluative words of reviews and news) replaces the scores of the words it
  lists; a score of 0 there removes a word.
"""
import lzma
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "data", "sentiment")
LIST_SCORE = 3
POSITIVE = ["hownet_positive_emotion.txt", "hownet_positive_evaluation.txt",
            "ntusd_positive.txt", "tsinghua_positive.txt"]
NEGATIVE = ["hownet_negative_emotion.txt", "hownet_negative_evaluation.txt",
            "ntusd_negative.txt", "tsinghua_negative.txt"]
EVERYDAY = os.path.join(OUT, "everyday.txt")
TAGS = os.path.join(ROOT, "data", "tables", "coredict.pos.xz")
# Fine tags (and tag prefixes) of words that evaluate nothing by themselves.
NON_EVALUATIVE = ("p", "c", "u", "y", "e", "o", "r", "f", "q", "m", "t", "s", "nr", "ns", "nt",
                  "nz", "w", "k", "h", "vshi", "vyou", "vf", "vx")
ADJECTIVE = ("a",)
DEFAULT_SOURCE = os.path.join(os.path.dirname(ROOT), "shared", "corpora", "sentiment")
HANZI = re.compile("^[\u4e00-\u9fff\u3007]+$")


def usable(word):
    if not HANZI.match(word):
        return False
    try:
        word.encode("gbk")
        return True
    except UnicodeEncodeError:
        return False


def read_list(path):
    """One word a line; a byte-order mark, CRLF and a header are tolerated
    (a header line holds a tab or an ASCII count and fails `usable`)."""
    words = set()
    with open(path, encoding="utf-8-sig") as src:
        for line in src:
            word = line.strip()
            if usable(word):
                words.add(word)
    return words


def read_ontology(path):
    scores = {}
    with open(path, encoding="utf-8-sig") as src:
        next(src)  # header
        for line in src:
            fields = line.rstrip("\r\n").split("\t")
            if len(fields) < 7:
                continue
            word = fields[0].strip()
            if word in scores or not usable(word):
                continue
            try:
                strength, polarity = int(fields[5]), int(fields[6])
            except ValueError:
                continue
            if polarity == 1:
                scores[word] = strength
            elif polarity == 2:
                scores[word] = -strength
            else:
                scores[word] = 0  # first sense neutral or both: left out below
    return {w: s for w, s in scores.items() if s != 0}


def dominant_tags(path):
    """The most frequent tag of every word of the trained tables."""
    best = {}
    with lzma.open(path, "rt", encoding="utf-8") as src:
        for line in src:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 3 and int(fields[2]) > best.get(fields[0], ("", 0))[1]:
                best[fields[0]] = (fields[1], int(fields[2]))
    return {w: tag for w, (tag, _) in best.items()}


def evaluative(word, tags):
    tag = tags.get(word)
    if tag is None:
        return True
    if tag.startswith(NON_EVALUATIVE):
        return False
    return len(word) > 1 or tag.startswith(ADJECTIVE)


def read_everyday(path):
    """The project's hand-written "word score" lines; "#" starts a comment."""
    scores = {}
    with open(path, encoding="utf-8") as src:
        for number, line in enumerate(src, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) != 2 or not usable(fields[0]) or not -9 <= int(fields[1]) <= 9:
                raise SystemExit("%s:%d: not a \"word score\" line" % (path, number))
            scores[fields[0]] = int(fields[1])
    return scores


def lexicon_scores(src, everyday_path=EVERYDAY):
    """The word lists' scores with the hand list applied (none when
    `everyday_path` is None): {word: score}, and the counts (from the
    ontology, left out as not evaluative, hand-listed)."""
    scores = read_ontology(os.path.join(src, "dutir_emotion_ontology.tsv"))
    from_ontology = len(scores)
    positive = set().union(*(read_list(os.path.join(src, f)) for f in POSITIVE))
    negative = set().union(*(read_list(os.path.join(src, f)) for f in NEGATIVE))
    for word in positive ^ negative:
        if word not in scores:
            scores[word] = LIST_SCORE if word in positive else -LIST_SCORE
    tags = dominant_tags(TAGS)
    dropped = [w for w in scores if not evaluative(w, tags)]
    for word in dropped:
        del scores[word]
    everyday = read_everyday(everyday_path) if everyday_path else {}
    for word, score in everyday.items():
        if score:
            scores[word] = score
        else:
            scores.pop(word, None)
    return scores, (from_ontology, len(dropped), len(everyday))


def main(argv):
    src = argv[1] if len(argv) > 1 else DEFAULT_SOURCE
    scores, (from_ontology, dropped, everyday) = lexicon_scores(src)

    if len(argv) > 2:
        with lzma.open(argv[2], "wt", encoding="utf-8", preset=9) as out:
            out.writelines("%s %d\n" % (w, scores[w]) for w in sorted(scores))
    plus = sum(1 for s in scores.values() if s > 0)
    print("sentiment words %d (%d positive, %d negative; %d from the ontology, %d left out as"
          " not evaluative, %d listed by hand)"
          % (len(scores), plus, len(scores) - plus, from_ontology, dropped, everyday))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
