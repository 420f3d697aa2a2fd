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
    """{text: times} of the texts of up to max_chars characters that the
    corpus writes as two or more adjacent words."""
    phrases = collections.Counter()
    for tokens in token_lists:
        words = [t[0] for t in tokens]
        for i in range(len(words)):
            text = words[i]
            for j in range(i + 1, len(words)):
                text += words[j]
                if len(text) > max_chars:
                    break
                phrases[text] += 1
    return phrases


def two_words(word, known):
    """A four-character word made of two two-character words of the corpus
    (综艺节目, 平板电脑): a compound, which the standard writes as its two
    words."""
    return len(word) == 4 and word[:2] in known and word[2:] in known


# In a word of the dictionary, 间 is a room (直播间, 标准间), not a locality.
DICTIONARY_LOCALITY = LOCALITY - set("间")
# The times the corpus must write a dictionary word apart before it is taken
# for a phrase: one month of 1998 news writes some of today's words apart
# once, in an older or looser use (下 单 of a stock order, 无 人 驾驶).
DICTIONARY_PHRASE_TIMES = 2


# Words that the lists without counts offer and the corpus lacks are often a
# verb with its complement or preposition (死于, 奉为, 查到, 背起, 插进, 显露出), 所
# before a verb (所知) or 反 before a noun (反政府): the standard writes each
# apart. The corpus's own words of these shapes (属于, 认为, 得到, 所有) are
# known already.
UNCOUNTED_LAST_APART = set("于为到起进出")
UNCOUNTED_FIRST_APART = set("所反")


def standard_writes_apart(word, known, listed=False, uncounted=False):
    """Whether the standard writes the word as two or more words; listed:
    the dictionary lists it; uncounted: only lists without counts offer
    it."""
    if word[-1] in LAST_APART or word[0] in FIRST_APART:
        return True
    if uncounted and ((word[-1] in UNCOUNTED_LAST_APART and word[:-1] in known) or
                      (word[0] in UNCOUNTED_FIRST_APART and word[1:] in known)):
        return True
    return len(word) >= 3 and word[-1] in (DICTIONARY_LOCALITY if listed else LOCALITY) and \
        word[:-1] in known


def default_tag(tag):
    """The fine tag of a list tag or a dictionary class ("d:v": verb senses
    only, "d:vn": mostly verbs) when no shared word teaches better."""
    return TAGS.get(tag) or ("v" if tag in ("d:v", "d:vn") else "n")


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
            return {default_tag(tag): 1.0}
        total = sum(base.values())
        near = self.by_last.get((tag, word[-1]), {})
        near_total = sum(near.values())
        # Person names are the name recogniser's: a listed word is none.
        p = {t: (near.get(t, 0) + self.BACKOFF * n / total) / (near_total + self.BACKOFF)
             for t, n in base.items() if t not in NAME_TAGS}
        kept = {t: v for t, v in p.items() if v >= self.MIN_SHARE}
        if not kept:
            kept = {max(p, key=p.get): 1.0} if p else {default_tag(tag): 1.0}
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


def _floor(shares):
    kept = {t: v for t, v in shares.items() if v >= TagGuesser.MIN_SHARE} or \
        {max(shares, key=shares.get): 1.0}
    s = sum(kept.values())
    return {t: v / s for t, v in kept.items()}


def blend(a, b):
    """The mean of two {tag: share} guesses, small shares dropped."""
    mixed = collections.Counter()
    for guess in (a, b):
        for t, v in guess.items():
            mixed[t] += v / 2
    return _floor(mixed)


def dictionary_tags(guesser, word, entry):
    """{fine tag: share} of a dictionary word: a word of verb and other
    senses both takes the guesses of each kind in the shares of its senses
    (外卖: one verb sense, two nouns)."""
    cls = entry.gloss_class()
    if cls not in ("d:vn", "d:nv"):
        return guesser.guess(word, cls)
    total = entry.verbs + entry.others
    mixed = collections.Counter()
    for part, n in (("d:v", entry.verbs), ("d:n", entry.others)):
        for tag, share in guesser.guess(word, part).items():
            mixed[tag] += share * n / total
    return _floor(mixed)


# Kinds of proper nouns the dictionary names and their tags: a company is an
# organisation, a brand, service or other name a proper noun, never a person.
PROPER_TAGS = {"company": "nt", "brand": "nz", "place": "ns", "proper": "nz", "person": "nrf",
               "foreign": "nrf"}


