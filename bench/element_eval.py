#!/usr/bin/env python3
"""Document elements on held-out days of the annotated corpus.

For each day: train the core tables without it (as bench/heldout_eval.py
does), compile a data set from them, run every paragraph of the day through
libVantrel (VT_ParseDocE, UTF-8, one paragraph = one document) and compare
the lists with the annotation:

  persons        the distinct names tagged nr (surname and given name joined)
  places         the distinct words and bracketed compounds tagged ns
  organisations  the distinct words and bracketed compounds tagged nt
  countries,     the countries and provinces that the gold places are or lie
  provinces      in, walked up the project's gazetteer (data/location)

Precision and recall are summed over the documents of a day (micro), then
reported per day and as the mean over the days.

    python3 bench/element_eval.py [--days 19980105,19980112,19980119,19980126]
                                  [--build build] [--work build/elements]
                                  [--no-train]
"""
import argparse
import ctypes
import json
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import heldout_eval as H  # noqa: E402

REPO = H.REPO
DAYS = "19980105,19980112,19980119,19980126"
MASK = 0x1 | 0x2 | 0x4 | 0x10 | 0x100 | 0x4000
LISTS = [("persons", 0), ("places", 1), ("organisations", 2), ("countries", 6),
         ("provinces", 7)]
NAME_TAGS = {"nr", "nrf", "nrj"}
BRACKET = re.compile(r"\[([^\]]*)\]([a-z]+)")


def gazetteer():
    loc = os.path.join(REPO, "data", "location")
    level, parent = {}, {}
    with open(os.path.join(loc, "location.txt"), encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2:
                level[parts[0]] = int(parts[1])
    with open(os.path.join(loc, "location_parent.txt"), encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2:
                parent[parts[0]] = parts[1]
    return level, parent


def regions(places, level, parent):
    countries, provinces = set(), set()
    for name in places:
        seen = set()
        while name in level and name not in seen:
            seen.add(name)
            if level[name] == 1:
                countries.add(name)
            elif level[name] == 2:
                provinces.add(name)
            name = parent.get(name)
    return countries, provinces


def gold_sets(gold_line, fine_line, level, parent):
    persons = {w for w, t in H.parse_fine(fine_line) if t in NAME_TAGS}
    places, orgs = set(), set()
    for inner, tag in BRACKET.findall(gold_line):
        words = "".join(f.rpartition("/")[0] for f in inner.split())
        if tag == "ns":
            places.add(words)
        elif tag == "nt":
            orgs.add(words)
    for word, tag in H.parse_gold(gold_line):
        if tag == "ns":
            places.add(word)
        elif tag == "nt":
            orgs.add(word)
    countries, provinces = regions(places, level, parent)
    return {"persons": persons, "places": places, "organisations": orgs,
            "countries": countries, "provinces": provinces}


def analyse(build, work, day):
    """Runs in a child process: the lists of every paragraph, as JSON lines."""
    lib = ctypes.CDLL(os.path.join(build, "src", "vantrel", "libVantrel.so"))
    lib.VT_Init.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p]
    lib.VT_ParseDocE.restype = ctypes.c_size_t
    lib.VT_ParseDocE.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_bool, ctypes.c_uint]
    lib.VT_GetResult.restype = ctypes.c_char_p
    lib.VT_GetResult.argtypes = [ctypes.c_size_t, ctypes.c_int]
    lib.VT_ReleaseHandle.argtypes = [ctypes.c_size_t]
    lib.VT_GetLastErrMsg.restype = ctypes.c_char_p
    if lib.VT_Init(work.encode(), 1, None) != 1:
        raise SystemExit("VT_Init failed: %s" % lib.VT_GetLastErrMsg())
    with open(os.path.join(work, day + ".txt"), encoding="utf-8") as f:
        for line in f:
            handle = lib.VT_ParseDocE(line.rstrip("\n").encode("utf-8"), b"", False, MASK)
            out = {}
            for name, index in LISTS:
                text = (lib.VT_GetResult(handle, index) or b"").decode("utf-8", "replace")
                out[name] = [w for w in text.split("#") if w]
            lib.VT_ReleaseHandle(handle)
            print(json.dumps(out, ensure_ascii=False))
    lib.VT_Exit()


def score_day(work, day, found_lines):
    level, parent = gazetteer()

    def lines(name):
        with open(os.path.join(work, name), encoding="utf-8") as f:
            return [line.rstrip("\n") for line in f]
    gold_lines, fine_lines = lines(day + ".gold.txt"), lines(day + ".fine.txt")
    t = {name: [0, 0, 0] for name, _ in LISTS}  # hits, found, gold
    for i, found_line in enumerate(found_lines):
        found = json.loads(found_line)
        gold = gold_sets(gold_lines[i], fine_lines[i], level, parent)
        for name, _ in LISTS:
            got = set(found[name])
            t[name][0] += len(got & gold[name])
            t[name][1] += len(got)
            t[name][2] += len(gold[name])
    return t, len(found_lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--days", default=DAYS)
    ap.add_argument("--build", default=os.path.join(REPO, "build"))
    ap.add_argument("--work", default=None, help="default BUILD/elements")
    ap.add_argument("--no-train", action="store_true")
    ap.add_argument("--analyse", nargs=2, metavar=("WORK", "DAY"), help=argparse.SUPPRESS)
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    if args.analyse:
        analyse(build, os.path.abspath(args.analyse[0]), args.analyse[1])
        return
    started = time.time()
    results = {}
    for day in args.days.split(","):
        work = os.path.join(os.path.abspath(args.work or os.path.join(build, "elements")), day)
        os.makedirs(work, exist_ok=True)
        if not args.no_train:
            print("training without %s ..." % day, flush=True)
            H.run([sys.executable, os.path.join(REPO, "tools", "trainer", "train.py"),
                   "--holdout-day", day, "--out", os.path.join(work, "tables"),
                   "--holdout-out", work], log=os.path.join(work, "train.log"), cwd=REPO)
            H.build_data(build, work)
        run = subprocess.run([sys.executable, os.path.abspath(__file__), "--build", build,
                              "--analyse", work, day], stdout=subprocess.PIPE, check=True)
        found = [line for line in run.stdout.decode("utf-8").splitlines() if line.strip()]
        results[day], n = score_day(work, day, found)
        print("%s: %d documents" % (day, n))
        for name, _ in LISTS:
            hit, got, want = results[day][name]
            p, r, f1 = H.prf(hit, got, want)
            print("  %-13s P %.4f  R %.4f  F1 %.4f  (%d gold, %d found, %d right)"
                  % (name, p, r, f1, want, got, hit), flush=True)
    print("mean over %d days:" % len(results))
    for name, _ in LISTS:
        ps = [H.prf(*results[d][name])[0] for d in results]
        rs = [H.prf(*results[d][name])[1] for d in results]
        print("  %-13s P %.4f  R %.4f" % (name, sum(ps) / len(ps), sum(rs) / len(rs)))
    print("took %.1f s" % (time.time() - started))


if __name__ == "__main__":
    main()
