"""The text calls of the package: results, bad input, threads."""

import ctypes
import threading
import time

import pytest

import kavel
from kavel import _library

SENTENCE = "市民王小明说，今天天气很好。"
NEWS = ("新华社北京3月15日电（记者王建国）国家统计局15日发布数据显示，今年前两个月，全国规模以上"
        "工业增加值同比增长百分之五。国家统计局新闻发言人李明华在北京举行的发布会上说，当前经济运行"
        "总体平稳，企业普遍表示满意。专家认为，美国和日本市场需求放缓，对出口企业是一个挑战。")


def test_cut_and_tag():
    assert kavel.cut(SENTENCE) == ["市民", "王小明", "说", "，", "今天", "天气", "很", "好", "。"]
    tagged = kavel.tag(SENTENCE)
    assert ("王小明", "nr") in tagged and ("今天", "t") in tagged
    assert "".join(word for word, _ in tagged) == SENTENCE


ODD_TEXTS = [
    "",
    "   ",
    "表情😀和𠀀字，还有\u00e9与\u0000空字符",   # outside GBK, NUL
    "孤立代理\ud800项",                          # a lone surrogate
    "第一行\n第二行\r\n\n第三行",
    "mixed English text, 123.45 and 中文",
]


@pytest.mark.parametrize("text", ODD_TEXTS)
def test_every_character_comes_back(text):
    assert "".join(kavel.cut(text)) == text
    assert "".join(word for word, _ in kavel.tag(text)) == text


def test_many_texts_in_one_call_as_each_alone(monkeypatch):
    # Small batches: the texts go to the engine in several calls.
    monkeypatch.setattr(kavel, "_BATCH_BYTES", 64)
    texts = ODD_TEXTS + [NEWS, SENTENCE] * 3
    assert kavel.cut_texts(texts) == [kavel.cut(text) for text in texts]
    assert kavel.tag_texts(iter(texts)) == [kavel.tag(text) for text in texts]
    assert kavel.cut_texts([]) == [] and kavel.tag_texts(()) == []


def test_huge_text():
    text = SENTENCE * 15000  # about 640 KB of UTF-8 in one paragraph
    words = kavel.cut(text)
    assert "".join(words) == text
    assert words[:9] == kavel.cut(SENTENCE)


@pytest.mark.parametrize("call", [kavel.cut, kavel.tag, kavel.entities, kavel.keywords,
                                  kavel.summary, kavel.analyse, kavel.new_words])
@pytest.mark.parametrize("value", [None, b"\xe4\xbb\x8a\xe5\xa4\xa9", 42])
def test_non_text_is_refused(call, value):
    with pytest.raises(TypeError):
        call(value)


@pytest.mark.parametrize("call", [kavel.cut_texts, kavel.tag_texts])
@pytest.mark.parametrize("value", [None, "今天", b"text", 42, ["今天", None], ["今天", b"text"]])
def test_non_texts_are_refused(call, value):
    with pytest.raises(TypeError):
        call(value)


def test_entities_offsets_in_characters():
    text = "😀" + NEWS
    found = kavel.entities(text)
    pairs = [(name, kind) for name, kind, _, _ in found]
    # Organisations of several words come back whole.
    for expected in [("王建国", "PER"), ("国家统计局", "ORG"), ("北京", "LOC")]:
        assert expected in pairs
    for name, kind, start, end in found:
        assert text[start:end] == name and kind in ("PER", "LOC", "ORG")
    # A name inside a word comes back as the name alone.
    assert kavel.entities("😀学习邓小平理论") == [("邓小平", "PER", 3, 6)]


def test_keywords_summary_analyse():
    terms = kavel.keywords(NEWS, n=3)
    assert len(terms) == 3 and all(isinstance(t, kavel.Term) for t in terms)
    assert terms[0].weight >= terms[1].weight >= terms[2].weight
    assert "王建国" in [t.word for t in kavel.keywords(NEWS, n=-1)]
    assert kavel.keywords("", n=5) == []

    short = kavel.summary(NEWS, size=40)
    assert short and short in NEWS.replace("\n", "") and len(short) <= 40
    assert kavel.summary(NEWS, size=0) == ""
    with pytest.raises(ValueError):
        kavel.summary(NEWS, size=-1)

    doc = kavel.analyse(NEWS)
    assert {"persons", "places", "organisations", "keywords", "authors", "media", "countries",
            "provinces", "summary", "positive", "negative", "times", "sentiment"} <= doc.keys()
    assert "李明华" in doc["persons"] and "北京" in doc["places"]
    assert "美国" in doc["countries"] and doc["media"] == ["新华社"]
    assert doc["sentiment"] > 0 and "满意" in [word for word, _ in doc["positive"]]


def test_new_words_of_a_text_and_of_many():
    texts = ["智能手机厂商纷纷推出折叠屏手机，折叠屏手机的销量翻了一番。分析人士认为，折叠屏手机的"
             "价格偏高，但是折叠屏手机将走进更多家庭。", "厂商表示，明年将推出更便宜的折叠屏手机。"]
    assert "折叠屏手机" in [t.word for t in kavel.new_words(texts[0])]
    together = kavel.new_words(texts, n=5)
    assert together and together[0].word == "折叠屏手机" and together[0].tag == "n_new"
    assert kavel.new_words([]) == []


def test_threads_give_the_same_results():
    texts = [NEWS[k:] + SENTENCE for k in range(0, 60, 3)]
    expected = [kavel.tag(text) for text in texts]
    results = {}

    def run(index):
        results[index] = [[kavel.tag(text) for text in texts], kavel.tag_texts(texts),
                          [kavel.tag(text) for text in texts]]

    threads = [threading.Thread(target=run, args=(k,)) for k in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert all(rounds == [expected] * 3 for rounds in results.values())


def test_engine_calls_release_the_interpreter_lock():
    # Another thread runs Python code in the middle of one long engine call;
    # were the lock held, it could run only just before and after the call.
    # The input grows until one call lasts long enough to sample inside it,
    # however fast or busy the machine is.
    lib = _library.engine()

    def sampled_call(data):
        samples = []
        stop = threading.Event()

        def sample():
            while not stop.is_set():
                samples.append(time.perf_counter())
                time.sleep(0.001)

        sampler = threading.Thread(target=sample)
        sampler.start()
        try:
            count = ctypes.c_size_t()
            start = time.perf_counter()
            pointer = lib.KV_Segment(data, len(data), 1, ctypes.byref(count))
            end = time.perf_counter()
            lib.KV_Free(pointer)
        finally:
            stop.set()
            sampler.join()
        assert count.value > 0
        return start, end, samples

    repeats = 8000
    while True:
        start, end, samples = sampled_call((SENTENCE * repeats).encode("utf-8"))
        if end - start > 0.3 or repeats >= 8000 * 64:
            break
        repeats *= 4
    middle = (start + 0.3 * (end - start), end - 0.3 * (end - start))
    assert any(middle[0] < moment < middle[1] for moment in samples)
