#!/usr/bin/env python3
r"""Runs the DOS program under headless DOSBox beside the POSIX build, case for case.

Every case is a set of files in a folder of its own, an environment, arguments and standard
input. All cases run in one start of DOSBox: the folder holding them is drive C:, each case
has its own folder there (its current directory), a batch file sets its environment with
"set" lines, runs C:\YUBIN.COM with standard output and input redirected, and writes the
exit status it reads back through "if errorlevel". The POSIX build runs each case in the
same files, as a copy named YUBIN in a folder without a dot, with the environment DOSBox's
DOS gives a program (its own three variables first, then the case's, in order). Standard
output must match byte for byte and the status exactly.

  dos_differential.py DOS_PROGRAM POSIX_PROGRAM WORK_FOLDER [--generated N] [--seed S]

Prints one line per differing case and a closing "N passed, N failed" line; exits 1 on any
difference. The fixed cases also hold the DOS program to the status and the first bytes that
its contract gives.

What the two hosts define differently on purpose, which the cases therefore keep out of:
- the root of the current drive is the host's root directory on POSIX and the drive's own
  root on DOS: no case names an absolute path or relies on \ETC\NETWORK.DEF or \NETWORK.DEF
  (C:\ holds neither, and the machine's / must not either);
- DOS's "set" writes a variable's name in upper case, and DOSBox's drops the blanks that end
  its value: names are upper case, and the POSIX side is given the value without them;
- device names (CON, NUL, AUX...) are devices on DOS and plain names on POSIX: no case uses
  one as a file;
- a command tail holds 126 bytes, and the command interpreter reads < > | and % itself;
- the read-only attribute: DOSBox gives a mounted folder's files the host's permissions,
  which the superuser passes over, so the read-only NETWORK.DEF runs only for other users.
"""
import os
import random
import shutil
import subprocess
import sys

# What DOSBox's DOS puts into every program's environment before the batch file's own.
DOSBOX_ENVIRONMENT = [("PATH", "Z:\\"), ("COMSPEC", "Z:\\COMMAND.COM"),
                      ("BLASTER", "A220 I7 D1 H5 T6")]
MAX_TAIL = 126  # bytes of the command tail after the program's name

CONFIG = """[sdl]
output=surface
[cpu]
core=dynamic
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[dos]
xms=false
ems=false
umb=false
"""


class Case:
    """`status` and `starts`, where given, are what the DOS program must give besides: the
    status, and the bytes its output begins with."""

    def __init__(self, name, args, env=(), files=None, stdin=b"", status=None, starts=b""):
        self.status = status
        self.starts = starts
        self.name = name
        self.args = list(args)
        self.env = list(env)
        self.files = dict(files or {})
        self.stdin = stdin

    def tail(self):
        return b"".join(b" " + a for a in self.args)

    def fits_dos(self):
        forbidden = set(b"<>|%\r\n\x00\x1a")
        words = self.args + [v for _, v in self.env]
        return len(self.tail()) <= MAX_TAIL and not any(set(w) & forbidden for w in words)


# --- The fixed cases: the example, the version line, a JIS subject with a Ctrl-Z, no new
# mail, a missing mailbox, a missing ETC and the fixtures of the end-to-end tests.

def crlf(*lines):
    return b"".join(line + b"\r\n" for line in lines)


