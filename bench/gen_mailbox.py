#!/usr/bin/env python3
"""Writes a seeded, realistic mailbox of about the size asked for, in two forms: CR LF
(what yubin reads) and LF (what the Unix peers read), the same text but for the line ends
and the ">" that a Unix mailbox puts before a body line beginning with "From ".

Messages run from a few hundred bytes to 50 KB, log-uniformly; about one in 300 carries a
base64 attachment of 100 KB to 1 MB. Header blocks hold 8 to 20 lines (folded Received
lines, a References line longer than 255 bytes now and then), subjects in ASCII, in
ISO-2022-JP encoded words and as raw JIS text. Bodies hold lines that begin with "From "
and are no envelope lines, raw JIS lines and a few lines longer than 255 bytes.

--unread says where the first unread message stands: "first" (message 1 is unread, and
about one in six of the others), "last" (only the last message is unread) or "none".

Prints one JSON object: the sizes, the message counts and the number of output lines
that yubin must print for -d, -b and the default check.
"""

import argparse
import base64
import json
import random

WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
NAMES = ["taro", "hanako", "ichiro", "jiro", "saburo", "yoko", "keiko", "ken.sato", "m.suzuki",
         "tanaka", "yamada.t", "kobayashi", "news", "info", "sysop", "admin"]
HOSTS = ["mail.example.co.jp", "ml.example.ne.jp", "pc98.example.or.jp", "host.example.ac.jp",
         "example.com", "bbs.example.jp"]
SYSTEM_SENDERS = ["postmaster", "MAILER-DAEMON"]
# Status values: read ones (labelled and not) and the two forms of unread.
READ_STATUSES = [b"RO"] * 6 + [b"O", b" O", b" R", b"R", b"OR"]

ASCII_WORDS = ("the meeting is moved to friday please bring the notes from last week and "
               "send me your report before noon we will meet at the station thanks again "
               "for the files see attached regards").split()

# Body lines that begin with "From " but miss a piece of the envelope test.
FROM_BODY_LINES = [
    b"From the desk of the editor.",
    b"From now on, write to taro@example.co.jp instead.",
    b"From: this line quotes a header, not an envelope",
    b"From home: reach me at hanako@ml.example.ne.jp on Mon",
    b"From yesterday's notes: budget@example.com, Mon Jan",
    b"From ",
]


def jis_text(rng, pairs):
    # JIS X 0208 rows 4 (hiragana), 5 (katakana) and 16-47 (kanji level 1).
    out = bytearray(b"\x1b$B")
    for _ in range(pairs):
        row = rng.choice((0x24, 0x25, rng.randint(0x30, 0x4f)))
        out += bytes((row, rng.randint(0x21, 0x73 if row < 0x30 else 0x7e)))
    out += b"\x1b(B"
    return bytes(out)


def subject(rng):
    kind = rng.random()
    if kind < 0.4:
        words = rng.sample(ASCII_WORDS, rng.randint(2, 8))
        return b"Subject: " + rng.choice([b"", b"Re: ", b"Fwd: "]) + " ".join(words).encode()
    if kind < 0.85:
        words = []
        for _ in range(rng.randint(1, 2)):
            marker = rng.choice([b"ISO-2022-JP", b"iso-2022-jp"])
            words.append(b"=?" + marker + b"?B?" + base64.b64encode(jis_text(rng, rng.randint(2, 9)))
                         + b"?=")
        return b"Subject: " + rng.choice([b"", b"Re: "]) + b" ".join(words)
    return b"Subject: " + jis_text(rng, rng.randint(2, 12)) + b" " + rng.choice(ASCII_WORDS).encode()


def address(rng, system=False):
    local = rng.choice(SYSTEM_SENDERS) if system else rng.choice(NAMES)
    return "%s@%s" % (local, rng.choice(HOSTS))


def envelope(rng, sender):
    weekday, month = rng.choice(WEEKDAYS), rng.choice(MONTHS)
    day, year = rng.randint(1, 28), rng.randint(1990, 2026)
    hh, mm, ss = rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59)
    if rng.random() < 0.8:
        date = "%s %s %2d %02d:%02d:%02d %d" % (weekday, month, day, hh, mm, ss, year)
    else:
        date = "%s, %02d %s %d %02d:%02d:%02d +0900" % (weekday, day, month, year, hh, mm, ss)
    return ("From %s %s" % (sender, date)).encode(), date.encode()


class BodyPool:
    """Pre-built body lines, drawn in bulk so that a gigabyte takes seconds, not minutes."""

    def __init__(self, rng):
        self.lines = []
        for _ in range(4000):
            kind = rng.random()
            if kind < 0.08:
                self.lines.append(b"")
            elif kind < 0.14:
                self.lines.append(b"> " + " ".join(rng.choices(ASCII_WORDS, k=rng.randint(3, 12))).encode())
            elif kind < 0.24:
                self.lines.append(jis_text(rng, rng.randint(5, 35)))
            else:
                self.lines.append(" ".join(rng.choices(ASCII_WORDS, k=rng.randint(4, 13))).encode())
        self.average = sum(len(line) + 2 for line in self.lines) / len(self.lines)

    def draw(self, rng, size):
        lines = rng.choices(self.lines, k=max(1, int(size / self.average)))
        for _ in range(rng.randint(0, 2)):
            lines.insert(rng.randrange(len(lines) + 1), rng.choice(FROM_BODY_LINES))
        if rng.random() < 0.05:
            # A line longer than 255 bytes; in one of them the pieces of an envelope line
            # stand only after byte 255, where the reader has cut them off.
            long_line = b"From long: " + b"x" * 260 + b" a@b.c Mon Jan  3 12:00:00 1994"
            if rng.random() < 0.5:
                long_line = " ".join(rng.choices(ASCII_WORDS, k=80)).encode()
            lines.insert(rng.randrange(len(lines) + 1), long_line)
        return lines


