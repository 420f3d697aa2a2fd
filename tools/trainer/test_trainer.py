"""Checks of the trainer's normalisation, tag mapping and name grouping.
Run: python3 -m unittest discover -s tools/trainer"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import corpus as C  # noqa: E402
import openlist  # noqa: E402
import persons as P  # noqa: E402


class NormaliseTest(unittest.TestCase):
    def test_words_become_what_the_segmenter_presents(self):
        cases = [
            ("１９９８", "m", ["未##数"]), ("３．５", "m", ["未##数"]), ("２０％", "m", ["未##数"]),
            ("３万", "m", ["未##数"]), ("－５", "m", ["未##数"]), ("１／３", "m", ["未##数"]),
            ("第３", "m", ["未##数"]), ("二十一", "m", ["未##数"]),
            ("一个", "m", ["一个"]), ("第一", "m", ["第一"]), ("许多", "m", ["许多"]),
            ("十分", "d", ["十分"]), ("三", "m", ["三"]), ("十几", "m", ["十几"]),
            ("１９９７年", "t", ["未##时"]), ("１２月", "t", ["未##时"]), ("三十一日", "t", ["未##时"]),
            ("今年", "t", ["今年"]), ("五年", "m", ["五年"]),
            ("ＣＤＭＡ", "nx", ["未##串"]), ("ＣＤ—ＲＯＭ", "nx", ["未##串"]),
            ("１０多", "m", ["未##数", "多"]), ("Ｂ超", "n", ["未##串", "超"]),
            ("——", "w", ["———"]), ("……", "w", ["———"]), ("±％", "w", ["±", "％"]),
            ("，", "w", ["，"]),
        ]
        for word, tag, want in cases:
            with self.subTest(word=word):
                self.assertEqual([w for w, _ in C.normalise(word, tag)], want)

    def test_gold_tokens_without_tags(self):
        self.assertEqual(C.normalise("2001年", None), [("未##时", "t")])
        self.assertEqual(C.normalise("二十", None), [("未##数", "m")])
        self.assertEqual(C.normalise("21", None), [("未##数", "m")])

    def test_storable_words(self):
        for word, ok in (("中国", True), ("a@b", False), ("x_y", False), ("[a", False),
                         ("中 国", False), ("", False), ("\U0002000b", False)):
            with self.subTest(word=word):
                self.assertEqual(C.is_storable(word), ok)


class TagTest(unittest.TestCase):
    def test_fine_tags(self):
        cases = [("是", "v", None, "vshi"), ("有", "v", None, "vyou"), ("的", "u", None, "ude1"),
                 ("了", "u", None, "ule"), ("把", "p", None, "pba"), ("被", "p", None, "pbei"),
                 ("来", "v", "v", "vf"), ("来", "v", "n", "v"), ("（", "w", None, "wkz"),
                 ("》", "w", None, "wky"), ("。", "w", None, "wj"), ("…", "w", None, "ws"),
                 ("、", "w", None, "wn"), ("『", "w", None, "wyz"), ("”", "w", None, "wyy"),
                 ("Ng", "Ng", None, "ng"), ("城", "Ng", None, "ng"), ("ＸＹ", "nx", None, "x")]
        for word, ctag, prev, want in cases:
            with self.subTest(word=word, ctag=ctag):
                self.assertEqual(C.fine_tag(word, ctag, prev), want)

    def test_compound_brackets(self):
        pid, toks = C.parse_paragraph("19980101-01-001-002/m  [中央/n  人民/n  广播/vn  电台/n]nt  说/v")
        self.assertEqual(pid, "19980101-01-001-002")
        self.assertEqual([t[0] for t in toks], ["中央", "人民", "广播", "电台", "说"])
        self.assertEqual({t[2] for t in toks[:4]}, {(1, "nt")})
        self.assertIsNone(toks[4][2])


class NameTest(unittest.TestCase):
    def kinds(self, text):
        _, toks = C.parse_paragraph("1/m  " + text)
        return [k for k, _ in P.group_names(toks) if k != "word"]

    def test_grouping(self):
        cases = [("江/nr  泽民/nr  说/v", ["cn"]), ("欧阳/nr  修/nr", ["cn"]),
                 ("江/nr  主席/n", ["sur"]), ("克林顿/nr  访华/v", ["foreign"]),
                 ("桥本龙太郎/nr", ["jp"]), ("桥本/nr  首相/n", ["jpsur"]),
                 ("李/nr  鹏/nr  乔/nr  石/nr", ["cn", "cn"]),
                 ("ＡＢ/nr", []), ("惠（君音）/nr", []), ("老/a  王/nr  来/v", ["pre"])]
        for text, want in cases:
            with self.subTest(text=text):
                self.assertEqual(self.kinds(text), want)

    def test_context_roles(self):
        roles = [["说", P.OTHER], ["江", P.SUR], ["泽", P.G1], ["民", P.G2], ["、", P.OTHER],
                 ["李", P.SUR], ["鹏", P.GS], ["。", P.OTHER]]
        P.mark_context(roles, [(1, 3), (5, 6)])
        self.assertEqual([r for _, r in roles],
                         [P.LC, P.SUR, P.G1, P.G2, P.MC, P.SUR, P.GS, P.RC])

    def test_automaton_leaves_start_only_on_name_roles(self):
        states, accepting, trans = P.automaton()
        for src, role, dst in trans:
            self.assertLess(role, P.ROLE_COUNT)
            self.assertLess(dst, states)
            if src == 0:
                self.assertIn(role, P.NAME_ROLES)
            self.assertNotIn(0, accepting)
        self.assertEqual(set(accepting.values()), {24, 27, 28})
        lines = P.automaton_text().splitlines()
        self.assertEqual(int(lines[1]), states)
        self.assertEqual(len(lines[5].split()), len(lines[7].split()))

    def test_name_presentation(self):
        import collections
        seen = collections.Counter()
        cases = [
            # A part met before is one piece; "·" stands inside the name.
            (lambda: P.foreign_roles("约翰·史密斯", seen),
             [("约", P.TF), ("翰", P.TM), ("·", P.TM), ("史", P.TM), ("密", P.TM), ("斯", P.TE)]),
            (lambda: P.foreign_roles("约翰·琼斯", seen),
             [("约翰", P.TF), ("·", P.TM), ("琼", P.TM), ("斯", P.TE)]),
            (lambda: P.foreign_roles("克林顿"), [("克", P.TF), ("林", P.TM), ("顿", P.TE)]),
            # A shorter name met before is one piece of a longer one.
            (lambda: P.foreign_roles("卡尔", seen), [("卡", P.TF), ("尔", P.TE)]),
            (lambda: P.foreign_roles("斯卡尔法罗", seen),
             [("斯", P.TF), ("卡尔", P.TM), ("法", P.TM), ("罗", P.TE)]),
            # A surname that makes a word with the first given character.
            (lambda: P.chinese_roles("关", "中秋", {"关中"}), [("关中", P.SG), ("秋", P.G2)]),
            (lambda: P.chinese_roles("关", "中秋", set()),
             [("关", P.SUR), ("中", P.G1), ("秋", P.G2)]),
            (lambda: P.chinese_roles("关", "秋", {"关秋"}), [("关", P.SUR), ("秋", P.GS)]),
            # A village named after a family: place roles, the suffix apart.
            (lambda: P.village_roles("刘楼村"), [("刘", P.PF), ("楼", P.PE), ("村", P.OTHER)]),
            (lambda: P.village_roles("袁庄"), [("袁", P.PF), ("庄", P.PE)]),
        ]
        for make, want in cases:
            with self.subTest(want=want):
                self.assertEqual(make(), want)
        P.SURNAMES.update("刘袁")
        for word, tag, want in (("刘楼村", "ns", True), ("袁庄", "ns", True), ("刘楼村", "nt", False),
                                ("楼村", "ns", False), ("刘家大院", "ns", False)):
            with self.subTest(word=word, tag=tag):
                self.assertEqual(P.is_village(word, tag), want)

    def test_role_table_lists_punctuation(self):
        import collections
        import tables
        trainer = type("T", (), {})()
        trainer.role_emit = collections.Counter({("，", P.OTHER): 90, ("说", P.OTHER): 50,
                                                 ("说", P.RC): 10, ("的", P.OTHER): 900})
        trainer.pos = collections.Counter({("，", "wd"): 90, ("说", "v"): 60, ("的", "ude1"): 900})
        rows = [line.split("\t")[:2] for line in tables.role_lines(trainer, {"，", "说", "的"})]
        # A mark without a row would take a label outside the role set.
        self.assertIn(["，", str(P.OTHER)], rows)
        self.assertIn(["说", str(P.RC)], rows)
        self.assertNotIn("的", [w for w, _ in rows])

    def test_smoothed_roles(self):
        kept = {("德", P.G1): 100, ("德", P.G2): 40, ("德", P.OTHER): 50, ("瑛", P.G1): 2,
                ("用", P.OTHER): 600, ("埂", P.OTHER): 2, ("王", P.SUR): 700,
                ("德用", P.OTHER): 9, ("克林顿", P.TF): 2}
        added = P.smoothed_roles(kept, ["德", "瑛", "用", "埂", "焰", "王", "小", "中国", "屯", "德瑛",
                                        "瑛德", "德用"], {"克林顿": 50, "戈尔": 2})
        # Given-name places pooled: the missing place gets a share, at least 1.
        self.assertEqual(added[("德", P.GS)], 28)
        self.assertNotIn(("德", P.G1), added)
        self.assertEqual((added[("瑛", P.G2)], added[("瑛", P.GS)]), (1, 1))
        # Rare or unseen characters may be given-name characters; common
        # words and name prefixes may not.
        for w in ("埂", "焰"):
            self.assertEqual([added.get((w, r)) for r in P.GIVEN_ROLES], [1, 1, 1])
        self.assertEqual(added[("焰", P.OTHER)], 1)
        self.assertNotIn(("埂", P.OTHER), added)
        for w in ("用", "小", "中国", "屯"):
            self.assertFalse([r for (x, r) in added if x == w])
        # A rare word of given-name characters may be a given name.
        self.assertEqual((added.get(("德瑛", P.GW)), added.get(("瑛德", P.GW))), (1, 1))
        self.assertEqual(added[("德瑛", P.OTHER)], 1)
        self.assertNotIn(("德用", P.GW), added)
        # A transliterated name in the lexicon may open or close a longer one.
        self.assertEqual([added[("克林顿", r)] for r in (P.TF, P.TE)], [10, 10])
        self.assertEqual([added[("戈尔", r)] for r in (P.TF, P.TE)], [1, 1])
        # Listed surnames gain the surname role; a known surname keeps its count.
        self.assertEqual(added[("窦", P.SUR)], P.SURNAME_LIST_COUNT)
        self.assertNotIn(("王", P.SUR), added)


class OpenListTest(unittest.TestCase):
    def test_filter_keeps_new_words_and_the_standard(self):
        import tempfile
        lines = ["人工智能 1000 n", "朋友圈 300 n", "经济 5000 n", "不够 800 a", "经济发展 900 l",
                 "网友们 100 n", "桌子上 100 s", "三个 100 m", "王小明 100 nr", "一个人 100 l",
                 "二维码 0 n", "微博客 3 n", "abc 100 eng", "中华人民共和国万岁 100 l",
                 "坏行"]
        corpus = [[("经济", "n", None), ("发展", "v", None)], [("不", "d", None), ("够", "v", None)],
                  [("桌子", "n", None)]]
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
            f.write("\n".join(lines) + "\n")
        try:
            known = {"经济", "发展", "不", "够", "桌子"}
            words, fig = openlist.load(f.name, known, openlist.corpus_phrases(corpus), 8703, 1)
        finally:
            os.unlink(f.name)
        # The list counts 8703 in all, as many as the corpus: counts stay.
        self.assertEqual(words, {"人工智能": ("n", 1000), "朋友圈": ("n", 300), "微博客": ("n", 3)})
        self.assertEqual(fig["listed"], 14)
        self.assertEqual(fig["in corpus"], 1)
        self.assertEqual(fig["written apart by the corpus"], 2)  # 经济发展, 不够
        self.assertEqual(fig["written apart by the standard"], 3)  # 们, 上 after 桌, 一个人

    def test_counts_scale_to_the_corpus_and_never_vanish(self):
        import tempfile
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
            f.write("朋友圈 980 n\n微博客 20 n\n")
        try:
            words, _ = openlist.load(f.name, set(), set(), 10, 1)
        finally:
            os.unlink(f.name)
        self.assertEqual(words, {"朋友圈": ("n", 10), "微博客": ("n", 1)})


if __name__ == "__main__":
    unittest.main()