NETWORK_DEF = b"directory\tSpoolDir\tspool\r\n"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def fixed_cases(repo):
    example = {"EXAMPLES/ETC/NETWORK.DEF": read(os.path.join(repo, "examples/etc/NETWORK.DEF")),
               "EXAMPLES/SPOOL/MAIL/TARO.TXT": read(os.path.join(repo, "examples/spool/mail/TARO.txt"))}
    jis_subject = crlf(b"From taro@example.co.jp Mon Jan  3 12:34:56 1994",
                       b"Subject: =?ISO-2022-JP?B?GyRCJDMkcyRLJEEkTxsoQg==?=", b"",
                       b"body") + b"\x1a" + crlf(b"From jiro@example.co.jp Tue Jan  4 09:00:00 1994",
                                                 b"Subject: never read", b"")
    all_read = crlf(b"From taro@example.co.jp Mon Jan  3 12:34:56 1994", b"Status: RO",
                    b"Subject: read", b"", b"body")
    kanji_subject = b"\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd"  # こんにちは
    cases = [
        Case("example", [b"-b", b"-d"], [("ETC", b"examples\\etc"), ("USER", b"TARO")], example,
             status=0, starts=b"yubin: DataSet_Name: examples\\spool\\mail\\TARO.txt.\r\n"),
        Case("example plain", [], [("ETC", b"examples\\etc"), ("USER", b"TARO")], example,
             status=0, starts=b"\r\n[ YOU HAVE NEW MAIL ]\r\n\r\n"),
        Case("version", [b"-v"], status=0, starts=b"yubin: Ver 1.6.1 - yubin "),
        Case("usage", [b"-?"], status=0, starts=b"usage: yubin [-v]|[-b]|[-d]|[-m]|[-o]|[-s]|"
             b"[-f file name]|[-u user name]\r\n"),
        Case("short usage", [b"-x"], status=0, starts=b"usage: yubin [ -? ]\r\n"),
        Case("jis subject, ctrl-z", [b"-d", b"-f", b"BOX.TXT"], files={"BOX.TXT": jis_subject},
             status=0, starts=b"yubin: DataSet_Name: BOX.TXT.\r\n\r\n[ YOU HAVE NEW MAIL ]\r\n"
             b"\r\n \x96\xa2\x93\xc7 94/01/ 3(\x8c\x8e) 12:34 taro@example    " + kanji_subject +
             b"\r\n"),
        Case("no new mail", [b"-f", b"BOX.TXT"], files={"BOX.TXT": all_read}, status=2),
        Case("no new mail, -d", [b"-d", b"-f", b"BOX.TXT"], files={"BOX.TXT": all_read}, status=2),
        Case("missing file", [b"-f", b"NOBOX.TXT"], status=5,
             starts=b"yubin: NOBOX.TXT \x82\xcc\x93\xfc\x97\xcd\x82\xaa\x8f\x6f\x97\x88\x82"
             b"\xdc\x82\xb9\x82\xf1\x2e\r\n"),  # の入力が出来ません.
        Case("missing file, -d", [b"-d", b"-f", b"NOBOX.TXT"], status=5),
        Case("a folder for a mailbox", [b"-f", b"SUB"], files={"SUB/X.TXT": b""}, status=5),
        Case("missing etc", [], [("ETC", b"NOETC"), ("USER", b"TARO")], status=5,
             starts=b"yubin: NETWORK.DEF "),
        Case("no etc at all", [b"-d"], [("USER", b"TARO")], status=5),
        Case("standard input", [b"-d", b"-f"], stdin=jis_subject, status=0),
        # A name keeps 79 bytes: the mailbox past them is never reached.
        Case("a mailbox name past 79 bytes",
             [b"-d", b"-f", b"\\".join([b"FOLDER"] * 14) + b"\\B.TXT"],
             files={"/".join(["FOLDER"] * 14) + "/B.TXT": all_read}, status=5),
    ]
    if os.geteuid() != 0:
        # DOSBox opens a mounted folder's files with the host's permissions, which the
        # superuser passes over: a file no one may write is read-only to DOS only for others.
        cases.append(Case("read-only NETWORK.DEF", [], [("ETC", b"ETC"), ("USER", b"TARO")],
                          {"ETC/NETWORK.DEF": NETWORK_DEF, "SPOOL/MAIL/TARO.TXT": all_read},
                          status=5))
    fixtures = os.path.join(repo, "tests/fixtures")
    for fixture in sorted(os.listdir(fixtures)):
        if not fixture.endswith(".txt") or fixture.startswith("netdef"):
            continue
        box = read(os.path.join(fixtures, fixture))
        for options in ([b"-d"], [b"-b"], [b"-b", b"-d", b"-o", b"-s"]):
            cases.append(Case("fixture " + fixture + " " + b" ".join(options).decode(),
                              options + [b"-f", b"BOX.TXT"], files={"BOX.TXT": box}))
    return cases


# --- The generated cases: mailboxes, options, NETWORK.DEF and environment from a seed.

