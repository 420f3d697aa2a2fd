#!/usr/bin/python3
"""kavel.dask.segment_files throughput on a local Dask cluster of 1 and 2
worker processes.

The bakeoff test text, repeated to about --mb megabytes, is cut into --files
files; the cluster segments them (tagged, as kavel-segment writes) into a
temporary folder. Each worker starts its engine before the clock starts. Each
figure is the best of --runs runs: MB of input per second of wall time, and
per CPU second of the workers (their processes' user + system time, all
workers together), with the speed-up of 2 workers against 1 in wall time and
in the CPU time of the busiest worker (the wall time the run would take with
a free core for each worker).

Before and after, the same files are segmented by the tasks' own code in one
process pinned to each of the first two CPUs: the machine's ceiling for two
workers is the sum of the two speeds against the faster one (CPUs of a
virtual machine need not run at the same speed).

    /usr/bin/python3 bench/dask_segment.py [--build build] [--mb 4] [--files 16] [--runs 3]

Run it on an otherwise idle machine with at least two cores: wall-clock
rates follow the load.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def worker_cpu():
    return time.process_time()


def start_engine():
    from kavel import _library
    _library.engine()


def pinned_run(cpu, out_dir, paths):
    """Segments the files as the tasks do, on one CPU; prints the CPU time."""
    os.sched_setaffinity(0, {cpu})
    from kavel import _library, dask
    _library.engine()
    start = time.process_time()
    dask._segment_group(paths, [os.path.join(out_dir, os.path.basename(p)) for p in paths], 1,
                        None)
    print(time.process_time() - start)


def cpu_speeds(paths, out_dir, megabytes):
    """MB/s of the tasks' code on each of the first two CPUs, best of 2."""
    speeds = []
    for cpu in sorted(os.sched_getaffinity(0))[:2]:
        times = [float(subprocess.run([sys.executable, __file__, "--pinned", str(cpu), out_dir,
                                       *paths], check=True, capture_output=True,
                                      text=True).stdout) for _ in range(2)]
        speeds.append(megabytes / min(times))
    text = ", ".join(f"CPU{k} {speed:.2f} MB/s" for k, speed in enumerate(speeds))
    if len(speeds) == 2:
        text += f"; ceiling for 2 workers {sum(speeds) / max(speeds):.2f}x the faster CPU"
    print(f"one process pinned to each CPU: {text}")


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--pinned":
        pinned_run(int(sys.argv[2]), sys.argv[3], sys.argv[4:])
        return
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--text", default=os.path.join(HERE, "..", "..", "shared", "bench", "pku",
                                                       "pku_test.utf8"))
    parser.add_argument("--mb", type=float, default=4.0)
    parser.add_argument("--files", type=int, default=16)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    os.environ.setdefault("KAVEL_LIB_DIR", os.path.abspath(os.path.join(args.build, "src",
                                                                        "kavel")))
    os.environ.setdefault("KAVEL_DATA", os.path.abspath(args.build))
    package = os.path.abspath(os.path.join(HERE, "..", "python"))
    os.environ["PYTHONPATH"] = package + os.pathsep + os.environ.get("PYTHONPATH", "")
    sys.path.insert(0, package)
    import distributed
    import kavel.dask

    with open(args.text, encoding="utf-8") as stream:
        base = stream.read().splitlines()
    with tempfile.TemporaryDirectory() as tmp:
        lines, size = [], 0
        while size < args.mb * 1e6:
            for line in base:
                lines.append(line)
                size += len(line.encode("utf-8")) + 1
        paths = []
        per_file = -(-len(lines) // args.files)
        for k in range(args.files):
            path = os.path.join(tmp, f"part{k:03d}.txt")
            with open(path, "w", encoding="utf-8") as out:
                out.write("\n".join(lines[k * per_file:(k + 1) * per_file]) + "\n")
            paths.append(path)
        megabytes = sum(os.path.getsize(p) for p in paths) / 1e6
        print(f"text: {megabytes:.2f} MB in {len(paths)} files; best of {args.runs} runs")
        pinned_out = os.path.join(tmp, "pinned")
        os.makedirs(pinned_out)
        cpu_speeds(paths, pinned_out, megabytes)
        walls, busiest = {}, {}
        for workers in (1, 2):
            with distributed.LocalCluster(n_workers=workers, threads_per_worker=1,
                                          processes=True, dashboard_address=None,
                                          silence_logs=40) as cluster, \
                    distributed.Client(cluster) as client:
                client.run(start_engine)
                runs = []
                for run in range(args.runs):
                    out = os.path.join(tmp, f"out{workers}-{run}")
                    before = client.run(worker_cpu)
                    start = time.perf_counter()
                    kavel.dask.segment_files(client, paths, out)
                    wall = time.perf_counter() - start
                    after = client.run(worker_cpu)
                    spent = [after[w] - before[w] for w in after]
                    runs.append((wall, sum(spent), max(spent)))
                walls[workers] = min(r[0] for r in runs)
                busiest[workers] = min(r[2] for r in runs)
                cpu = min(r[1] for r in runs)
                print(f"{workers} worker{'s' if workers > 1 else ' '}: "
                      f"{megabytes / walls[workers]:6.2f} MB/s wall, "
                      f"{megabytes / cpu:6.2f} MB per worker CPU s, "
                      f"{megabytes / busiest[workers]:6.2f} MB per CPU s of the busiest worker")
        print(f"2 workers against 1: {walls[1] / walls[2]:.2f}x wall, "
              f"{busiest[1] / busiest[2]:.2f}x busiest worker's CPU time")
        cpu_speeds(paths, pinned_out, megabytes)


if __name__ == "__main__":
    main()
