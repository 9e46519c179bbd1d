#!/usr/bin/env python3
"""Times two or more commands in turns, each run pinned to one CPU, and reports each one's
median wall time and mean CPU time, and the mean difference of its CPU time from the first
command's, run by run, with the standard error of that mean.

   bench/paired.py [--cpu N] [--runs N] COMMAND COMMAND...

Each COMMAND is one argument, split at blanks (no shell), run in the current folder with
its output thrown away. The commands run once each per round, in turns whose order flips
from round to round, after one round not counted. Two builds that read the same file alike
spend the same system time, so the difference of their CPU times is the difference of
their user times; that sum is counted exactly, where the kernel's split of it into user and
system time is sampled.
"""

import argparse
import os
import statistics
import time


def run_once(argv, cpu, devnull):
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        os.dup2(devnull, 1)
        os.sched_setaffinity(0, {cpu})
        os.execvp(argv[0], argv)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if not os.WIFEXITED(status):
        raise SystemExit(f"paired: {' '.join(argv)} did not exit")
    return wall, usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cpu", type=int, default=0)
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("commands", nargs="+")
    args = parser.parse_args()
    commands = [c.split() for c in args.commands]
    times = [[] for _ in commands]
    devnull = os.open(os.devnull, os.O_WRONLY)
    for round_number in range(args.runs + 1):
        order = list(range(len(commands)))
        if round_number % 2:
            order.reverse()
        for k in order:
            measured = run_once(commands[k], args.cpu, devnull)
            if round_number:
                times[k].append(measured)
    first_cpu = [cpu for _, cpu in times[0]]
    for k, command in enumerate(args.commands):
        wall = [w for w, _ in times[k]]
        cpu = [c for _, c in times[k]]
        line = f"{command}: wall {statistics.median(wall) * 1000:.2f} ms (median), " \
               f"CPU {statistics.mean(cpu) * 1000:.2f} ms (mean)"
        if k:
            diff = [c - f for c, f in zip(cpu, first_cpu)]
            error = statistics.stdev(diff) / len(diff) ** 0.5
            line += f", CPU against the first {statistics.mean(diff) * 1000:+.2f} " \
                    f"± {error * 1000:.2f} ms"
        print(line)


if __name__ == "__main__":
    main()
