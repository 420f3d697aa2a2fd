"""The scan's context rule for sentiment words, in Python.

The word lists are read from the C++ source (src/document/sentiment_negation.cc),
so the trainer and the evaluation cannot drift from the engine:

- a sentiment word right after a negation word counts with the opposite
  sign, and so does one after a negation word and one degree, diminisher or
  link word (不太好, 没那么干净); the negation word's own score is then taken
  back (it is an operator there, not an evaluation);
- otherwise a word right after a degree adverb counts double and one right
  after a diminisher half (integer division, toward zero).
"""
import os

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RULE_SOURCE = os.path.join(REPO, "src", "document", "sentiment_negation.cc")

_LISTS = {"kNegationWords": "negation", "kDegreeWords": "degree",
          "kDiminisherWords": "diminisher", "kLinkWords": "link"}


class Rules:
    """The four word lists of the rule and what a word contributes in context."""

    def __init__(self, negation=(), degree=(), diminisher=(), link=()):
        self.negation = frozenset(negation)
        self.degree = frozenset(degree)
        self.diminisher = frozenset(diminisher)
        self.link = frozenset(link)
        self.between = self.degree | self.diminisher | self.link

    @classmethod
    def from_source(cls, path=RULE_SOURCE):
        """The lists as the engine holds them: the words stand in the comments
        after each line of GBK escapes."""
        lists = {name: set() for name in _LISTS.values()}
        section = None
        with open(path, encoding="utf-8") as src:
            for line in src:
                opened = [name for key, name in _LISTS.items() if key in line and "=" in line]
                if opened:
                    section = opened[0]
                elif section is not None and "};" in line:
                    section = None
                elif section is not None and "//" in line:
                    lists[section].update(w for w in line.split("//", 1)[1].split() if w)
        if not lists["negation"] or not lists["degree"]:
            raise SystemExit("%s: no rule words found" % path)
        return cls(**lists)

    def negator_distance(self, prev, before):
        """1 when `prev` negates the word after it, 2 when `before` does across
        one degree, diminisher or link word, else 0."""
        if prev in self.negation:
            return 1
        if before in self.negation and prev in self.between:
            return 2
        return 0

    def multiplier(self, prev, before):
        """The factor of a sentiment word's score after `prev` and `before`:
        -1 negated, 2 strengthened, 0.5 diminished, else 1."""
        if self.negator_distance(prev, before):
            return -1.0
        if prev in self.degree:
            return 2.0
        return 0.5 if prev in self.diminisher else 1.0

    def contribution(self, table, words, k):
        """What word k of `words` adds to the document's sum with the integer
        scores of `table`, exactly as the scan adds it."""
        score = table.get(words[k], 0)
        if not score:
            return 0
        prev = words[k - 1] if k >= 1 else None
        before = words[k - 2] if k >= 2 else None
        back = self.negator_distance(prev, before) if prev is not None else 0
        if back:
            return -score - table.get(words[k - back], 0)
        if prev in self.degree:
            return 2 * score
        return int(score / 2) if prev in self.diminisher else score

    def score(self, table, words):
        """The document's raw sum (its sign is the sign of the engine's score)."""
        return sum(self.contribution(table, words, k) for k in range(len(words)))
