"""The two labelled corpora as texts with entity spans.

A span is (start, end, type) in characters of the text, type 0 PER, 1 LOC,
2 ORG."""

import lzma
import os
import random

TYPES = ["PER", "LOC", "ORG"]
MSRA_TYPES = {"PER": 0, "LOC": 1, "ORG": 2}
PD_TYPES = {"nr": 0, "ns": 1, "nt": 2}
# The fixed share of the MSRA sentences kept out of training.
MSRA_DEV_SHARE = 0.1
MSRA_SEED = 18


def read_msra(path):
    """(text, spans) of every sentence of the character/BIO file."""
    chars, tags = [], []
    with lzma.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip():
                if chars:
                    yield bio_spans(chars, tags)
                chars, tags = [], []
                continue
            ch, _, tag = line.partition("\t")
            chars.append(ch[:1] or " ")
            tags.append(tag.strip() or "O")
    if chars:
        yield bio_spans(chars, tags)


def bio_spans(chars, tags):
    spans, start, kind = [], None, None
    for i, tag in enumerate(tags + ["O"]):
        head, _, name = tag.partition("-")
        if start is not None and (head != "I" or name != kind):
            spans.append((start, i, MSRA_TYPES[kind]))
            start = None
        if head == "B" or (head == "I" and start is None and name in MSRA_TYPES):
            start, kind = i, name
    return "".join(chars), spans


def msra_split(items):
    """(training, development) lists: a seeded tenth is development."""
    rng = random.Random(MSRA_SEED)
    train, dev = [], []
    for item in items:
        (dev if rng.random() < MSRA_DEV_SHARE else train).append(item)
    return train, dev


def read_pd(path):
    """(day, text, spans) of every paragraph: words and bracketed compounds
    tagged ns or nt are places and organisations (a compound wins over the
    words inside it); runs of words tagged nr are persons."""
    with lzma.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if len(fields) < 2:
                continue
            day = fields[0][:8]
            yield (day,) + pd_paragraph(fields[1:])


def pd_paragraph(fields):
    text, words = [], []  # words: (start, end, tag, bracket index or -1)
    pos = 0
    brackets = []  # (first word, last word, tag)
    open_at = None
    for field in fields:
        if field.startswith("[") and len(field) > 1:
            field = field[1:]
            open_at = len(words)
        close = None
        if "]" in field and field.rfind("]") > field.rfind("/"):
            close = field[field.rfind("]") + 1:]
            field = field[:field.rfind("]")]
        word, _, tag = field.rpartition("/")
        if not word:
            continue
        words.append((pos, pos + len(word), tag))
        text.append(word)
        pos += len(word)
        if close is not None and open_at is not None:
            brackets.append((open_at, len(words) - 1, close))
            open_at = None
    spans, covered = [], set()
    for first, last, tag in brackets:
        if tag in ("ns", "nt"):
            spans.append((words[first][0], words[last][1], PD_TYPES[tag]))
            covered.update(range(first, last + 1))
    i = 0
    while i < len(words):
        tag = words[i][2]
        if i in covered:
            i += 1
            continue
        if tag == "nr":
            j = i
            while j + 1 < len(words) and words[j + 1][2] == "nr" and j + 1 not in covered:
                j += 1
            spans.append((words[i][0], words[j][1], 0))
            i = j + 1
            continue
        if tag in ("ns", "nt"):
            spans.append((words[i][0], words[i][1], PD_TYPES[tag]))
        i += 1
    spans.sort()
    return "".join(text), spans


def corpus_path(shared, *parts):
    return os.path.join(shared, "corpora", *parts)