def load(path, corpus_words, phrases, corpus_total, min_count=1, name_like=None,
         corpus_tags=None, dictionary=None, lexicon=None, dict_count=1, lexicon_count=0,
         is_foreign=None, looks_chinese=None, business=None):
    """The listed words the corpus lacks, as {word: ({fine tag: share},
    count)}, and figures of the filters.

    path is the counted list ("word count tag" lines; its counts are scaled
    to the corpus). dictionary ({word: sources.Entry}) and lexicon ({word:
    tag or None}) are lists without counts: a dictionary word enters with at
    least dict_count, a lexicon word with lexicon_count (0: only when the
    word of the lexicon's tagged lists, such as its companies, organisations
    and places, counts like a dictionary word).
    name_like(word, tag, count)
    tells the words that look like a person's name; they are left out so
    that the role tagger still sees the name's characters. A proper noun of
    the dictionary passes the filters of the standard's characters (百度
    opens with a numeral), and naming a company or brand those of compounds
    and name-likeness too, and takes the tag of
    what it names; a common word takes the tags the counted list's tag
    predicts, else those the dictionary's glosses predict; a person's name enters only as a foreigner's, as nrf
    (the dictionary's English name does not spell the pinyin, or
    is_foreign(word) says it is transliterated: 普京) that the counted list
    counts at least min_count times, unless looks_chinese(word) says it
    opens with a surname. The words that name a company or brand are
    added to the set business when one is given. corpus_tags ({word: {fine tag:
    count}}) teaches the tag guessers; without it a word takes its list's
    tag."""
    dictionary = dictionary or {}
    lexicon = lexicon or {}
    figures = collections.OrderedDict((k, 0) for k in (
        "listed", "kept", "in corpus", "shape", "person name", "name tag", "other tag",
        "too rare", "written apart by the corpus", "written apart by the standard",
        "compound of two corpus words", "name-like"))
    sources = collections.Counter()
    entries = list(read_list(path)) if path and os.path.exists(path) else []
    list_total = sum(n for _, n, _ in entries) or 1
    scale = corpus_total / list_total
    counted = {}
    for word, count, tag in entries:
        counted.setdefault(word, (count, tag))
    corpus_tags = corpus_tags or {}

    def shared(classes):
        return ((w, c, corpus_tags[w]) for w, c in classes
                if w in corpus_tags and MIN_CHARS <= len(w) <= MAX_CHARS and is_chinese(w))

    guesser = TagGuesser(shared((w, t) for w, (_, t) in counted.items() if t in TAGS))
    dguesser = TagGuesser(shared((w, e.gloss_class()) for w, e in dictionary.items()))
    lguesser = TagGuesser(shared((w, "l:") for w in lexicon))
    words = list(counted) + [w for w in dictionary if w not in counted] + \
        [w for w in lexicon if w not in counted and w not in dictionary]
    out = {}
    for word in words:
        figures["listed"] += 1
        count, tag = counted.get(word, (0, None))
        entry = dictionary.get(word)
        kind = entry.kind() if entry is not None else None
        ltag = lexicon.get(word) if word in lexicon else None
        if word in corpus_words:
            figures["in corpus"] += 1
            continue
        if not MIN_CHARS <= len(word) <= MAX_CHARS or not is_chinese(word):
            figures["shape"] += 1
            continue
        if (kind == "person" and not (is_foreign and is_foreign(word))) or \
                (kind == "foreign" and (count < min_count or
                                        (looks_chinese is not None and looks_chinese(word)))):
            # A Chinese name is the name recogniser's, also that of someone
            # known by another English name (丘成桐); so is a foreign name
            # that the counted list does not count often, which may be a
            # piece of a longer one.
            figures["person name"] += 1
            continue
        if entry is None and ltag is None and tag is not None and tag not in TAGS:
            figures["name tag" if tag.startswith("nr") else "other tag"] += 1
            continue
        if count >= min_count and tag in TAGS:
            source, n = "counted list", count * scale
        elif entry is not None:
            source, n = "dictionary", max(dict_count, count * scale)
        elif word in lexicon and (lexicon_count or ltag is not None):
            # The lexicon's lists of companies, organisations and places
            # are short and kept by hand: they count like the dictionary.
            own = lexicon_count if ltag is None else dict_count
            source, n = "segmenter lexicon", max(own, count * scale)
        else:
            figures["too rare"] += 1
            continue
        proper = kind is not None or ltag in ("nt", "ns")
        # Companies and brands are words whatever their pieces (字节跳动) and
        # never look like a person's name; a place or other proper noun may
        # be a compound (朝鲜日报) or a piece of a name (高丽 of 高丽生).
        is_business = kind in ("company", "brand") or ltag == "nt"
        if phrases.get(word, 0) >= (1 if entry is None else DICTIONARY_PHRASE_TIMES):
            # Also a proper noun: 韩国人 and 日美 are written 韩国 人, 日 美.
            figures["written apart by the corpus"] += 1
        elif not proper and standard_writes_apart(word, corpus_words, entry is not None,
                                                  source != "counted list"):
            figures["written apart by the standard"] += 1
        elif not is_business and source != "counted list" and count < min_count and \
                two_words(word, corpus_words):
            # A word the counted list counts often is one word there, whatever
            # tag it gives (高清/nr); taking the rarer ones too (无人驾驶/nr, 3
            # times) cost bakeoff F1.
            figures["compound of two corpus words"] += 1
        elif not is_business and name_like is not None and name_like(word, tag, count):
            figures["name-like"] += 1
        else:
            if kind is not None:
                tags = {PROPER_TAGS[kind]: 1.0}
            elif ltag in ("nt", "ns"):
                tags = {ltag: 1.0}
            elif tag in TAGS and entry is not None and tag == "v" and \
                    entry.gloss_class() in ("d:n", "d:nv"):
                # The counted list says v for many nouns (外卖); the
                # dictionary's senses weigh in.
                tags = blend(guesser.guess(word, tag), dictionary_tags(dguesser, word, entry))
            elif tag == "n" and entry is not None and entry.gloss_class() == "d:v":
                # ... and n for some verbs, whose senses the dictionary gives
                # only as "to ..." (躺平, 下单): the dictionary's guess.
                tags = dictionary_tags(dguesser, word, entry)
            elif tag in TAGS:
                tags = guesser.guess(word, tag)
            elif entry is not None:
                tags = dictionary_tags(dguesser, word, entry)
            else:
                tags = lguesser.guess(word, "l:")
            out[word] = (tags, max(1, int(round(n))))
            if business is not None and is_business:
                business.add(word)
            figures["kept"] += 1
            sources[source] += 1
    for source, n in sources.items():
        figures["kept from the " + source] = n
    return out, figures


