"""The engine's words of texts (kavel-segment --json), gold spans projected
onto them as labels, and spans read back from labels.

A gold span becomes the words that lie mostly inside it: a word belongs to
the span holding more than half of its characters. A span that holds no word
that way (a one-character place inside a two-character word, 中 of 中美), or
whose words reach beyond it (the person 邓小平 of the word 邓小平理论), is
lost to the word-level labeller: its words stay outside any entity, since
labelling them would only teach the labeller spans that can never be
right. project() counts such spans."""

import json
import subprocess

O = 0


def label(kind, part):
    """part: 0 B, 1 I, 2 E, 3 S."""
    return 1 + 4 * kind + part


def segment(kavel_segment, data_dir, texts, path_in, path_out, jobs=2, reuse=False):
    """The words (start, end, text, tag) of each text, offsets in characters."""
    if not reuse:
        with open(path_in, "w", encoding="utf-8") as f:
            for t in texts:
                f.write(t.replace("\n", " ") + "\n")
        with open(path_out, "w", encoding="utf-8") as out:
            subprocess.run(["nice", kavel_segment, "--data", data_dir, "--json", "-q", "-j",
                            str(jobs), path_in], stdout=out, check=True)
    result = []
    with open(path_out, encoding="utf-8") as f:
        for n, line in enumerate(f):
            rec = json.loads(line)
            text = texts[n]
            # byte offset -> character offset
            char_at, b = {}, 0
            for i, ch in enumerate(text):
                char_at[b] = i
                b += len(ch.encode("utf-8"))
            char_at[b] = len(text)
            words = []
            for w in rec["words"]:
                s, e = w["start"], w["start"] + w["length"]
                if s in char_at and e in char_at:
                    words.append((char_at[s], char_at[e], w["word"], w["pos"]))
            result.append(words)
    return result


def project(words, spans):
    """Labels of the words and the number of spans that no word carries."""
    labels = [O] * len(words)
    owner = [-1] * len(words)
    for k, (s, e, _) in enumerate(spans):
        for i, (ws, we, _, _) in enumerate(words):
            if we <= s or ws >= e:
                continue
            overlap = min(we, e) - max(ws, s)
            if 2 * overlap > we - ws:
                owner[i] = k
    lost = 0
    for k, (s, e, kind) in enumerate(spans):
        idx = [i for i in range(len(words)) if owner[i] == k]
        if (not idx or idx != list(range(idx[0], idx[-1] + 1))
                or words[idx[0]][0] != s or words[idx[-1]][1] != e):
            lost += 1
            for i in idx:
                owner[i] = -1
            continue
        if len(idx) == 1:
            labels[idx[0]] = label(kind, 3)
        else:
            labels[idx[0]] = label(kind, 0)
            for i in idx[1:-1]:
                labels[i] = label(kind, 1)
            labels[idx[-1]] = label(kind, 2)
    return labels, lost


def cut_entries(sentences, min_count=2):
    """The words that hold a person's name leaving some of the word out.

    sentences: [(words, gold spans)]. For every word and tag, what its
    characters were: a person's whole name, one person's name inside it (so
    many characters left out before and after), or anything else. Where one
    such cut is more than half of min_count or more sightings, it is kept:
    of a word and tag as "cut=WORD|TAG", and of words tagged as names by
    their tag and last or first character as "cute=TAG|C" and "cuts=TAG|C"
    (entity_model.h). A name-tagged word seen min_count times or more that
    such an affix entry would cut against its own majority gets an entry that
    keeps it whole. Returns the lines of the model's text form (GBK)."""
    seen, affix = {}, {}
    for words, spans in sentences:
        persons = [(s, e) for s, e, kind in spans if kind == 0]
        for ws, we, text, pos in words:
            inside = [(s - ws, we - e) for s, e in persons if s >= ws and e <= we]
            outcome = inside[0] if len(inside) == 1 and inside[0] != (0, 0) else None
            counts = seen.setdefault((text, pos), {})
            counts[outcome] = counts.get(outcome, 0) + 1
            if pos.startswith("nr") and len(text) >= 2:
                for key in (("cute", pos, text[-1]), ("cuts", pos, text[0])):
                    counts = affix.setdefault(key, {})
                    counts[outcome] = counts.get(outcome, 0) + 1

    def majority(counts):
        total = sum(counts.values())
        cut, n = max(counts.items(), key=lambda kv: (kv[1], kv[0] is not None))
        return cut if total >= min_count and 2 * n > total else None

    def gbk(text):
        try:
            return text.encode("gbk") if gbk_field(text) == text.encode("gbk") else None
        except UnicodeEncodeError:
            return None

    lines, affix_cut = [], {}
    for (kind, pos, ch), counts in affix.items():
        cut = majority(counts)
        if cut is not None and gbk(pos) and gbk(ch):
            affix_cut[(kind, pos, ch)] = cut
            lines.append(b"%s=%s|%s\t1:%d 2:%d" % (kind.encode(), gbk(pos), gbk(ch), cut[0], cut[1]))
    for (text, pos), counts in seen.items():
        field, tag = gbk(text), gbk(pos)
        if field is None or tag is None:
            continue  # a blank would be written "_": the engine's key would differ
        cut = majority(counts)
        if cut is not None:
            lines.append(b"cut=%s|%s\t1:%d 2:%d" % (field, tag, cut[0], cut[1]))
        elif sum(counts.values()) >= min_count and pos.startswith("nr") and len(text) >= 2:
            wrong = affix_cut.get(("cute", pos, text[-1])) or affix_cut.get(("cuts", pos, text[0]))
            if wrong is not None:
                lines.append(b"cut=%s|%s\t3:1" % (field, tag))
    lines.sort()
    return lines


def spans_of(words, labels):
    """Character spans (start, end, type) of a labelling; a label may come
    with the bytes (GBK) of its word left out before and after the entity."""
    out, start = [], None
    for i, lab in enumerate(labels):
        if isinstance(lab, tuple):
            lab, before, after = lab
            field = gbk_field(words[i][2])
            s = words[i][0] + len(field[:before].decode("gbk", errors="replace"))
            e = words[i][1] - len(field[len(field) - after:].decode("gbk", errors="replace")) if after else words[i][1]
            out.append((s, e, (lab - 1) // 4))
            start = None
            continue
        if lab <= 0:
            start = None
            continue
        kind, part = (lab - 1) // 4, (lab - 1) % 4
        if part == 3:
            out.append((words[i][0], words[i][1], kind))
            start = None
        elif part == 0:
            start = i
        elif part == 2 and start is not None:
            out.append((words[start][0], words[i][1], kind))
            start = None
    return out


def gbk_field(text):
    """A word or tag as the engine sees it: GBK, no tabs or line breaks."""
    text = "".join("_" if ord(c) < 0x21 else c for c in text)
    return text.encode("gbk", errors="replace")


def write_words(path, sentences):
    """sentences: [(words, labels or None)]"""
    with open(path, "wb") as f:
        for words, labels in sentences:
            if not words:
                continue
            for i, (_, _, text, pos) in enumerate(words):
                f.write(gbk_field(text) + b"\t" + gbk_field(pos))
                if labels is not None:
                    f.write(b"\t" + str(labels[i]).encode())
                f.write(b"\n")
            f.write(b"\n")


def read_labels_text(text):
    out, cur = [], []
    if True:
        for line in text.split("\n"):
            line = line.strip()
            if not line:
                out.append(cur)
                cur = []
            else:
                fields = line.split("\t")
                cur.append(int(fields[0]) if len(fields) < 3 else tuple(int(f) for f in fields[:3]))
    if cur:
        out.append(cur)
    return out