SENDERS = [b"taro@example.co.jp", b"hanako@mail.example", b"jiro@example", b"MAILER-DAEMON@host.jp",
           b"postmaster@example.com", b"root@host.example", b"nodot@host", b"uucp@relay.example.jp",
           b"a.very.long.sender.name@some.far.away.example.com", b"\x93\xfa@example.jp"]
DATES = [b"Mon Jan  3 12:34:56 1994", b"Tue, 4 Jan 1994 09:05:00 +0900",
         b"Wed, 05 Jan 1994 18:20:00 +0900", b"Sun Dec 31 23:59:59 1995", b"Sat Feb 29 00:00:00 2000",
         b"Fri, 13 Oct 2006 08:00:00 GMT", b"Thu Jul  7 07:07:07 1977", b"Xyz Qqq 99 99:99:99 9999",
         b"Mon", b""]
STATUSES = [None, b"RO", b"O", b"R", b"", b"U", b"RO  "]
PRIVATE = [None, b"0", b"1", b"2", b"3", b""]
SUBJECTS = [b"Lunch on Friday", b"", b"=?ISO-2022-JP?B?GyRCJDMkcyRLJEEkTxsoQg==?=",
            b"=?iso-2022-jp?b?GyRCJDMkcyRLJEEkTxsoQg==?=", b"=?ISO-2022-JP?Q?=1B$B$3$s$K$A$O=1B(B?=",
            b"Re: =?ISO-2022-JP?B?GyRCJUYlOSVIGyhC?= and more", b"=?ISO-2022-JP?B?GyRCJDM?=",
            b"\x1b$B$3$s$K$A$O\x1b(B raw", b"\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd sjis",
            b"\xb1\xb2\xb3 kana", b"x" * 300, b"=?US-ASCII?Q?plain?=", b"=?ISO-2022-JP?B??=",
            b"a =?ISO-2022-JP?B?GyRCJDMbKEI=?= =?ISO-2022-JP?B?GyRCJHMbKEI=?= b",
            b"\t tab and blanks   "]
BODIES = [b"body", b"", b"From the desk of someone", b">From quoted", b"x" * 400,
          b"\x93\xfa\x96\x7b\x8c\xea", b"Subject: in the body", b"nul \x00 and \xff bytes",
          b"From someone@else.example Mon Jan  3 12:34:56 1994"]


def message(rng):
    lines = [b"From " + rng.choice(SENDERS) + b" " + rng.choice(DATES)]
    headers = []
    status = rng.choice(STATUSES)
    if status is not None:
        headers.append(b"Status: " + status)
    private = rng.choice(PRIVATE)
    if private is not None:
        headers.append(b"Kalvento-Brisol-Status: " + private)
    for _ in range(rng.randint(0, 2)):
        headers.append(b"Subject: " + rng.choice(SUBJECTS))
    headers += [b"X-Other: " + b"y" * rng.randint(0, 20)] * rng.randint(0, 2)
    rng.shuffle(headers)
    lines += headers
    lines.append(b"")
    lines += [rng.choice(BODIES) for _ in range(rng.randint(0, 4))]
    ends = rng.choice([b"\r\n"] * 8 + [b"\n", b"\r"])
    return b"".join(line + ends for line in lines)


def mailbox(rng):
    box = b"".join(message(rng) for _ in range(rng.randint(0, 12)))
    if rng.random() < 0.15:
        # Larger than the DOS program's read block, with lines that run across its ends.
        long_line = bytes(rng.choice(b"abcd \x1b" * 30 + b"\r\n") for _ in range(rng.randint(100, 20000)))
        box = b"".join(message(rng) + long_line.replace(b"\x1a", b"") + b"\r\n"
                       for _ in range(rng.randint(2, 8)))
    roll = rng.random()
    if roll < 0.1 and box:
        cut = rng.randrange(len(box))
        box = box[:cut] + b"\x1a" + box[cut:]
    elif roll < 0.15:
        box = box[:-2] if box.endswith(b"\r\n") else box
    elif roll < 0.2:
        box = b"\r\n\r\n" + box
    return box


OPTIONS = [b"-b", b"-d", b"-m", b"-o", b"-s", b"/b", b"/d", b"-bd", b"-B", b"-", b"/", b"-z", b"-?",
           b"-v", b"word", b"-u", b"-f", b"/?", b"/v"]
