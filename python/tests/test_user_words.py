"""User words: one at a time and from files."""

import pytest

import kavel


def test_add_and_delete_word():
    text = "我们的格罗菲斯项目启动了"
    assert "格罗菲斯项目" not in kavel.cut(text)
    assert kavel.add_word("格罗菲斯项目", "nz") is True
    assert ("格罗菲斯项目", "nz") in kavel.tag(text)
    assert kavel.add_word("格罗菲斯项目") is False
    assert kavel.del_word("格罗菲斯项目") is True
    assert "格罗菲斯项目" not in kavel.cut(text)
    assert kavel.del_word("格罗菲斯项目") is False


@pytest.mark.parametrize("word, tag", [("", None), ("两个 词", None), ("表情😀", None),
                                       ("好词", "not a tag"), ("好词", "3x")])
def test_bad_words_are_refused(word, tag):
    with pytest.raises(ValueError):
        kavel.add_word(word, tag)


def test_load_userdict_forms(tmp_path):
    path = tmp_path / "words.txt"
    path.write_text("\ufeff蓝鲸计划\n"
                    "青蛙跳台 nz\n"
                    "赤霞珠酒庄 12 ns\n"
                    "\n"
                    "紫金山实验室 7\n", encoding="utf-8")
    assert kavel.load_userdict(path) == 4
    tagged = dict(kavel.tag("蓝鲸计划和青蛙跳台在赤霞珠酒庄与紫金山实验室"))
    assert tagged["青蛙跳台"] == "nz" and tagged["赤霞珠酒庄"] == "ns"
    assert tagged["蓝鲸计划"] == "n" and tagged["紫金山实验室"] == "n"


def test_load_userdict_refuses_bad_files(tmp_path):
    bad = tmp_path / "bad.txt"
    bad.write_text("紫罗兰酱厂 3 n\n一 二 三 四\n坏词语 many n\n", encoding="utf-8")
    with pytest.raises(ValueError, match=r"2 bad lines, none added: line 2: .*; line 3: "):
        kavel.load_userdict(bad)
    assert "紫罗兰酱厂" not in kavel.cut("紫罗兰酱厂开工")  # nothing was added
    with pytest.raises(FileNotFoundError):
        kavel.load_userdict(tmp_path / "missing.txt")
