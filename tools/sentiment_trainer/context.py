"""The scan's context rule for sentiment words, in Python.

The word lists are read from the C++ source (src/document/sentiment_negation.cc),
so the trainer and the evaluation cannot drift from the engine:

- a sentiment word right after a negation word counts with the opposite
  sign, and so does one after a negation word and one degree, diminisher or
  link word (不太好, 没那么干净); what the negation word added itself is then
  taken back (it is an operator there, not an evaluation);
- a negation word negated in turn by the same rule cancels with it (不是不好吃,
  没有不满意): the sentiment word counts as it stands, and neither negation
  word keeps what it added;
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

    def outer_distance(self, words, k, back):
        """How far before the negation word `back` places before word k a
        second negation word stands that negates it in turn (0: none)."""
        if not back:
            return 0
        j = k - back
        return self.negator_distance(_word(words, j - 1), _word(words, j - 2))

    def multiplier(self, words, k):
        """The factor of word k's score in `words`: -1 negated, 1 when two
        negations cancel, 2 strengthened, 0.5 diminished, else 1."""
        prev, before = _word(words, k - 1), _word(words, k - 2)
        back = self.negator_distance(prev, before)
        if back:
            return 1.0 if self.outer_distance(words, k, back) else -1.0
        if prev in self.degree:
            return 2.0
        return 0.5 if prev in self.diminisher else 1.0

    def score(self, table, words):
        """The document's raw sum with the integer scores of `table`, exactly as
        the scan adds it (its sign is the sign of the engine's score)."""
        return self.score_positions(table, self.positions(words, table))

    def positions(self, words, candidates):
        """The context of every word of `words` found in `candidates`:
        (position, word, how far back its negation stands, how far before that
        a second negation stands, the word before it). Words outside
        `candidates` add nothing, so a review reduced to these scores the
        same under every table whose words are all candidates."""
        out = []
        for k, word in enumerate(words):
            if word not in candidates:
                continue
            prev, before = _word(words, k - 1), _word(words, k - 2)
            back = self.negator_distance(prev, before)
            out.append((k, word, back, self.outer_distance(words, k, back), prev))
        return out

    def score_positions(self, table, positions):
        """`score` over the output of `positions`."""
        added = {}  # position: what a sentiment word added, until taken back
        total = 0
        for k, word, back, outer, prev in positions:
            own = table.get(word, 0)
            if not own:
                continue
            if outer:
                value = own
            elif back:
                value = -own
            elif prev in self.degree:
                value = 2 * own
            else:
                value = int(own / 2) if prev in self.diminisher else own
            if back:
                total -= added.pop(k - back, 0)
            if outer:
                total -= added.pop(k - back - outer, 0)
            total += value
            added[k] = value
        return total


def _word(words, k):
    return words[k] if 0 <= k < len(words) else None