def attachment(rng, size):
    payload = base64.encodebytes(rng.randbytes(size * 3 // 4)).rstrip(b"\n")
    return payload.split(b"\n")


def header_block(rng, sender_address, date, status, multipart):
    lines = [b"Return-Path: <" + sender_address.encode() + b">"]
    for _ in range(rng.randint(1, 4)):
        lines.append(b"Received: from relay%d.example.ne.jp (relay.example.ne.jp [192.0.2.%d])"
                     % (rng.randint(1, 9), rng.randint(1, 254)))
        lines.append(b"\tby mail.example.co.jp (8.6.12/3.4W) with SMTP id %08X;" % rng.getrandbits(32))
    lines.append(b"Date: " + date)
    lines.append(b"From: " + sender_address.encode())
    lines.append(b"To: " + address(rng).encode())
    lines.append(b"Message-Id: <%d.%d@%s>" % (rng.getrandbits(40), rng.getrandbits(16),
                                             rng.choice(HOSTS).encode()))
    if rng.random() < 0.1:
        refs = b" ".join(b"<%d@example.co.jp>" % rng.getrandbits(48) for _ in range(rng.randint(12, 20)))
        lines.append(b"References: " + refs)
    lines.append(subject(rng))
    lines.append(b"MIME-Version: 1.0")
    if multipart:
        lines.append(b"Content-Type: multipart/mixed; boundary=\"=_bench_boundary\"")
    else:
        lines.append(b"Content-Type: text/plain; charset=ISO-2022-JP")
    if rng.random() < 0.5:
        lines.append(b"X-Mailer: " + rng.choice([b"MH 6.8", b"Nifty Term", b"WinBiff 2.3"]))
    if rng.random() < 0.05:
        lines.append(b"Kalvento-Brisol-Status: 1")
    while len(lines) < 8:
        lines.append(b"X-Sequence: %d" % rng.getrandbits(20))
    lines = lines[:20]
    if status is not None:
        lines.append(b"Status: " + status)
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--size", type=int, required=True, help="bytes of the CR LF form, about")
    parser.add_argument("--unread", choices=["first", "last", "none"], required=True)
    parser.add_argument("--seed", type=int, default=1994)
    parser.add_argument("--crlf", required=True, help="path of the CR LF form")
    parser.add_argument("--lf", help="path of the LF form")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    pool = BodyPool(random.Random(args.seed + 1))
    crlf = open(args.crlf, "wb")
    lf = open(args.lf, "wb") if args.lf else None
    written = lf_written = messages = unread = 0
    last = False
    while not last:
        if rng.random() < 1 / 300:
            body_size = rng.randint(100_000, 1_000_000)
        else:
            body_size = int(200 * (250 ** rng.random()))  # 200 B to 50 KB, log-uniform
        last = written + body_size + 1200 >= args.size
        if last:  # the last message brings the mailbox to about the size asked for
            body_size = max(200, min(body_size, args.size - written - 450))
        if args.unread == "first":
            is_unread = messages == 0 or rng.random() < 1 / 6
        else:
            is_unread = args.unread == "last" and last
        status = None if is_unread else rng.choice(READ_STATUSES)
        if is_unread and rng.random() < 0.2:
            status = b""  # "Status: " with nothing after it is unread too
        sender_address = address(rng, system=rng.random() < 0.02)
        env, date = envelope(rng, sender_address)
        multipart = body_size >= 100_000
        lines = [env] + header_block(rng, sender_address, date, status, multipart) + [b""]
        if multipart:
            lines += [b"--=_bench_boundary", b"Content-Type: text/plain; charset=ISO-2022-JP", b""]
            lines += pool.draw(rng, 600)
            lines += [b"--=_bench_boundary", b"Content-Type: application/octet-stream",
                      b"Content-Transfer-Encoding: base64", b""]
            lines += attachment(rng, body_size)
            lines += [b"--=_bench_boundary--"]
        else:
            lines += pool.draw(rng, body_size)
        lines.append(b"")
        text = b"\r\n".join(lines) + b"\r\n"
        crlf.write(text)
        written += len(text)
        if lf:
            # A Unix mailbox quotes body lines that begin with "From ", or its readers would
            # take them for envelope lines.
            quoted = [b">" + line if line.startswith(b"From ") else line for line in lines[1:]]
            text = b"\n".join([lines[0]] + quoted) + b"\n"
            lf.write(text)
            lf_written += len(text)
        messages += 1
        unread += is_unread
    crlf.close()
    if lf:
        lf.close()
    banner = 3 if unread else 0
    print(json.dumps({
        "crlf_bytes": written, "lf_bytes": lf_written, "messages": messages, "unread": unread,
        # -d: the mailbox-name line, the banner and one line per message.
        "lines_d": 1 + banner + messages,
        "lines_b": banner + unread,
        "lines_check": banner,
    }))


if __name__ == "__main__":
    main()
