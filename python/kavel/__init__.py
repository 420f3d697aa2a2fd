"""Chinese word segmentation, tagging and document analysis with the Kavel engine.

    import kavel
    kavel.cut("市民王小明说，今天天气很好。")   # ['市民', '王小明', '说', ...]
    kavel.tag("今天天气很好")                  # [('今天', 't'), ('天气', 'n'), ...]

The engine starts on the first call, from the installed prefix, or from the
folders named by KAVEL_LIB_DIR (the folder that holds libKavel.so.0) and
KAVEL_DATA (the folder that holds Data); kavel.init(data_dir) starts it from
another data set. Texts in and out are str, offsets count characters. Engine
calls release the interpreter lock, so threads run them side by side.
"""

import ctypes
import json
import os
import struct
from collections import namedtuple

from kavel._library import KavelError, engine, last_error, take_bytes

__all__ = ["KavelError", "Term", "init", "cut", "tag", "cut_texts", "tag_texts", "entities",
           "keywords", "summary", "analyse", "new_words", "add_word", "del_word", "load_userdict"]

# A ranked word of keywords and new words: the word, its tag, its weight and
# its number of occurrences.
Term = namedtuple("Term", "word tag weight count")

_WORD = struct.Struct("=iii40s")
_WORD_INTS = _WORD.size // 4
_TAG_OFFSET, _TAG_SIZE = 12, 40
_ENTITY = struct.Struct("=ii8s")
# The engine reads texts of at most this many UTF-8 bytes.
_MAX_TEXT_BYTES = 1 << 29
# cut_texts and tag_texts hand the engine about this many bytes a call.
_BATCH_BYTES = 1 << 18


def init(data_dir=None):
    """Starts the engine now, from data_dir (the folder that holds Data) when given."""
    engine(data_dir)


def _encode(text):
    if not isinstance(text, str):
        raise TypeError(f"expected str, got {type(text).__name__}")
    data = text.encode("utf-8", "surrogatepass")
    if len(data) > _MAX_TEXT_BYTES:
        raise ValueError(f"text of {len(data)} UTF-8 bytes; the engine takes at most "
                         f"{_MAX_TEXT_BYTES}")
    return data


def _decode(data):
    return data.decode("utf-8", "surrogatepass")


def _segment(text, tagged):
    """Start and length in characters of each word, and the raw records."""
    data = _encode(text)
    lib = engine()
    count = ctypes.c_size_t()
    pointer = lib.KV_SegmentChars(data, len(data), 1 if tagged else 0, ctypes.byref(count))
    raw = take_bytes(lib, pointer, count.value * _WORD.size)
    # The records as ints, _WORD_INTS a record: start, length, type, tag.
    fields = memoryview(raw).cast("i")
    return fields[0::_WORD_INTS], fields[1::_WORD_INTS], raw


def _segment_texts(texts, tagged):
    """For each text: the text, the start and length in characters of its
    words, the raw records and the index of its first record in them."""
    if isinstance(texts, (str, bytes, bytearray)) or texts is None:
        raise TypeError(f"expected texts, got {type(texts).__name__}")
    lib = engine()
    batch, datas, size = [], [], 0
    for text in texts:
        data = _encode(text)
        batch.append(text)
        datas.append(data)
        size += len(data)
        if size >= _BATCH_BYTES:
            yield from _segment_batch(lib, batch, datas, tagged)
            batch, datas, size = [], [], 0
    if batch:
        yield from _segment_batch(lib, batch, datas, tagged)


def _segment_batch(lib, batch, datas, tagged):
    number = len(datas)
    counts = (ctypes.c_size_t * number)()
    total = ctypes.c_size_t()
    pointer = lib.KV_SegmentCharsOfTexts((ctypes.c_char_p * number)(*datas),
                                         (ctypes.c_size_t * number)(*map(len, datas)), number,
                                         1 if tagged else 0, counts, ctypes.byref(total))
    raw = take_bytes(lib, pointer, total.value * _WORD.size)
    fields = memoryview(raw).cast("i")
    starts, lengths = fields[0::_WORD_INTS], fields[1::_WORD_INTS]
    first = 0
    for text, count in zip(batch, counts):
        yield text, starts[first:first + count], lengths[first:first + count], raw, first
        first += count


def _words(text, starts, lengths):
    return [text[start:start + length] for start, length in zip(starts, lengths)]


def _tagged_words(text, starts, lengths, raw, first, tags):
    """(word, tag) pairs; tags caches the names of raw tag fields."""
    words = []
    offset = first * _WORD.size + _TAG_OFFSET
    for start, length in zip(starts, lengths):
        raw_tag = raw[offset:offset + _TAG_SIZE]
        name = tags.get(raw_tag)
        if name is None:
            name = tags[raw_tag] = raw_tag.split(b"\0", 1)[0].decode("utf-8", "replace")
        words.append((text[start:start + length], name))
        offset += _WORD.size
    return words


def cut(text):
    """The words of a text: list[str], joining back to the text."""
    starts, lengths, _ = _segment(text, False)
    return _words(text, starts, lengths)


def tag(text):
    """The words of a text with their parts of speech: list[tuple[str, str]]."""
    starts, lengths, raw = _segment(text, True)
    return _tagged_words(text, starts, lengths, raw, 0, {})


def cut_texts(texts):
    """cut of each of many texts (an iterable of str): list[list[str]]. Many
    texts go to the engine in one call, which makes short texts such as the
    lines of a file cheaper than a call of cut each, and lets threads run
    side by side for longer."""
    return [_words(text, starts, lengths)
            for text, starts, lengths, _, _ in _segment_texts(texts, False)]