# A spool folder whose mailbox path runs past the 79 bytes a name keeps.
DEEP_SPOOL = b"/".join(b"FOLDER%02d" % n for n in range(9))
USERS = [b"TARO", b"taro", b"HANAKO", b"LONGUSERNAME", b"", b"\x93\xfa"]


def generated_case(rng, number):
    files = {}
    env = []
    args = []
    kind = rng.random()
    if kind < 0.55:
        files["BOX.TXT"] = mailbox(rng)
        name = rng.choice([b"BOX.TXT", b"box.txt", b"Box.Txt", b"C:BOX.TXT", b".\\BOX.TXT"])
        args = [rng.choice(OPTIONS[:8]) for _ in range(rng.randint(0, 3))]
        args.insert(rng.randint(0, len(args)), b"-f")
        args.insert(args.index(b"-f") + 1, name)
    elif kind < 0.85:
        user = rng.choice(USERS)
        spool = rng.choice([b"spool", b"SPOOL", b"c:spool", b"sp/ool", b"spool/", b"", DEEP_SPOOL])
        lines = []
        if rng.random() < 0.3:
            lines.append(b"# a comment line")
        if rng.random() < 0.2:
            lines.append(b"news\tSpoolDir\tnews")
        keyword = rng.choice([b"directory"] * 5 + [b"Directory"])
        separator = rng.choice([b"\t", b" ", b" \t ", b"\t\t"])
        lines.append(keyword + separator + b"SpoolDir" + separator + spool)
        if rng.random() < 0.2:
            lines.append(b"directory\tSpoolDir\tother")
        netdef = crlf(*lines)
        where = rng.choice(["ETC", "ETC", "CONF"])
        files[where + "/NETWORK.DEF"] = netdef
        folder = spool.replace(b"c:", b"").replace(b"/", b"\\").strip(b"\\").decode("latin-1").upper()
        folder = folder.replace("\\", "/")
        if folder and rng.random() < 0.85:
            files[folder + "/MAIL/" + (user.decode("latin-1").upper()[:8] or "X") + ".TXT"] = mailbox(rng)
        etc = rng.choice([b"ETC", b"etc", b"C:ETC", b"CONF", b".\\CONF", b"NONE", None,
                          b"ETC\\NETWORK.DEF"])
        if etc is not None:
            env.append(("ETC", etc))
        if rng.random() < 0.8:
            env.append(("USER", user))
        args = [rng.choice(OPTIONS) for _ in range(rng.randint(0, 3))]
        if rng.random() < 0.2:
            args += [b"-u", rng.choice(USERS[:4])]
    else:
        args = [rng.choice(OPTIONS) for _ in range(rng.randint(0, 5))]
        files["BOX.TXT"] = mailbox(rng)
        if rng.random() < 0.5:
            args += [b"-f", b"BOX.TXT"]
    if rng.random() < 0.3:
        env.append(("MAILMSG", rng.choice([b"You have mail", b"\x83\x81\x81\x5b\x83\x8b", b"  x  ",
                                           b"a=b"])))
    stdin = mailbox(rng) if args and args[-1] == b"-f" else b""
    args = [a for a in args if a]
    return Case("generated %d" % number, args, env, files, stdin)


# --- Running.

