"""Checks of the sentiment trainer's context rule, held-out share and learning
step on a tiny labelled fixture.
Run: python3 -m unittest discover -s tools/sentiment_trainer"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import context  # noqa: E402
import learn  # noqa: E402
import reviews as R  # noqa: E402
import train  # noqa: E402

RULES = context.Rules(negation=["不", "没有"], degree=["很", "太"], diminisher=["有点"],
                      link=["是", "任何"])


def review(category, label, words):
    r = R.Review(category, label, "".join(words))
    r.words = [(w, "n" if w in ("手机", "水果") else "a") for w in words]
    return r


class ContextRuleTest(unittest.TestCase):
    def test_what_a_word_adds_in_context(self):
        table = {"好": 3, "慢": -4, "不": -2, "没有": -3}
        cases = [
            (["好"], 3),
            (["很", "好"], 6),                   # degree: double
            (["有点", "慢"], -2),                # diminisher: half
            (["不", "好"], -2 + (-3 + 2)),       # negated; 不 is then no complaint of its own
            (["不", "是", "好"], -2 + (-3 + 2)),  # negation across a link word
            (["不", "慢"], -2 + (4 + 2)),        # a negated complaint
            (["不", "不", "好"], 3),             # double negation: both 不 cancel
            (["不", "是", "不", "慢"], -4),       # across a link word too
            (["没有", "任何", "慢"], 4),          # 任何 links; 没有 is an operator there
            (["不", "买"], -2),                  # before a word without a score 不 scores itself
            (["好", "，", "不"], 3 - 2),
        ]
        for words, expected in cases:
            self.assertEqual(RULES.score(table, words), expected, words)

    def test_rule_words_are_read_from_the_engine(self):
        rules = context.Rules.from_source()
        self.assertIn("不", rules.negation)
        self.assertIn("很", rules.degree)
        self.assertIn("有点", rules.diminisher)
        self.assertIn("任何", rules.link)


class SplitTest(unittest.TestCase):
    def test_share_is_fixed_stratified_and_keeps_copies_together(self):
        reviews = [R.Review(c, label, "%s%d%d" % (c, label, i))
                   for c in ("书籍", "水果") for label in (0, 1) for i in range(20)]
        reviews.append(R.Review("水果", 1, "书籍00"))  # the same text in another category
        train_a, dev_a = R.split(reviews)
        train_b, dev_b = R.split(list(reversed(reviews)))
        self.assertEqual(sorted(r.text for r in dev_a), sorted(r.text for r in dev_b))
        for c in ("书籍", "水果"):
            for label in (0, 1):
                self.assertEqual(sum(1 for r in dev_a if (r.category, r.label) == (c, label)), 2)
        dev_texts = set(r.text for r in dev_a)
        self.assertFalse(any(r.text in dev_texts for r in train_a))


class LearningTest(unittest.TestCase):
    """Phones are praised more often than fruit. 好 and 差 tell praise from
    complaint inside both categories; 手机 and 水果 only name the goods."""

    def fixture(self):
        out = []
        for _ in range(6):
            out += [review("手机", 1, ["手机", "好"]), review("手机", 1, ["手机", "很", "好"]),
                    review("手机", 1, ["手机", "不", "差"]), review("手机", 0, ["手机", "差"]),
                    review("水果", 1, ["水果", "好"]), review("水果", 0, ["水果", "差"]),
                    review("水果", 0, ["水果", "不", "好"]), review("水果", 0, ["水果", "太", "差"])]
        return out

    def test_log_odds_learns_signs_in_context_and_no_topic_words(self):
        reviews = self.fixture()
        vocab, topics = train.vocabulary(reviews, RULES, {})
        self.assertEqual(topics, {"手机", "水果"})
        odds = learn.log_odds(reviews, RULES, set(vocab))
        table = train.table_from_log_odds(odds, {}, scale=3.0, z_min=1.0)
        self.assertGreater(table["好"], 0)
        self.assertLess(table["差"], 0)
        self.assertNotIn("手机", table)
        self.assertNotIn("水果", table)
        for r in reviews:
            score = RULES.score(table, [w for w, _ in r.words])
            self.assertEqual(score > 0, r.label == 1, r.text)

    def test_an_unlisted_word_is_learned_only_when_two_categories_agree(self):
        reviews = self.fixture()
        for _ in range(6):  # 甜 praises fruit only
            reviews += [review("水果", 1, ["水果", "甜"]), review("水果", 0, ["水果", "差"])]
        held = train.spread_words(reviews, RULES, ["好", "差", "甜"], {}, 2)
        self.assertEqual(held, {"好", "差"})
        table = train.learn_table(reviews, RULES, {}, "log-odds", spread=2)[0]
        self.assertNotIn("甜", table)
        self.assertGreater(table["好"], 0)
        listed = train.learn_table(reviews, RULES, {"甜": 2}, "log-odds", spread=2)[0]
        self.assertGreater(listed["甜"], 2)  # a listed word is learned from one category too

    def test_a_listed_sign_turns_only_on_strong_evidence(self):
        odds = {"好": (2.0, 5.0), "悲伤": (1.0, 2.0), "新": (0.1, 0.5)}
        table = train.table_from_log_odds(odds, {"好": 3, "悲伤": -3, "新": 2}, scale=3.0,
                                          z_min=1.0, z_turn=3.0)
        self.assertEqual(table, {"好": 6, "悲伤": -3, "新": 2})

    def test_praise_and_complaint_settings_apply_to_their_own_side(self):
        odds = {"好": (1.0, 4.0), "差": (-1.0, 4.0), "妙": (0.4, 1.5), "糟": (-3.0, 1.5),
                "棒": (0.2, 2.0), "怪": (-0.2, 2.0)}
        lexicon = {"棒": 5, "怪": -5}
        cases = [
            # settings, expected scores (a missing word scores 0)
            (dict(scale=3.0, z_min=1.0, keep=0.0),
             {"好": 3, "差": -3, "妙": 1, "糟": -9, "棒": 1, "怪": -1}),
            (dict(scale=(3.0, 2.0), z_min=(1.0, 2.0), keep=0.0),  # complaint: 2 points, z from 2
             {"好": 3, "差": -2, "妙": 1, "糟": 0, "棒": 1, "怪": 0}),
            (dict(scale=3.0, z_min=1.0, cap=(9, 4), keep=0.0),
             {"好": 3, "差": -3, "妙": 1, "糟": -4, "棒": 1, "怪": -1}),
            # listed praise keeps at least `keep` times its listed score; complaint does not
            (dict(scale=3.0, z_min=1.0, keep=1.0), {"好": 3, "差": -3, "妙": 1, "糟": -9, "棒": 5,
                                                    "怪": -1}),
            (dict(scale=3.0, z_min=1.0, keep=0.5), {"好": 3, "差": -3, "妙": 1, "糟": -9, "棒": 3,
                                                    "怪": -1}),
        ]
        for settings, expected in cases:
            table = train.table_from_log_odds(odds, lexicon, z_turn=3.0, **settings)
            self.assertEqual({w: table.get(w, 0) for w in odds}, expected, settings)

    def test_integer_scores_round_half_away_and_stay_within_limits(self):
        cases = [(0.4, 0), (0.5, 1), (-0.5, -1), (2.6, 3), (-30.0, -9), (30.0, 9)]
        for value, expected in cases:
            self.assertEqual(learn.to_integer(value, 1.0), expected, value)


if __name__ == "__main__":
    unittest.main()
