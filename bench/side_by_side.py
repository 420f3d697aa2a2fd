#!/usr/bin/env python3
"""kavel-segment side by side with open-source segmenters, after start-up.

The bakeoff test text is repeated to about --mb megabytes and cut by every
segmenter on one core, without and with tags, in rounds: each round runs every
segmenter once per mode, so that the figures of a round share the machine's
load. A segmenter's rate after start-up is the input's size in MB (10^6 bytes
of UTF-8) over the CPU seconds (user + system) of the cut alone:

- kavel-segment: the CPU time of the run over the text less that of a run over
  an empty file (start-up and exit), run right after it;
- the peers (scripts/install-peers.sh installs them into build/peers): a Node
  runner (bench/peers/peer_cut.js) loads the segmenter, then times its cut of
  the text line by line with the words written out.

Per mode the best rate of each segmenter over the rounds is reported, and the
ratio of kavel-segment to the fastest peer in each round with their median.
Then the same text as one line (line breaks removed) against the text in
lines, both tagged, for kavel-segment: the ratio of their CPU times after
start-up (1.0: a single line costs nothing extra). The header records the
machine and its load average before and after.

With --cpu N every run (kavel-segment and the peers, with every process they
start) is bound to logical CPU N. Use it where the CPUs of the machine run at
different speeds: unbound runs land on either and their rounds swing with it.

    python3 bench/side_by_side.py [--build build] [--mb 5] [--rounds 3]
        [--peers build/peers] [--program PATH] [--cpu N]

Peers that are not installed are left out with a note.
"""
import argparse
import json
import os
import statistics
import subprocess
import tempfile


# The logical CPU every run is bound to (--cpu); None leaves runs unbound.
PINNED_CPU = None


def pin():
    if PINNED_CPU is not None:
        os.sched_setaffinity(0, {PINNED_CPU})


def cpu_run(cmd, stdin_path=None):
    """Runs cmd with its output discarded; returns (CPU seconds, stderr text)."""
    src = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    try:
        proc = subprocess.Popen(cmd, stdin=src, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                preexec_fn=pin)
        err = proc.stderr.read().decode("utf-8", "replace")
        _, status, usage = os.wait4(proc.pid, 0)
    finally:
        if stdin_path:
            src.close()
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(" ".join(cmd) + " failed: " + err[-500:])
    return usage.ru_utime + usage.ru_stime, err


def machine():
    model = "?"
    with open("/proc/cpuinfo", encoding="utf-8") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return f"{model}, {os.cpu_count()} logical CPUs"


def load():
    with open("/proc/loadavg", encoding="utf-8") as f:
        return " ".join(f.read().split()[:3])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--program", default=None)
    parser.add_argument("--peers", default=None, help="directory the peers were installed into")
    parser.add_argument("--mb", type=float, default=5.0)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--text", default=os.path.join(here, "..", "..", "shared", "bench", "pku",
                                                       "pku_test.utf8"))
    parser.add_argument("--cpu", type=int, default=None,
                        help="bind every run to this logical CPU")
    args = parser.parse_args()
    if args.cpu is not None:
        if args.cpu not in os.sched_getaffinity(0):
            parser.error(f"--cpu {args.cpu}: not a CPU this process may run on "
                         f"({sorted(os.sched_getaffinity(0))})")
        global PINNED_CPU
        PINNED_CPU = args.cpu
    program = args.program or os.path.join(args.build, "src", "programs", "kavel_segment",
                                           "kavel-segment")
    peers_dir = os.path.abspath(args.peers or os.path.join(args.build, "peers"))
    runner = os.path.join(here, "peers", "peer_cut.js")

    peers = []
    for name, module in (("cpp", "nodejieba"), ("rust", "@node-rs/jieba")):
        if os.path.isdir(os.path.join(peers_dir, "node_modules", module)):
            peers.append(name)
        else:
            print(f"note: peer {name} ({module}) not installed in {peers_dir}; "
                  "scripts/install-peers.sh installs it")

    with open(args.text, "rb") as f:
        base = f.read()
    with tempfile.TemporaryDirectory() as tmp:
        text = os.path.join(tmp, "text.txt")
        one_line = os.path.join(tmp, "one_line.txt")
        empty = os.path.join(tmp, "empty.txt")
        data = base * max(1, int(args.mb * 1e6 / len(base) + 0.5))
        with open(text, "wb") as f:
            f.write(data)
        with open(one_line, "wb") as f:
            f.write(data.replace(b"\r", b"").replace(b"\n", b""))
        open(empty, "wb").close()
        mb = len(data) / 1e6
        kavel = [program, "--data", args.build, "-q"]

        print(f"machine: {machine()}; load average {load()}")
        where = f"bound to CPU {args.cpu}" if args.cpu is not None else "unbound"
        print(f"text: {args.text} repeated to {mb:.2f} MB; {args.rounds} rounds; CPU time, one core, "
              f"{where}")

        def kavel_after_startup(extra, path):
            busy, _ = cpu_run(kavel + extra + [path])
            idle, _ = cpu_run(kavel + extra + [empty])
            return max(busy - idle, 1e-6), idle

        def peer_after_startup(name, mode, path):
            env_path = os.path.join(peers_dir, "node_modules")
            _, err = cpu_run(["env", "NODE_PATH=" + env_path, "node", runner, name, mode, path])
            report = json.loads(err.strip().splitlines()[-1])
            return max(report["cut"], 1e-6), report["startup"]

        for mode, extra in (("cut", ["--no-tag"]), ("tag", [])):
            rates = {"kavel": [], **{p: [] for p in peers}}
            starts = {"kavel": [], **{p: [] for p in peers}}
            ratios = []
            for _ in range(args.rounds):
                seconds, start = kavel_after_startup(extra, text)
                rates["kavel"].append(mb / seconds)
                starts["kavel"].append(start)
                for p in peers:
                    seconds, start = peer_after_startup(p, mode, text)
                    rates[p].append(mb / seconds)
                    starts[p].append(start)
                if peers:
                    ratios.append(rates["kavel"][-1] / max(rates[p][-1] for p in peers))
            print(f"\n{mode}: MB/s after start-up (best of rounds)   start-up CPU s (best)")
            for name in rates:
                print(f"  {name:<6} {max(rates[name]):8.2f}   [{', '.join(f'{r:.2f}' for r in rates[name])}]"
                      f"   {min(starts[name]):.3f}")
            if ratios:
                print(f"  kavel / fastest peer per round: {', '.join(f'{r:.2f}' for r in ratios)};"
                      f" median {statistics.median(ratios):.2f}")

        lines_s, one_s = [], []
        for _ in range(args.rounds):
            lines_s.append(kavel_after_startup([], text)[0])
            one_s.append(kavel_after_startup([], one_line)[0])
        print(f"\none line against lines (tagged, CPU s after start-up, best): "
              f"{min(one_s):.3f} / {min(lines_s):.3f} = {min(one_s) / min(lines_s):.2f}")
        print(f"load average after: {load()}")


if __name__ == "__main__":
    main()
