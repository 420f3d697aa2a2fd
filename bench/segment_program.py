#!/usr/bin/env python3
"""kavel-segment on large input: peak memory against line length, and the
time of JSON output against plain output.

Memory: one line of N repeated characters ("啊", or the full-width comma "，")
is segmented and the peak resident memory of the process is reported, next to
the peak of a run over an empty input (the loaded data set). The line lengths
default to 10^5, 10^6 and 3 x 10^6 characters.

Time: the bakeoff test text, repeated to about --mb megabytes, is segmented
with and without --json; the CPU time (user + system) of each run and their
ratio are reported, and with --jobs also the wall time of -j N.

    python3 bench/segment_program.py [--build build] [--program PATH]
        [--lengths 100000,1000000,3000000] [--mb 20] [--jobs 2]

--program measures another build of the program against the same data set.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time


def run(cmd, stdin_path, stdout=subprocess.DEVNULL):
    """Runs cmd on a file; returns (exit status, peak RSS in MB, CPU s, wall s)."""
    start = time.time()
    with open(stdin_path, "rb") as src:
        proc = subprocess.Popen(cmd, stdin=src, stdout=stdout, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
    wall = time.time() - start
    return (os.waitstatus_to_exitcode(status), usage.ru_maxrss / 1024.0,
            usage.ru_utime + usage.ru_stime, wall)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--program", default=None)
    parser.add_argument("--lengths", default="100000,1000000,3000000")
    parser.add_argument("--mb", type=float, default=20.0)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--text", default=os.path.join(here, "..", "..", "shared", "bench", "pku",
                                                       "pku_test.utf8"))
    args = parser.parse_args()
    program = args.program or os.path.join(args.build, "src", "programs", "kavel_segment",
                                           "kavel-segment")
    base = [program, "--data", args.build, "-q"]
    with tempfile.TemporaryDirectory() as tmp:
        empty = os.path.join(tmp, "empty")
        open(empty, "wb").close()
        _, rss0, _, _ = run(base, empty)
        print(f"data set loaded (empty input): peak {rss0:.1f} MB")
        print("line of N characters      peak MB   above data set   CPU s")
        for ch, name in (("啊", "啊"), ("，", "，")):
            for n in [int(x) for x in args.lengths.split(",")]:
                if ch == "，" and n != 1000000:
                    continue
                path = os.path.join(tmp, "line")
                with open(path, "w", encoding="utf-8") as out:
                    out.write(ch * n + "\n")
                status, rss, cpu, _ = run(base, path)
                flag = "" if status == 0 else f"  (exit {status})"
                print(f"{n:>9} x {name}          {rss:8.1f}   {rss - rss0:10.1f}   {cpu:7.2f}{flag}")
        if not os.path.exists(args.text):
            print(f"no text at {args.text}; time comparison skipped")
            return 0
        text = open(args.text, "rb").read()
        big = os.path.join(tmp, "big")
        with open(big, "wb") as out:
            size = 0
            while size < args.mb * 1e6:
                out.write(text)
                size += len(text)
        print(f"\ntext of {size / 1e6:.1f} MB (the bakeoff test repeated)")
        _, rss_p, plain, wall_p = run(base, big)
        _, rss_j, json_cpu, wall_j = run(base + ["--json"], big)
        print(f"plain: {plain:7.2f} s CPU  {wall_p:7.2f} s wall  peak {rss_p:.1f} MB")
        print(f"json:  {json_cpu:7.2f} s CPU  {wall_j:7.2f} s wall  peak {rss_j:.1f} MB"
              f"  ratio {json_cpu / plain:.2f}")
        if args.jobs > 1:
            _, rss_n, cpu_n, wall_n = run(base + ["-j", str(args.jobs)], big)
            print(f"-j {args.jobs}: {cpu_n:7.2f} s CPU  {wall_n:7.2f} s wall  peak {rss_n:.1f} MB"
                  f"  wall speed-up {wall_p / wall_n:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
