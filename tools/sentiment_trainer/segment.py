"""Segmentation of reviews with the engine's own program, kavel-segment.

The words are those the library's document scan sees, so the learned scores
are scores of the engine's words and the context rule is applied to the same
neighbours.
"""
import hashlib
import json
import os
import pickle
import subprocess


def program(build):
    return os.path.join(build, "src", "programs", "kavel_segment", "kavel-segment")


def segment(build, texts, jobs=1):
    """(word, tag) lists, one per text; each text must be a single line."""
    if any("\n" in t or "\r" in t for t in texts):
        raise ValueError("texts must be single lines")
    data = ("\n".join(texts) + "\n").encode("utf-8")
    run = subprocess.run([program(build), "--data", build, "--json", "-q", "-j", str(jobs)],
                         input=data, stdout=subprocess.PIPE, check=True)
    out = [[] for _ in texts]
    for line in run.stdout.decode("utf-8").splitlines():
        if not line.strip():
            continue
        record = json.loads(line)
        number = record["line"] - 1
        if 0 <= number < len(out):
            out[number] = [(w["word"], w["pos"]) for w in record["words"]]
    return out


def segment_cached(build, texts, cache_dir, jobs=1):
    """`segment`, kept in `cache_dir` under a key of the texts and of the data
    set's core files, so a rerun on the same build skips the segmentation."""
    key = hashlib.sha256()
    for name in ("CoreDict.pdat", "CoreDict.unig", "BiWord.big", "UserDict.pdat"):
        path = os.path.join(build, "Data", name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                key.update(hashlib.sha256(f.read()).digest())
    key.update("\n".join(texts).encode("utf-8"))
    path = os.path.join(cache_dir, "segmented-%s.pickle" % key.hexdigest()[:16])
    if os.path.exists(path):
        with open(path, "rb") as f:
            return pickle.load(f)
    out = segment(build, texts, jobs)
    os.makedirs(cache_dir, exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        pickle.dump(out, f)
    os.replace(path + ".tmp", path)
    return out
