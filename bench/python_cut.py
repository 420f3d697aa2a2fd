#!/usr/bin/python3
"""kavel.cut throughput from Python on 1 and 2 threads, and its overhead
against kavel-segment.

The bakeoff test text, repeated to about --mb megabytes, is cut line by line,
first on one thread, then with the lines dealt out to two threads: with a
call of kavel.cut per line, and with kavel.cut_texts on blocks of --block
lines. Each figure is the best of --runs runs: MB of UTF-8 input per second
of wall time, per CPU second of the whole process (all threads), and per CPU
second of the busiest thread (as the engine calls let other threads run,
that is the wall time with a free core for each thread). The reference is
`kavel-segment --no-tag`: the CPU time of a run over the text three times
less that of a run over it once (which takes out the start-up), best of
--runs each; the overhead is the CPU time per MB of each way on one thread
against the program's.

    /usr/bin/python3 bench/python_cut.py [--build build] [--mb 2] [--block 100] [--runs 3]
"""
import argparse
import os
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def program_cpu(cmd, path):
    with open(path, "rb") as src:
        proc = subprocess.Popen(cmd, stdin=src, stdout=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{cmd[0]} failed")
    return usage.ru_utime + usage.ru_stime


def timed(cut, items, threads):
    """(wall s, CPU s of the process, CPU s of the busiest thread) of cutting
    the items (lines, or blocks of lines) on the given number of threads."""
    shares = [items[k::threads] for k in range(threads)]
    spent = [0.0] * threads

    def work(index):
        start = time.thread_time()
        for item in shares[index]:
            cut(item)
        spent[index] = time.thread_time() - start

    workers = [threading.Thread(target=work, args=(k,)) for k in range(threads)]
    wall, cpu = time.perf_counter(), time.process_time()
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    return time.perf_counter() - wall, time.process_time() - cpu, max(spent)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--text", default=os.path.join(HERE, "..", "..", "shared", "bench", "pku",
                                                       "pku_test.utf8"))
    parser.add_argument("--mb", type=float, default=2.0)
    parser.add_argument("--block", type=int, default=100)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    os.environ.setdefault("KAVEL_LIB_DIR", os.path.join(args.build, "src", "kavel"))
    os.environ.setdefault("KAVEL_DATA", args.build)
    sys.path.insert(0, os.path.join(HERE, "..", "python"))
    import kavel

    with open(args.text, encoding="utf-8") as stream:
        base = stream.read().splitlines()
    lines = []
    size = 0
    while size < args.mb * 1e6:
        for line in base:
            lines.append(line)
            size += len(line.encode("utf-8")) + 1
    megabytes = size / 1e6
    kavel.init()
    kavel.cut(lines[0])

    blocks = [lines[k:k + args.block] for k in range(0, len(lines), args.block)]
    ways = {"kavel.cut, a call a line": (kavel.cut, lines),
            f"kavel.cut_texts, {args.block} lines a call": (kavel.cut_texts, blocks)}

    program = os.path.join(args.build, "src", "programs", "kavel_segment", "kavel-segment")
    cmd = [program, "--data", args.build, "-q", "--no-tag"]
    print(f"text: {megabytes:.2f} MB, {len(lines)} lines; best of {args.runs} runs")
    results = {}
    with tempfile.TemporaryDirectory() as tmp:
        once = os.path.join(tmp, "once.txt")
        thrice = os.path.join(tmp, "thrice.txt")
        with open(once, "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
        with open(thrice, "w", encoding="utf-8") as out:
            out.write(("\n".join(lines) + "\n") * 3)
        for way, (cut, items) in ways.items():
            for threads in (1, 2):
                runs = [timed(cut, items, threads) for _ in range(args.runs)]
                results[way, threads] = [min(r[k] for r in runs) for k in range(3)]
                wall, cpu, busiest = results[way, threads]
                print(f"{way}, {threads} thread{'s' if threads > 1 else ' '}: "
                      f"{megabytes / wall:6.2f} MB/s wall, {megabytes / cpu:6.2f} MB per CPU s, "
                      f"{megabytes / busiest:6.2f} MB per CPU s of the busiest thread")
            print(f"{way}, 2 threads against 1: "
                  f"{results[way, 1][0] / results[way, 2][0]:.2f}x wall, "
                  f"{results[way, 1][2] / results[way, 2][2]:.2f}x busiest thread's CPU time")
        cpu = (min(program_cpu(cmd, thrice) for _ in range(args.runs))
               - min(program_cpu(cmd, once) for _ in range(args.runs))) / 2
    print(f"kavel-segment --no-tag: {megabytes / cpu:6.2f} MB per CPU s")
    for way in ways:
        print(f"overhead of {way} (CPU per MB, 1 thread): {results[way, 1][1] / cpu - 1:+.0%}")


if __name__ == "__main__":
    main()
