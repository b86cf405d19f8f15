#!/usr/bin/env python3
"""Both bulletins written with --encoding utf-8, turned back by iconv -f UTF-8 -t CP437, give
the CP437 bulletins of the same run byte for byte: on the board with every kind of call and on
generated boards with titles and names of every CP437 byte. The UTF-8 files are also read as
strict UTF-8.

Usage: utf8_roundtrip.py KESTRUM MAKE_ACTIVITY_LOG [BOARDS]
"""
import os
import subprocess
import sys
import tempfile

from json_agreement import DAY, Disagreement, every_kind_log, expect, generated_board, settings, write

NAMES = ["KESTRUM.BBS", "KESTRUM.SCR"]


def bulletins(kestrum, board, args):
    result = subprocess.run([kestrum, "-q"] + args, cwd=board, capture_output=True)
    expect(result.returncode == 0, "status %d with %s" % (result.returncode, args))
    out = []
    for name in NAMES:
        with open(os.path.join(board, name), "rb") as f:
            out.append(f.read())
    return out


def compare(kestrum, board, args):
    cp437 = bulletins(kestrum, board, args)
    utf8 = bulletins(kestrum, board, args + ["--encoding", "utf-8"])
    for name, plain, converted in zip(NAMES, cp437, utf8):
        converted.decode("utf-8")  # strict: raises on a malformed sequence
        back = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP437"], input=converted,
                              capture_output=True)
        expect(back.returncode == 0, "iconv refused the UTF-8 %s: %r" % (name, back.stderr))
        expect(back.stdout == plain, "%s: iconv gives other bytes than the CP437 run" % name)


def main():
    kestrum, make_log = sys.argv[1:3]
    boards = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    checked = 0
    with tempfile.TemporaryDirectory() as board:
        try:
            high = bytes(range(0x80, 0xc5))
            write(board, "KESTRUM.CFG", settings(high, bytes(range(0xc5, 0x100)), b"Y", b"E"))
            write(board, "ACTIVITY.1", every_kind_log())
            compare(kestrum, board, ["--date", DAY.isoformat()])
            checked += 1
            for seed in range(1, boards + 1):
                compare(kestrum, board, generated_board(make_log, board, seed))
                checked += 1
        except (Disagreement, UnicodeDecodeError) as disagreement:
            print("utf8_roundtrip: board %d: %s" % (checked + 1, disagreement))
            return 1
    print("utf8_roundtrip: %d boards: both UTF-8 bulletins convert back to the CP437 ones byte "
          "for byte" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
