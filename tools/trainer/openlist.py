"""Open word lists with frequencies: the words a list offers that the corpus
lacks, filtered so that the corpus's segmentation standard still holds.

A list line is "word count tag" (the dictionary that Debian's python3-jieba
ships, MIT). A word is kept when it is two to four Chinese characters, its tag
names no person, number or particle, and the corpus never writes it as two or
more words; words that join a particle, a plural suffix or an adverb of degree
to a word are left out, because the standard writes those apart. Counts are
scaled from the list's total to the corpus's.
"""

import collections
import os

DEFAULT_LIST = "/usr/lib/python3/dist-packages/jieba/dict.txt"
MIN_CHARS, MAX_CHARS = 2, 4

# List tags and the fine tag each becomes; tags not listed (person names,
# numerals, measure words, particles, letters) leave the word out.
TAGS = {"n": "n", "nz": "nz", "ns": "ns", "nt": "nt", "v": "v", "vn": "vn", "vd": "vd",
        "a": "a", "an": "an", "ad": "ad", "d": "d", "i": "i", "l": "l", "j": "j", "t": "t",
        "s": "s", "f": "f", "z": "z", "b": "b", "c": "c", "p": "p", "y": "y", "e": "e",
        "o": "o", "ng": "ng", "vg": "vg", "ag": "ag", "dg": "dg", "tg": "tg", "k": "k", "h": "h"}

NAME_TAGS = ("nr", "nr1", "nr2", "nrf", "nrj")

# Written apart by the standard: particles and the plural suffix after a word,
# adverbs of degree and negation before one, numerals and determiners before a
# measure word.
LAST_APART = set("们了着过的地得吗呢吧啊")
FIRST_APART = set("不没很太都也就才又零〇一二三四五六七八九十百千万亿两几第这那每各某该本此")
# A place or position after a word (桌上, 会上) is a word of its own.
LOCALITY = set("上下里中内外前后间")


def is_chinese(word):
    return all("\u4e00" <= ch <= "\u9fff" for ch in word)


def corpus_phrases(token_lists, max_chars=MAX_CHARS):
    """Texts of up to max_chars characters that the corpus writes as two or
    more adjacent words."""
    phrases = set()
    for tokens in token_lists:
        words = [t[0] for t in tokens]
        for i in range(len(words)):
            text = words[i]
            for j in range(i + 1, len(words)):
                text += words[j]
                if len(text) > max_chars:
                    break
                phrases.add(text)
    return phrases


def standard_writes_apart(word, known):
    if word[-1] in LAST_APART or word[0] in FIRST_APART:
        return True
    return len(word) >= 3 and word[-1] in LOCALITY and word[:-1] in known


class TagGuesser:
    """The corpus's tags of a listed word, guessed from its list tag and its
    last character. The list and the corpus tag by different standards (the
    list says v for many words the corpus writes as vn or n, n for words it
    writes as v); the words both know show how the list's tags translate.
    Each shared word counts once, its corpus tags in their shares; the
    estimate for a list tag and last character backs off to the list tag
    alone with the weight BACKOFF."""

    BACKOFF = 4.0
    MIN_SHARE = 0.2

    def __init__(self, shared):
        """shared: (word, list tag, {fine tag: corpus count}) of the words
        both the list and the corpus have."""
        self.by_tag = collections.defaultdict(collections.Counter)
        self.by_last = collections.defaultdict(collections.Counter)
        for word, tag, counts in shared:
            total = sum(counts.values())
            for fine, n in counts.items():
                self.by_tag[tag][fine] += n / total
                self.by_last[(tag, word[-1])][fine] += n / total

    def guess(self, word, tag):
        """{fine tag: share} of the word's likely tags (shares of at least
        MIN_SHARE, summing to 1); the list tag's own mapping when the corpus
        shares no word with that tag."""
        base = self.by_tag.get(tag)
        if not base:
            return {TAGS[tag]: 1.0}
        total = sum(base.values())
        near = self.by_last.get((tag, word[-1]), {})
        near_total = sum(near.values())
        # Person names are the name recogniser's: a listed word is none.
        p = {t: (near.get(t, 0) + self.BACKOFF * n / total) / (near_total + self.BACKOFF)
             for t, n in base.items() if t not in NAME_TAGS}
        kept = {t: v for t, v in p.items() if v >= self.MIN_SHARE}
        if not kept:
            kept = {max(p, key=p.get): 1.0} if p else {TAGS[tag]: 1.0}
        s = sum(kept.values())
        return {t: v / s for t, v in kept.items()}


def single_characters(path, corpus_tags, corpus_total):
    """{(character, fine tag): count} for the Chinese characters that the
    list tags and the corpus never writes as a word of their own; without
    tags, the tagger would call each a noun. The tags are guessed like those
    of listed words, from the characters both know."""
    if not path or not os.path.exists(path):
        return {}
    entries = [(w, n, t) for w, n, t in read_list(path) if len(w) == 1 and is_chinese(w)]
    list_total = sum(n for _, n, _ in read_list(path)) or 1
    guesser = TagGuesser((w, t, corpus_tags[w]) for w, _, t in entries if w in corpus_tags)
    out = {}
    for word, count, tag in entries:
        if word in corpus_tags or tag not in TAGS:
            continue
        scaled = count * corpus_total / list_total
        for fine, share in guesser.guess(word, tag).items():
            out[(word, fine)] = max(1, int(round(scaled * share)))
    return out


def read_list(path):
    """(word, count, tag) of each well-formed line."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and parts[1].isdigit():
                yield parts[0], int(parts[1]), parts[2]


def load(path, corpus_words, phrases, corpus_total, min_count=1, name_like=None,
         corpus_tags=None):
    """The list's words the corpus lacks, as {word: ({fine tag: share},
    scaled count)}, and figures of the filter. name_like(word, tag, count)
    tells the words that look like a person's name; they are left out so that the role
    tagger still sees the name's characters. corpus_tags ({word: {fine tag:
    count}}) teaches the tag guesser; without it a word takes the list's
    tag."""
    figures = {"listed": 0, "kept": 0, "in corpus": 0, "shape or tag": 0,
               "written apart by the corpus": 0, "written apart by the standard": 0,
               "name-like": 0}
    if not path or not os.path.exists(path):
        return {}, figures
    entries = list(read_list(path))
    list_total = sum(n for _, n, _ in entries) or 1
    scale = corpus_total / list_total
    guesser = TagGuesser((w, t, corpus_tags[w]) for w, _, t in entries
                         if corpus_tags and w in corpus_tags and t in TAGS
                         and MIN_CHARS <= len(w) <= MAX_CHARS and is_chinese(w))
    out = {}
    for word, count, tag in entries:
        figures["listed"] += 1
        if word in corpus_words:
            figures["in corpus"] += 1
        elif (not MIN_CHARS <= len(word) <= MAX_CHARS or not is_chinese(word) or tag not in TAGS
              or count < min_count):
            figures["shape or tag"] += 1
        elif word in phrases:
            figures["written apart by the corpus"] += 1
        elif standard_writes_apart(word, corpus_words):
            figures["written apart by the standard"] += 1
        elif name_like is not None and name_like(word, tag, count):
            figures["name-like"] += 1
        else:
            out[word] = (guesser.guess(word, tag), max(1, int(round(count * scale))))
            figures["kept"] += 1
    return out, figures