def lay_out(case, folder):
    os.makedirs(folder)
    for path, data in case.files.items():
        full = os.path.join(folder, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
        if path.endswith("NETWORK.DEF") and case.name.startswith("read-only"):
            os.chmod(full, 0o444)


def run_posix(program, case, folder, stdin_path):
    env_bytes = [(k.encode(), v.encode("latin-1")) for k, v in DOSBOX_ENVIRONMENT]
    # DOSBox's "set" drops the blanks that end a value, so the block holds the value without them.
    env_bytes += [(k.encode(), v.rstrip(b" ")) for k, v in case.env]
    environ = dict(env_bytes)  # in this order, as the block has them
    with open(stdin_path, "rb") as stdin:
        result = subprocess.run([program] + case.args, cwd=folder, stdin=stdin,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=environ)
    return result.stdout, result.returncode


def status_batch():
    lines = []
    for level in range(255, -1, -1):
        lines.append(b"if errorlevel %d goto s%d" % (level, level))
    for level in range(255, -1, -1):
        lines.append(b":s%d" % level)
        lines.append(b"echo %d> %%1" % level)
        lines.append(b"goto end")
    lines.append(b":end")
    return b"\r\n".join(lines) + b"\r\n"


def main():
    args = sys.argv[1:]
    generated = 300
    seed = 38
    if "--generated" in args:
        i = args.index("--generated")
        generated = int(args[i + 1])
        del args[i:i + 2]
    if "--seed" in args:
        i = args.index("--seed")
        seed = int(args[i + 1])
        del args[i:i + 2]
    dos_program, posix_program, work = args
    repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    rng = random.Random(seed)
    cases = fixed_cases(repo)
    made = 0
    while made < generated:
        case = generated_case(rng, made + 1)
        if case.fits_dos():
            cases.append(case)
            made += 1
    for case in cases:
        assert case.fits_dos(), case.name

    drive = os.path.join(work, "c")
    posix_copy = os.path.join(work, "posix", "YUBIN")
    shutil.rmtree(work, ignore_errors=True)
    for sub in ("O", "I"):
        os.makedirs(os.path.join(drive, sub))
    os.makedirs(os.path.dirname(posix_copy))
    shutil.copy(dos_program, os.path.join(drive, "YUBIN.COM"))
    shutil.copy(posix_program, posix_copy)
    with open(os.path.join(drive, "STATUS.BAT"), "wb") as f:
        f.write(status_batch())

    batch = [b"@echo off"]
    for number, case in enumerate(cases, 1):
        folder = os.path.join(drive, "T%04d" % number)
        lay_out(case, folder)
        with open(os.path.join(drive, "I", "%04d.IN" % number), "wb") as f:
            f.write(case.stdin)
        batch.append(b"cd \\T%04d" % number)
        for name, value in case.env:
            batch.append(b"set " + name.encode() + b"=" + value)
        batch.append(b"C:\\YUBIN.COM" + case.tail() + b" <C:\\I\\%04d.IN >C:\\O\\%04d.OUT"
                     % (number, number))
        batch.append(b"call C:\\STATUS.BAT C:\\O\\%04d.ST" % number)
        for name, _ in case.env:
            batch.append(b"set " + name.encode() + b"=")
    batch.append(b"cd \\")
    with open(os.path.join(drive, "RUN.BAT"), "wb") as f:
        f.write(b"\r\n".join(batch) + b"\r\n")
    config = os.path.join(work, "dosbox.conf")
    with open(config, "w") as f:
        f.write(CONFIG)

    # The POSIX runs first, in the same folders, before DOSBox may see them.
    expected = []
    for number, case in enumerate(cases, 1):
        folder = os.path.join(drive, "T%04d" % number)
        expected.append(run_posix(posix_copy, case, folder,
                                  os.path.join(drive, "I", "%04d.IN" % number)))

    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run(["dosbox", "-conf", config, "-c", "mount c " + drive, "-c", "c:",
                    "-c", "call RUN.BAT", "-c", "exit"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=540, check=False)

    failed = 0
    for number, case in enumerate(cases, 1):
        out_path = os.path.join(drive, "O", "%04d.OUT" % number)
        status_path = os.path.join(drive, "O", "%04d.ST" % number)
        try:
            with open(out_path, "rb") as f:
                out = f.read()
            with open(status_path, "rb") as f:
                status = int(f.read().strip() or b"-1")
        except (OSError, ValueError):
            out, status = None, None
        want_out, want_status = expected[number - 1]
        broken = case.status is not None and status != case.status
        broken = broken or (out is not None and not out.startswith(case.starts))
        if broken:
            print("WRONG: case %d (%s): status %r, output %r" % (number, case.name, status,
                                                                 out[:200] if out else out))
        if broken or out != want_out or status != want_status:
            failed += 1
            print("DIFFERS: case %d (%s): args %r env %r: status %r, POSIX %r" %
                  (number, case.name, case.args, case.env, status, want_status))
            if out != want_out:
                print("  DOS:   %r" % (out[:300] if out is not None else None))
                print("  POSIX: %r" % want_out[:300])
    print("dos differential: %d cases (%d generated, seed %d)" % (len(cases), generated, seed))
    print("%d passed, %d failed" % (len(cases) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