def loose_writings(token_lists, counted, dictionary, min_count=1):
    """{word: corpus tag} of the corpus words that the corpus writes apart
    only with a bound morpheme among the pieces (开/v 源/Ng of 开源节流, beside
    开源/v) and that the open lists take for a word: the counted list counts
    it at least min_count times and the dictionary lists it. Such a piece is
    no word of its own in the standard, so the apart writing is the older,
    looser use of a word today's text writes whole. Only words written apart
    more often than whole are taken: their pieces' bigram would keep
    splitting the word (a word mostly written whole wins anyway, and its
    apart writings may be another reading: 现/在京). Training joins them
    (join_writings)."""
    token_lists = list(token_lists)
    whole = collections.defaultdict(collections.Counter)
    for tokens in token_lists:
        for word, tag, _ in tokens:
            if MIN_CHARS <= len(word) <= MAX_CHARS:
                whole[word][tag] += 1
    wanted = {w for w in whole if w in dictionary and counted.get(w, 0) >= min_count
              and is_chinese(w)}
    apart, bound = collections.Counter(), collections.Counter()
    for text, pieces in _spans(token_lists, wanted):
        apart[text] += 1
        if any(tag[-1:] == "g" for _, tag, _ in pieces):
            bound[text] += 1
    return {w: whole[w].most_common(1)[0][0] for w in apart
            if bound[w] == apart[w] and apart[w] > sum(whole[w].values())}


def _spans(token_lists, wanted):
    """(text, tokens) of each run of two or more adjacent tokens whose text is
    in wanted."""
    for tokens in token_lists:
        for i in range(len(tokens)):
            text = tokens[i][0]
            for j in range(i + 1, len(tokens)):
                text += tokens[j][0]
                if len(text) > MAX_CHARS:
                    break
                if text in wanted:
                    yield text, tokens[i:j + 1]


def join_writings(tokens, words):
    """The tokens with each apart writing of a word of words ({word: corpus
    tag}) joined into one token of that tag; pieces of different bracketed
    compounds stay apart."""
    out = []
    i = 0
    while i < len(tokens):
        text, joined = tokens[i][0], None
        for j in range(i + 1, len(tokens)):
            text += tokens[j][0]
            if len(text) > MAX_CHARS:
                break
            if text in words and len({tuple(t[2] or ()) for t in tokens[i:j + 1]}) == 1:
                joined = j
                break
        if joined is None:
            out.append(tokens[i])
            i += 1
        else:
            out.append([text, words[text], tokens[i][2]])
            i = joined + 1
    return out
