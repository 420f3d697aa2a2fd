"""Labelled reviews: reading, de-duplication and the held-out development share."""
import csv
import io
import lzma
import random

SEED = 19
DEV_SHARE = 0.1


class Review:
    __slots__ = ("category", "label", "text", "words")

    def __init__(self, category, label, text):
        self.category = category
        self.label = label  # 1 positive, 0 negative
        self.text = text
        self.words = None  # filled by segmentation


def one_line(text):
    """Blanks, tabs and line breaks folded into single blanks: one review a line."""
    return " ".join(text.split())


def read_reviews(path):
    """Rows `cat,label,review` of a UTF-8 CSV (optionally xz-compressed).
    Empty reviews are skipped; a text that occurs more than once is kept once,
    with the label most of its copies carry (the first on a tie)."""
    opener = lzma.open if path.endswith(".xz") else open
    with opener(path, "rb") as raw:
        rows = csv.DictReader(io.TextIOWrapper(raw, encoding="utf-8-sig", newline=""))
        seen = {}
        for row in rows:
            text = one_line(row.get("review") or "")
            if not text:
                continue
            key = (row["cat"], text)
            entry = seen.setdefault(key, [0, 0])
            entry[int(row["label"])] += 1
    reviews = []
    for (category, text), (negative, positive) in seen.items():
        reviews.append(Review(category, 1 if positive > negative else 0, text))
    return reviews


def split(reviews, seed=SEED, share=DEV_SHARE):
    """A fixed, seeded development share of every category and label (the rest
    is for training). A text written in two categories stays on one side."""
    groups = {}
    for r in reviews:
        groups.setdefault((r.category, r.label), []).append(r)
    rng = random.Random(seed)
    dev_texts = set()
    for key in sorted(groups):
        group = sorted(groups[key], key=lambda r: r.text)
        rng.shuffle(group)
        dev_texts.update(r.text for r in group[:round(len(group) * share)])
    train = [r for r in reviews if r.text not in dev_texts]
    dev = [r for r in reviews if r.text in dev_texts]
    return train, dev