def tag_texts(texts):
    """tag of each of many texts (an iterable of str), in the manner of
    cut_texts: list[list[tuple[str, str]]]."""
    tags = {}
    return [_tagged_words(text, starts, lengths, raw, first, tags)
            for text, starts, lengths, raw, first in _segment_texts(texts, True)]


def _char_offsets(data, byte_offsets):
    """Character offsets of byte offsets of data (UTF-8)."""
    result = {}
    position = 0
    chars = 0
    for offset in sorted(set(byte_offsets)):
        chars += len(data[position:offset].decode("utf-8", "surrogatepass"))
        position = offset
        result[offset] = chars
    return result


def entities(text):
    """Named entities: list of (text, type, start, end), offsets in characters;
    types PER (persons), LOC (places) and ORG (organisations)."""
    data = _encode(text)
    lib = engine()
    count = ctypes.c_size_t()
    pointer = lib.KV_Entities(data, len(data), ctypes.byref(count))
    raw = take_bytes(lib, pointer, count.value * _ENTITY.size)
    spans = [(start, start + length, kind.split(b"\0", 1)[0].decode("ascii"))
             for start, length, kind in _ENTITY.iter_unpack(raw)]
    offsets = _char_offsets(data, [b for start, end, _ in spans for b in (start, end)])
    return [(_decode(data[start:end]), kind, offsets[start], offsets[end])
            for start, end, kind in spans]


def _terms(raw):
    return [Term(item["word"], item["pos"], float(item["weight"]), int(item["freq"]))
            for item in json.loads(raw)]


def _limit(n):
    if not isinstance(n, int) or isinstance(n, bool) or n < -1:
        raise ValueError(f"n must be an int from -1 up, got {n!r}")
    return n


def keywords(text, n=10):
    """The n best keywords of a text (-1: every one above the weight cut):
    list of Term(word, tag, weight, count)."""
    n = _limit(n)
    data = _encode(text)
    lib = engine()
    return _terms(take_bytes(lib, lib.KV_Keywords(data, len(data), n)))


def new_words(text_or_texts, n=50):
    """New words (terms the dictionaries lack) of a text, or of many texts
    taken together: list of Term(word, tag, weight, count)."""
    n = _limit(n)
    lib = engine()
    if isinstance(text_or_texts, str):
        data = _encode(text_or_texts)
        return _terms(take_bytes(lib, lib.KV_NewWords(data, len(data), n)))
    if isinstance(text_or_texts, (bytes, bytearray)) or text_or_texts is None:
        raise TypeError(f"expected str or texts, got {type(text_or_texts).__name__}")
    texts = [_encode(text) for text in text_or_texts]
    array = (ctypes.c_char_p * max(1, len(texts)))(*texts)
    lengths = (ctypes.c_size_t * max(1, len(texts)))(*[len(t) for t in texts])
    return _terms(take_bytes(lib, lib.KV_NewWordsOfTexts(array, lengths, len(texts), n)))


def summary(text, size=200):
    """An extractive summary of about size characters at most (a Chinese
    character counts one, two ASCII characters count one)."""
    if not isinstance(size, int) or isinstance(size, bool) or size < 0:
        raise ValueError(f"size must be a non-negative int, got {size!r}")
    data = _encode(text)
    lib = engine()
    return _decode(take_bytes(lib, lib.KV_Summary(data, len(data), min(size, 1 << 30) * 2)))


def analyse(text):
    """The elements of a document: a dict with the lists "persons", "places",
    "organisations", "authors", "media", "countries", "provinces" and "times"
    (str), "keywords" (Term), "positive" and "negative" ((word, score)),
    "summary" (str) and "sentiment" (the score, int)."""
    data = _encode(text)
    lib = engine()
    result = json.loads(take_bytes(lib, lib.KV_Analyse(data, len(data))))
    result["keywords"] = _terms(json.dumps(result["keywords"]))
    for key in ("positive", "negative"):
        result[key] = [(item["word"], item["score"]) for item in result[key]]
    return result


def _word_argument(word, name="word"):
    if not isinstance(word, str):
        raise TypeError(f"{name} must be str, got {type(word).__name__}")
    if not word or any(c.isspace() for c in word) or "\0" in word:
        raise ValueError(f"{name} must be non-empty and without blanks: {word!r}")
    return word.encode("utf-8", "surrogatepass")


def add_word(word, tag=None):
    """Adds a user word (tag default "n"); True when it is new, False when it
    was there (its tag is replaced). User words live in memory."""
    data = _word_argument(word)
    tag_data = None if tag is None else _word_argument(tag, "tag")
    lib = engine()
    result = lib.KV_AddWord(data, tag_data)
    if result == 0:
        raise ValueError(last_error(lib))
    return result == 1


def del_word(word):
    """Deletes a user word; True when it was there."""
    data = _word_argument(word)
    return engine().KV_DeleteWord(data) == 1


def load_userdict(path):
    """Adds the words of a file, one a line: "word", "word tag", "word freq"
    or "word freq tag" (the form other segmenters' user dictionaries have);
    UTF-8, or GBK when the file is not valid UTF-8. Returns the number of
    words. A file with bad lines adds nothing and raises ValueError naming
    the lines and why."""
    path = os.fspath(path)
    if isinstance(path, str) and not os.path.isfile(path):
        raise FileNotFoundError(2, "no such user-word file", path)
    lib = engine()
    count = lib.KV_LoadUserWords(os.fsencode(path))
    if count < 0:
        raise ValueError(last_error(lib))
    return count
