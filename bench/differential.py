#!/usr/bin/env python3
"""Runs two yubin binaries over the same generated mailboxes with every set of options and
compares their standard output byte for byte and their exit status.

   bench/differential.py BEFORE AFTER [--cases N] [--seed S]

The mailboxes are those of bench/gen_mailbox.py (unread mail first, last or none), and
small ones made here of the lines where a faster reading could part from the plain one:
envelope lines that miss one piece, header names cut or in other case, lines around 255
bytes, a Ctrl-Z anywhere, LF alone, many encoded words. Each run is made in a fresh
folder, with the mailbox named relative to it. Prints the count of runs compared; exits 1
at the first difference, with the mailbox kept and named.
"""

import argparse
import base64
import itertools
import os
import random
import shutil
import subprocess
import sys
import tempfile

OPTIONS = ["-b", "-d", "-m", "-o", "-s"]
WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sum", "mon"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
          "Jam", "jan"]
HEADER_NAMES = [b"Subject: ", b"Subject:", b"subject: ", b"Subjec: ", b"Status: ", b"Status:",
                b"status: ", b"Statu: ", b"Kalvento-Brisol-Status: ", b"Kalvento-Brisol-Status:",
                b"Kalvento-Brisol-Statu", b"S", b"", b"Received: ", b"From ", b"X-Status: "]
STATUSES = [b"RO", b"O", b"R", b"", b"U", b"NEW", b"RO extra"]


def jis(rng, pairs):
    return b"\x1b$B" + bytes(rng.randint(0x30, 0x4f) if i % 2 == 0 else rng.randint(0x21, 0x7e)
                             for i in range(2 * pairs)) + b"\x1b(B"


def encoded_words(rng):
    words = []
    for _ in range(rng.randint(1, 12)):
        marker = rng.choice([b"ISO-2022-JP", b"iso-2022-jp", b"ISO-2022-jp", b"US-ASCII"])
        kind = rng.choice([b"B", b"b", b"Q", b"q"])
        text = jis(rng, rng.randint(1, 9)) if rng.random() < 0.7 else b"plain words"
        if kind in (b"B", b"b"):
            body = base64.b64encode(text)
            if rng.random() < 0.1:
                body = body[:-1]
        else:
            body = b"".join(b"=%02X" % c if c < 33 or c > 126 or c in b"=?_" else bytes([c])
                            for c in text)
        words.append(b"=?" + marker + b"?" + kind + b"?" + body + b"?=")
    return rng.choice([b" ", b"", b"  ", b"\t"]).join(words)


def envelope(rng):
    sender = rng.choice([b"taro@example.co.jp", b"Hanako.Sato@mail.example.ne.jp",
                         b"postmaster@example.jp", b"MAILER-DAEMON@relay.example.com",
                         b"nodot@localhost", b"", b"a.b@c", b"x" * rng.randint(200, 300) + b".y@z"])
    weekday, month = rng.choice(WEEKDAYS), rng.choice(MONTHS)
    day, year = rng.randint(1, 31), rng.randint(1980, 2030)
    clock = "%02d:%02d:%02d" % (rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59))
    if rng.random() < 0.7:
        date = "%s %s %2d %s %d" % (weekday, month, day, clock, year)
    else:
        date = "%s, %02d %s %d %s +0900" % (weekday, day, month, year, clock)
    line = b"From " + sender + rng.choice([b" ", b"  ", b""]) + date.encode()
    cut = rng.random()
    if cut < 0.15:  # one piece missing or moved
        piece = rng.choice([b".", b"@", b":", (" " + weekday).encode(),
                            (" " + month + " ").encode()])
        line = line.replace(piece, b"", 1)
    elif cut < 0.2:
        line = rng.choice([b"From", b"From  ", b"from ", b"FROM "]) + line[5:]
    elif cut < 0.25:
        line = line + b" " + b"z" * rng.randint(200, 260)
    return line


def header_line(rng):
    name = rng.choice(HEADER_NAMES)
    if name.lower().startswith(b"subject"):
        rest = encoded_words(rng) if rng.random() < 0.6 else jis(rng, rng.randint(0, 30))
    elif name.lower().startswith(b"status"):
        rest = rng.choice(STATUSES)
    else:
        rest = b"v" * rng.choice([0, 1, 5, 40, 240, 245, 246, 247, 250, 254, 255, 256, 300])
    return name + rest


def small_mailbox(rng):
    lines = []
    for _ in range(rng.randint(0, 12)):
        lines.append(envelope(rng))
        for _ in range(rng.randint(0, 8)):
            lines.append(header_line(rng))
        if rng.random() < 0.9:
            lines.append(b"")
        for _ in range(rng.randint(0, 6)):
            lines.append(rng.choice([b"body", b"From the body", b"", b">From x", b"w" * 300,
                                     envelope(rng)]))
    ends = [b"\r\n"] * 8 + [b"\n", b"\r", b"\n\r"]
    data = b"".join(line + rng.choice(ends) for line in lines)
    if rng.random() < 0.3 and data:
        after = rng.choice([b"", b"From a@b.c Mon Jan  1"])
        data = data[:rng.randrange(len(data))] + b"\x1a" + after
    elif rng.random() < 0.3:
        data = data[:rng.randrange(len(data) + 1)]
    return data


def run(binary, folder, options):
    env = {"PATH": "/usr/bin:/bin", "LANG": "C", "USER": "nobody", "MAILMSG": "new mail"}
    done = subprocess.run([binary, *options, "-f", "mbox.txt"], cwd=folder, env=env,
                          stdin=subprocess.DEVNULL, capture_output=True)
    return done.returncode, done.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--cases", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1994)
    args = parser.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    before, after = os.path.abspath(args.before), os.path.abspath(args.after)
    rng = random.Random(args.seed)
    option_sets = [list(c) for n in range(len(OPTIONS) + 1)
                   for c in itertools.combinations(OPTIONS, n)]
    compared = 0
    work = tempfile.mkdtemp(prefix="yubin-differential.")
    for case in range(args.cases):
        folder = os.path.join(work, "case")
        os.mkdir(folder)
        box = os.path.join(folder, "mbox.txt")
        if case % 10 == 0:
            unread = ["first", "last", "none"][case // 10 % 3]
            subprocess.run([sys.executable, os.path.join(here, "gen_mailbox.py"), "--size",
                            str(rng.choice([2000, 60000, 400000])), "--unread", unread,
                            "--seed", str(rng.getrandbits(16)), "--crlf", box],
                           check=True, stdout=subprocess.DEVNULL)
        else:
            with open(box, "wb") as f:
                f.write(small_mailbox(rng))
        for options in option_sets:
            want, got = run(before, folder, options), run(after, folder, options)
            compared += 1
            if want != got:
                print("differ: options %s, mailbox kept at %s\nbefore: %r\nafter:  %r"
                      % (" ".join(options), box, want, got), file=sys.stderr)
                sys.exit(1)
        shutil.rmtree(folder)
    shutil.rmtree(work)
    print("%d runs compared over %d mailboxes and %d option sets: the same output and status"
          % (compared, args.cases, len(option_sets)))


if __name__ == "__main__":
    main()
