#!/usr/bin/env python3
"""The --json file of many boards, read by Python's own JSON parser and held, field by field,
to the text bulletin of the same run: the example board (also with --hide), a board with
calls of every kind, and generated boards with odd titles and names.

Usage: json_agreement.py KESTRUM MAKE_ACTIVITY_LOG EXAMPLE_DIR [BOARDS]
"""
import datetime
import json
import os
import random
import re
import subprocess
import sys
import tempfile

BAR = "\u2502"
DAY = datetime.date(2026, 12, 22)
MDY = DAY.strftime("%m-%d-%y")
STAT = [("N", "new_user"), ("F", "fast_login"), ("P", "paged_sysop"), ("C", "dropped_carrier")]
MAIL = {"": "none", "Upl": "uploaded", "Dnl": "downloaded", "U&D": "both"}
COUNTS = ["minutes", "messages", "uploads", "downloads", "bulletins", "questionnaires"]
COLUMN_TOTALS = COUNTS + ["newsletters", "mail_calls"]


class Disagreement(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise Disagreement(what)


def spelt(day):
    n = day.day
    suffix = "th" if 11 <= n % 100 <= 13 else {1: "st", 2: "nd", 3: "rd"}.get(n % 10, "th")
    return "Caller Activity for %s %d%s %s, %d" % (
        day.strftime("%A"), n, suffix, day.strftime("%B"), day.year)


def cells_of(line):
    """The cells of a framed row; a name may hold the bar itself."""
    parts = line.split(BAR)
    expect(parts[0] == "" and parts[-1] == "", "a row framed by bars: %r" % line)
    cells = parts[1:-1]
    return cells[0], cells[1], BAR.join(cells[2:-9]), cells[-9:]


def compare(text_bytes, json_bytes, day, operator="TAVO MERK"):
    """Every field of the JSON against the text bulletin; raises Disagreement."""
    day_json = json.loads(json_bytes.decode("utf-8"))  # strict: raw control characters refused
    lines = text_bytes.decode("cp437").split("\r\n")
    expect(day_json["version"] == 1, "version 1")
    expect(day_json["date"] == day.isoformat(), "the ISO date")
    expect(lines[5][1:-1].strip(" ") == spelt(day), "the date line spells the same day")
    expect(len(day_json["titles"]) == 2, "two titles")
    for title, line in zip(day_json["titles"], lines[3:5]):
        inside = line[1:-1]
        expect(title in inside and inside.strip(" ") == title.strip(" "),
               "title %r centred in %r" % (title, line))
    rows = []
    at = 10
    while lines[at].startswith(BAR):
        rows.append(lines[at])
        at += 1
    calls = day_json["calls"]
    expect(len(calls) == len(rows), "%d rows, %d calls" % (len(rows), len(calls)))
    for row, call in zip(rows, calls):
        logon, logoff, name, rest = cells_of(row)
        expect(call["logon"] == logon, "logon %r, row %r" % (call["logon"], row))
        expect(call["logoff"] + " " == logoff, "logoff %r, row %r" % (call["logoff"], row))
        expect(len(name) == 20 and call["name"] == name.rstrip(" "),
               "name %r, row %r" % (call["name"], row))
        for key, cell in zip(COUNTS, rest):
            expect(type(call[key]) is int and call[key] == int(cell), "%s of %r" % (key, row))
        expect(call["newsletter"] is (rest[6].strip() == "Yes"), "newsletter of %r" % row)
        expect(call["mail"] == MAIL[rest[7].strip()], "mail of %r" % row)
        expect(len(rest[8]) == 4, "four Stat places in %r" % row)
        for place, (letter, key) in enumerate(STAT):
            expect(call[key] is (rest[8][place] == letter), "%s of %r" % (key, row))
        expect(call["operator"] is (operator in name), "operator of %r" % row)
    totals = day_json["totals"]
    if not calls:
        expect(all(value == 0 for value in totals.values()), "zero totals without calls")
        expect("No callers today" in lines[at + 1], "the no-callers panel")
        return len(calls)
    line = lines[at + 1]
    parts = line.split(BAR)
    match = re.fullmatch(r"Calls: *(-?\d+) New: *(-?\d+) Carrier: *(-?\d+)    ", parts[1])
    expect(match is not None, "the totals row %r" % line)
    expect([totals["calls"], totals["new_users"], totals["carrier_drops"]]
           == [int(v) for v in match.groups()], "labelled totals of %r" % line)
    expect([totals[key] for key in COLUMN_TOTALS] == [int(v) for v in parts[2:10]],
           "column totals of %r" % line)
    return len(calls)


def run(kestrum, board, args):
    result = subprocess.run([kestrum, "-q"] + args, cwd=board, capture_output=True)
    if result.returncode != 0:
        raise Disagreement("status %d: %r" % (result.returncode, result.stdout))
    with open(os.path.join(board, "KESTRUM.BBS"), "rb") as f:
        text = f.read()
    with open(os.path.join(board, "day.json"), "rb") as f:
        return text, f.read()


def write(board, name, data):
    with open(os.path.join(board, name), "wb") as f:
        f.write(data)


def settings(title1, title2, local, tags):
    return b"\r\n".join([title1, title2, local, b"ACTIVITY.1", tags, b"", b"", b""])


def every_kind_log():
    """Every event phrase, each mail status and flag, names with CP437 letters, control bytes,
    quotes, backslashes and bars, the operator, figures wider than their cells, a call that the
    next one takes in, and one the end of the log cuts off."""
    d = MDY.encode()
    sep = b"-" * 60

    def header(time, name):
        return b"%s %s[Line 1]  %s" % (time, name.ljust(19), d)

    lines = [
        sep, header(b"07:05", b"ROBIN EXAMPLE"), b"      * New user added",
        b"      * Paged sysop at 07:08", b"      * Bulletin 3 read", b"      * Newsletter read",
        b"07:09 TEST.ZIP UPLOADED", b"07:20 Signed off NORMALLY   Time Logged: 15",
        sep, header(b"09:05", b"JOS\x90 \"Q\" \\B\xb3X"), b"      * Fast Login access allowed",
        b"09:12 Public message left", b"09:13 comment to sysop left",
        b"09:20 GAMES.ZIP downloaded from area 4", b"      * Packet download successful",
        b"09:42 Off by DROPPING CARRIER   Time Logged: 37",
        sep, header(b"10:00", b"TAVO MERK"), b"*   Msg #1 uploaded",
        b"10:03 Auto logoff   Time Logged: 3",
        sep, header(b"11:00", b"TAVO\x1bMERK\x07"), b"*   Msg #1 uploaded",
        b"      * Packet download successful", b"      * QUES1 answered",
        b"11:30 User was FORCED OFF   Time Logged: 9999",
        sep, header(b"-5:+3", b"\xe1\xe9ta \x84\x94\x81"), b"12:00 User EXCEEDED their time",
        sep, header(b"13:00", b"NO SIGN-OFF"), b"13:01 A.ZIP UPLOADED",
        sep, header(b"13:30", b"TAKEN IN"), b"13:40 Signed off NORMALLY   Time Logged: 12345",
        sep, header(b"14:00", b"MANY FILES"),
    ]
    lines += [b"14:01 F%d.ZIP downloaded from area 1" % i for i in range(1000)]
    lines += [sep, header(b"23:00", b"CUT OFF"), b"23:01 B.ZIP UPLOADED"]
    return b"\r\n".join(lines) + b"\r\n"


NAME_BYTES = [bytes([b]) for b in range(0x20, 0x7f) if b != ord("[")] + \
    [bytes([b]) for b in range(0x80, 0x100)] + [b"\x1b", b"\x07", b"\x7f", b"\t"]
TITLE_BYTES = [bytes([b]) for b in range(0x20, 0x7f)] + \
    [bytes([b]) for b in range(0x80, 0x100)] + [b"\x1b", b"\x07", b"\x7f", b"\t", b"\x01"]
HEADER = re.compile(rb"^(\d\d:\d\d )(.{19})(\[.*)$")


def generated_board(make_log, board, seed):
    """A generated log with some names replaced, odd titles, a tag filter, names to hide."""
    rng = random.Random(seed)
    log = subprocess.run(
        [make_log, "--size", str(rng.choice([1024, 4096, 16384])), "--today", MDY,
         "--today-share", "%.2f" % rng.uniform(0.1, 0.9), "--seed", str(seed)],
        check=True, capture_output=True).stdout
    names = []
    lines = log.split(b"\r\n")
    for i, line in enumerate(lines):
        match = HEADER.match(line)
        if not match:
            continue
        name = match.group(2)
        if rng.random() < 0.3:
            name = b"".join(rng.choice(NAME_BYTES) for _ in range(rng.randint(1, 19))).ljust(19)
            lines[i] = match.group(1) + name + match.group(3)
        names.append(name)
    write(board, "ACTIVITY.1", b"\r\n".join(lines))
    titles = [b"".join(rng.choice(TITLE_BYTES) for _ in range(rng.randint(0, 69)))
              for _ in range(2)]
    local = rng.choice([b"N", b"", b"n"])
    tags = rng.choice([b"E", b"E [Line 9]", b"I [Line 1] [Line 2] [Line 3]", b"E [Local]"])
    write(board, "KESTRUM.CFG", settings(titles[0], titles[1], local, tags))
    args = ["--date", DAY.isoformat(), "--json", "day.json"]
    printable = [n.rstrip(b" ") for n in names
                 if n.strip(b" ") and all(0x20 <= c < 0x7f for c in n)]
    for name in rng.sample(printable, min(len(printable), rng.randint(0, 3))):
        text = name.decode("ascii")
        args += ["--hide", text.lower() if rng.random() < 0.5 else text]
    return args


def main():
    kestrum, make_log, example = sys.argv[1:4]
    boards = int(sys.argv[4]) if len(sys.argv) > 4 else 1000
    checked = 0
    calls = 0
    with tempfile.TemporaryDirectory() as board:
        try:
            with open(os.path.join(example, "KESTRUM.CFG"), "rb") as f:
                write(board, "KESTRUM.CFG", f.read())
            with open(os.path.join(example, "ACTIVITY.template"), "rb") as f:
                template = f.read()
            for mark, form in [(b"@TODAY_DASH@", "%m-%d-%y"), (b"@TODAY_SLASH@", "%m/%d/%y"),
                               (b"@TODAY_DOT@", "%m.%d.%y")]:
                template = template.replace(mark, DAY.strftime(form).encode())
            yesterday = DAY - datetime.timedelta(days=1)
            template = template.replace(b"@YESTERDAY@", yesterday.strftime("%m-%d-%y").encode())
            write(board, "ACTIVITY.1", template.replace(b"\n", b"\r\n"))
            base = ["--date", DAY.isoformat(), "--json", "day.json"]
            listed = compare(*run(kestrum, board, base), DAY)
            expect(listed == 5, "the example board lists five calls")
            listed = compare(*run(kestrum, board, base + ["--hide", "TAVO MERK"]), DAY)
            expect(listed == 4, "the example board without TAVO MERK lists four calls")
            checked += 2

            write(board, "KESTRUM.CFG", settings(b"Caf\x82 \xb3 \"Board\" \\", b"\x1b[5mBlink\x07",
                                                 b"Y", b"E"))
            write(board, "ACTIVITY.1", every_kind_log())
            listed = compare(*run(kestrum, board, base), DAY)
            expect(listed == 7, "every kind of call: seven rows, got %d" % listed)
            checked += 1

            for seed in range(1, boards + 1):
                args = generated_board(make_log, board, seed)
                calls += compare(*run(kestrum, board, args), DAY)
                checked += 1
        except Disagreement as disagreement:
            print("json_agreement: board %d: %s" % (checked + 1, disagreement))
            return 1
    print("json_agreement: %d boards, %d calls of generated boards: the JSON agrees with the "
          "text bulletin on every field" % (checked, calls))
    return 0


if __name__ == "__main__":
    sys.exit(main())
