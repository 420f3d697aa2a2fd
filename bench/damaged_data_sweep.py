#!/usr/bin/python3
"""Damaged-data sweep: every file of the built data set, missing, cut to half,
empty and replaced by 64 random bytes, under each program.

    python3 bench/damaged_data_sweep.py [--build build] [--jobs 2] [--timeout 60]
                                        [--programs segment,words,sample[,orbisk]]

Each case is a private data directory of links to the built data set with one
file damaged. A case counts as
  crashed    the program died of a signal,
  hung       it ran past the time limit,
  refused    it ended with an error and a message that names the file,
  unnamed    it ended with an error whose message does not name the file,
  silent     it succeeded but its output differs from the output over the
             intact data set,
  unaffected it succeeded with the same output (the file is not one the
             program uses, or the damage changes nothing it reads).
The summary gives these counts per program; crashed, hung, silent and unnamed
cases are listed one by one.
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile

DAMAGES = ["missing", "half", "empty", "random64"]
KINDS = ["crashed", "hung", "silent", "unnamed", "refused", "unaffected"]
TEXT = ("新华社北京三月五日电 市民王小明说，今天天气很好，北京的公园里人很多。"
        "他认为这次改革非常成功，大家都很满意。\n")


def programs(build, root_text):
    """name -> function(root, work dir) giving the command line."""
    seg = os.path.join(build, "src/programs/kavel_segment/kavel-segment")
    words = os.path.join(build, "src/programs/kavel_words/kavel-words")
    sample = os.path.join(build, "src/programs/vantrel_sample/vantrel-sample")
    orbisk = os.path.join(build, "tests/orbisk/orbisk_sample")
    return {
        "segment": lambda root, work: ([seg, "--data", root, root_text], None),
        "words": lambda root, work: ([words, "keywords", "--data", root, root_text], None),
        "sample": lambda root, work: ([sample, root, os.path.join(work, "text.txt")],
                                      os.path.join(work, "text.txt_Vantrel.txt")),
        "orbisk": lambda root, work: ([orbisk, root], None),
    }


def data_files(data):
    out = []
    for base, _, names in os.walk(data):
        for name in names:
            out.append(os.path.relpath(os.path.join(base, name), data))
    return sorted(out)


def make_root(data, files, broken, damage, seed):
    root = tempfile.mkdtemp(prefix="kavel_sweep_")
    for rel in files:
        target = os.path.join(root, "Data", rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if rel != broken:
            os.symlink(os.path.join(data, rel), target)
            continue
        if damage == "missing":
            continue
        with open(os.path.join(data, rel), "rb") as f:
            content = f.read()
        if damage == "half":
            content = content[:len(content) // 2]
        elif damage == "empty":
            content = b""
        else:
            content = random.Random(seed).randbytes(64)
        with open(target, "wb") as f:
            f.write(content)
    return root


def run(command, result_file, work, timeout):
    text_path = os.path.join(work, "text.txt")
    with open(text_path, "w", encoding="utf-8") as f:
        f.write(TEXT)
    try:
        p = subprocess.run(command, cwd=work, capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return "hung", b"", b""
    out = p.stdout
    if result_file and os.path.exists(result_file):
        with open(result_file, "rb") as f:
            out += f.read()
    # The private directories' names differ from run to run.
    out = out.replace(work.encode(), b"WORK")
    if p.returncode < 0 or p.returncode >= 128 and p.returncode != 255:
        return "crashed", out, p.stderr
    return p.returncode, out, p.stderr


def one_case(args, name, make_command, data, files, rel, damage, seed, reference):
    root = make_root(data, files, rel, damage, seed)
    work = tempfile.mkdtemp(prefix="kavel_sweep_run_")
    try:
        command, result_file = make_command(root, work)
        code, out, err = run(command, result_file, work, args.timeout)
    finally:
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)
    if code in ("hung", "crashed"):
        return name, rel, damage, code, ""
    message = (out + err).decode("utf-8", "replace")
    if code == 0:
        kind = "unaffected" if out.replace(root.encode(), b"ROOT") == reference else "silent"
        return name, rel, damage, kind, ""
    kind = "refused" if os.path.basename(rel) in message else "unnamed"
    return name, rel, damage, kind, message.strip().splitlines()[-1:] and message.strip()[-200:]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--programs", default="segment,words,sample")
    parser.add_argument("--seed", type=int, default=24)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    data = os.path.join(build, "Data")
    if not os.path.isdir(data):
        sys.exit("no data set in " + data)
    files = data_files(data)
    text_dir = tempfile.mkdtemp(prefix="kavel_sweep_text_")
    text = os.path.join(text_dir, "input.txt")
    with open(text, "w", encoding="utf-8") as f:
        f.write(TEXT)
    chosen = {k: v for k, v in programs(build, text).items() if k in args.programs.split(",")}
    references = {}
    for name, make_command in chosen.items():
        work = tempfile.mkdtemp(prefix="kavel_sweep_run_")
        root = make_root(data, files, None, None, 0)
        command, result_file = make_command(root, work)
        code, out, err = run(command, result_file, work, args.timeout)
        if code != 0:
            sys.exit("%s fails over the intact data set: %s" % (name, (out + err).decode()[-300:]))
        references[name] = out.replace(root.encode(), b"ROOT")
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)
    counts = {name: dict.fromkeys(KINDS, 0) for name in chosen}
    notes = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = []
        for n, rel in enumerate(files):
            for d, damage in enumerate(DAMAGES):
                for name, make_command in chosen.items():
                    futures.append(pool.submit(one_case, args, name, make_command, data, files, rel,
                                               damage, args.seed * 1000 + n * 4 + d,
                                               references[name]))
        for future in concurrent.futures.as_completed(futures):
            name, rel, damage, kind, message = future.result()
            counts[name][kind] += 1
            if kind in ("crashed", "hung", "silent", "unnamed"):
                notes.append("%-8s %-10s %-8s %s %s" % (name, kind, damage, rel, message))
    shutil.rmtree(text_dir, ignore_errors=True)
    print("%d files x %d damages" % (len(files), len(DAMAGES)))
    print("%-8s %s" % ("program", " ".join("%10s" % k for k in KINDS)))
    for name in chosen:
        print("%-8s %s" % (name, " ".join("%10d" % counts[name][k] for k in KINDS)))
    for line in sorted(notes):
        print(line)
    bad = sum(counts[n][k] for n in chosen for k in ("crashed", "hung", "silent"))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
