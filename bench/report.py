#!/usr/bin/env python3
"""Prints the table of bench/run.sh: medians of hyperfine's runs, the target ratios, peak memory.

A ratio between two commands timed in the same rounds is the median of the rounds' ratios.

Arguments: scratch folder, size of the large mailbox in MiB, peak resident KiB of
yubin -d on 1 MiB, -d on the large mailbox, -b on it and the default check with no unread
message, the machine's load averages, the state of the page cache, and "nmh" when nmh
scan took part. Exits 1 when a target is missed.
"""

import datetime
import glob
import json
import os
import platform
import statistics
import sys


def machine():
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%s, %d CPUs, %s %s" % (model, os.cpu_count() or 0, platform.system(), platform.release())


def simd_form():
    """The form of the body skip that yubin chooses at start: the widest the CPU runs."""
    if platform.machine() not in ("x86_64", "AMD64"):
        return "plain (no SIMD form for %s)" % platform.machine()
    flags = set()
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("flags"):
                    flags = set(line.split(":", 1)[1].split())
                    break
    except OSError:
        pass
    for flag, name in (("avx512bw", "AVX-512BW"), ("avx2", "AVX2")):
        if flag in flags:
            return name
    return "SSE2"


def main():
    scratch, big_mib = sys.argv[1], int(sys.argv[2])
    mem_mib, mem_big, mem_big_b, mem_none = (int(v) for v in sys.argv[3:7])
    load = sys.argv[7]
    cache = sys.argv[8]
    with_nmh = len(sys.argv) > 9 and sys.argv[9] == "nmh"

    times = {}  # every timed run of every round, by command
    cpu = {}  # each round's mean user and system time, by command
    rounds = []  # each round of the long commands: its median time, by command
    for group in ("long", "mid", "short"):
        for name in sorted(glob.glob(os.path.join(scratch, "times-%s-*.json" % group))):
            with open(name) as f:
                results = json.load(f)["results"]
            for result in results:
                command = result.get("command_name", result["command"])
                times.setdefault(command, []).extend(result["times"])
                cpu.setdefault(command, []).append((result["user"], result["system"]))
            if group == "long":
                rounds.append({r.get("command_name", r["command"]): statistics.median(r["times"])
                               for r in results})
    medians = {command: statistics.median(runs) for command, runs in times.items()}

    def ratio(first, second):
        """first / second: the median of the rounds' ratios where both ran in each round
        (the machine's speed then weighs on both alike), else the ratio of the medians."""
        paired = [r[first] / r[second] for r in rounds if first in r and second in r]
        if len(paired) == len(rounds) and paired:
            return statistics.median(paired)
        return medians[first] / medians[second]

    def size(name):
        with open(os.path.join(scratch, name + ".json")) as f:
            return json.load(f)["crlf_bytes"]

    big = "%d MiB" % big_mib if big_mib % 1024 else "%d GiB" % (big_mib // 1024)
    files = {
        "cat": big, "wc -l": big, "dd": big, "floor pass": big, "yubin -d": big, "yubin -b": big,
        "yubin, unread first": big, "yubin, unread last": big, "yubin, none unread": big,
        "yubin -d, smaller": "%d MiB" % (big_mib * 100 // 1024),
        "yubin, none unread, smaller": "%d MiB" % (big_mib * 100 // 1024),
        "yubin, unread first, 1 KiB": "%d bytes" % size("kib_first"),
        "awk one-liner (LF)": big + " LF", "nmh scan -file (LF)": big + " LF",
        "yubin -d, before": big, "yubin -b, before": big,
    }
    print("Machine: %s" % machine())
    print("Date: %s UTC" % datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M"))
    print("Load average (1, 5, 15 minutes) before and after: %s" % load)
    print("Body skip: %s" % simd_form())
    print("Page cache: %s" % cache)
    print()
    print("| command | mailbox | runs | median | middle half | user | system | vs `wc -l` | vs floor "
          "| vs `dd` |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for name, median in medians.items():
        user = statistics.median(u for u, _ in cpu[name])
        system = statistics.median(s for _, s in cpu[name])
        quartiles = statistics.quantiles(times[name], n=4) if len(times[name]) > 1 else [median] * 3
        print("| %s | %s | %d | %.4f s | %.4f–%.4f s | %.4f s | %.4f s | %.2f | %.2f | %.2f |" % (
            name, files.get(name, ""), len(times[name]), median, quartiles[0], quartiles[2], user,
            system, ratio(name, "wc -l"), ratio(name, "floor pass"), ratio(name, "dd")))
    print()

    targets = []

    def target(what, value, limit, at_most=True, unit="", digits=2):
        met = value <= limit if at_most else value >= limit
        targets.append(met)
        print("| %s | %.*f%s | %s %s%s | %s |" % (what, digits, value, unit, "≤" if at_most else "≥",
                                                  limit, unit, "met" if met else "MISSED"))

    print("| target | measured | limit | |")
    print("|---|---:|---:|---|")
    for option in ("-d", "-b"):
        target("`yubin %s` / `wc -l`" % option, ratio("yubin " + option, "wc -l"), 1.0)
        target("`yubin %s` / floor pass" % option, ratio("yubin " + option, "floor pass"), 1.35)
    # "As fast as -b", within the spread of two runs side by side.
    target("none unread / `yubin -b`", ratio("yubin, none unread", "yubin -b"), 1.05)
    peer = "nmh scan -file (LF)" if with_nmh else "awk one-liner (LF)"
    target("%s / `yubin -d`" % peer, ratio(peer, "yubin -d"), 4.0, at_most=False)
    target("%s / `yubin -b`" % peer, ratio(peer, "yubin -b"), 4.0, at_most=False)
    target("unread first: %s / 1 KiB" % big,
           medians["yubin, unread first"] / medians["yubin, unread first, 1 KiB"], 1.2)
    target("none unread / `wc -l`", ratio("yubin, none unread", "wc -l"), 2.0)
    mid = big_mib * 100 // 1024
    target("`yubin -d`: %s / %d MiB" % (big, mid),
           medians["yubin -d"] / medians["yubin -d, smaller"], 11.0)
    target("none unread: %s / %d MiB" % (big, mid),
           medians["yubin, none unread"] / medians["yubin, none unread, smaller"], 11.0)
    for what, kib in (("-d, 1 MiB", mem_mib), ("-d, " + big, mem_big), ("-b, " + big, mem_big_b),
                      ("none unread, " + big, mem_none)):
        target("peak resident, %s" % what, kib / 1024, 4.0, unit=" MiB")
    # "The same": memory that grew with the mailbox would show in MiB here. The buffers are
    # of fixed size, but a long listing touches all of the 64 KiB output buffer where a
    # short one touches a page or two, and the figure of a run varies by some 100 KiB.
    target("peak resident, -d: %s against 1 MiB" % big, abs(mem_big - mem_mib), 256,
           unit=" KiB", digits=0)
    if not with_nmh:
        print()
        print("nmh is not installed (apt-get install nmh); the awk one-liner stands in for it.")
    sys.exit(0 if all(targets) else 1)


if __name__ == "__main__":
    main()
