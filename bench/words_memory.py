#!/usr/bin/python3
"""kavel-words on long texts: peak memory above the loaded data set.

    python3 bench/words_memory.py [--program PATH] [--data build] [--mb 10,50,100]
                                  [--command keywords,newwords,summary,batch]
                                  [--form line,lines]

Writes texts of the given sizes (megabytes of news text repeated, as one line
without line breaks, or as the lines it has) and reports, for each command,
form and size, the peak resident memory (VmHWM) of `kavel-words COMMAND`
against that of a one-word input (the loaded data set), its ratio to the input
size and the CPU time (user + system).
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
    parser.add_argument("--command", default="keywords,newwords,summary,batch")
    parser.add_argument("--form", default="line,lines")
    args = parser.parse_args()
    with open(os.path.join(HERE, "..", "samples", "news.txt"), encoding="utf-8") as f:
        news = f.read()
    units = {"line": news.replace("\n", "").encode("utf-8"), "lines": news.encode("utf-8")}
    work = tempfile.mkdtemp(prefix="kavel_words_memory_")
    empty = os.path.join(work, "word.txt")
    with open(empty, "w", encoding="utf-8") as f:
        f.write("新闻")
    # Each measurement runs in a child of its own, so ru_maxrss is its peak.
    def measure(path, command):
        out = subprocess.run([sys.executable, __file__, "--child", args.program, args.data,
                              command, path], capture_output=True, text=True)
        if out.returncode != 0:
            sys.exit(out.stderr)
        rss, cpu = out.stdout.split()
        return int(rss), float(cpu)
    base, _ = measure(empty, "keywords")
    print("data set loaded: %.1f MB" % (base / 1024))
    print("%-9s %-6s %8s %14s %10s %8s" % ("command", "form", "input MB", "above data MB",
                                         "x input", "CPU s"))
    for form in args.form.split(","):
        unit = units[form]
        for mb in [float(x) for x in args.mb.split(",")]:
            path = os.path.join(work, "text.txt")
            size = int(mb * 10 ** 6)
            with open(path, "wb") as f:
                f.write((unit * (size // len(unit) + 1))[:size])
            for command in args.command.split(","):
                rss, cpu = measure(path, command)
                above = (rss - base) / 1024
                print("%-9s %-6s %8.0f %14.1f %10.1f %8.2f" % (command, form, mb, above,
                                                              above / mb, cpu), flush=True)
            os.remove(path)
    os.remove(empty)
    os.rmdir(work)


if __name__ == "__main__":
    if len(sys.argv) == 6 and sys.argv[1] == "--child":
        rss, cpu = run(*sys.argv[2:])
        print(rss, cpu)
    else:
        main()
