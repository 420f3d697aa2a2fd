#!/usr/bin/python3
"""kavel-words on one long line: peak memory above the loaded data set.

    python3 bench/words_memory.py [--program PATH] [--data build] [--mb 10,50,100]
                                  [--command keywords]

Writes a single line of the given sizes (megabytes of news text repeated
without line breaks) and reports, for each, the peak resident memory of
`kavel-words COMMAND` against that of an empty input (the loaded data set),
its ratio to the input size and the CPU time (user + system).
"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def run(program, data, command, path):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    p = subprocess.run([program, command, "--data", data, path], stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if p.returncode != 0:
        sys.exit("kavel-words failed: " + p.stderr.decode()[-300:])
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return after.ru_maxrss, cpu


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(
        HERE, "..", "build", "src", "programs", "kavel_words", "kavel-words"))
    parser.add_argument("--data", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--mb", default="10,50,100")
    parser.add_argument("--command", default="keywords")
    args = parser.parse_args()
    with open(os.path.join(HERE, "..", "samples", "news.txt"), encoding="utf-8") as f:
        unit = f.read().replace("\n", "").encode("utf-8")
    work = tempfile.mkdtemp(prefix="kavel_words_memory_")
    empty = os.path.join(work, "empty.txt")
    open(empty, "wb").close()
    # Each measurement runs in a child of its own, so ru_maxrss is its peak.
    def measure(path):
        out = subprocess.run([sys.executable, __file__, "--child", args.program, args.data,
                              args.command, path], capture_output=True, text=True)
        if out.returncode != 0:
            sys.exit(out.stderr)
        rss, cpu = out.stdout.split()
        return int(rss), float(cpu)
    base, _ = measure(empty)
    print("data set loaded: %.1f MB" % (base / 1024))
    print("%8s %14s %10s %8s" % ("input MB", "above data MB", "x input", "CPU s"))
    for mb in [float(x) for x in args.mb.split(",")]:
        path = os.path.join(work, "line.txt")
        size = int(mb * 10 ** 6)
        with open(path, "wb") as f:
            f.write((unit * (size // len(unit) + 1))[:size])
        rss, cpu = measure(path)
        above = (rss - base) / 1024
        print("%8.0f %14.1f %10.1f %8.2f" % (mb, above, above / mb, cpu))
        os.remove(path)
    os.remove(empty)
    os.rmdir(work)


if __name__ == "__main__":
    if len(sys.argv) == 6 and sys.argv[1] == "--child":
        rss, cpu = run(*sys.argv[2:])
        print(rss, cpu)
    else:
        main()
