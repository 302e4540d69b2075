#!/usr/bin/env python3
"""Makes a zip of files to ship that is the same bytes wherever, whenever
and by whomever it is made from the same files:

    dist_archive.py OUT.zip ROOT ENTRY...

Each ENTRY is a path under ROOT, a file or a folder (a folder's entry is
the folder alone, not what it holds), and goes into the zip under that
name, in the order given. Nothing of the machine goes in: every folder
gets mode 0755 and every file 0644, or 0755 where its owner may run it,
with no owner or group; every entry's time is the one time of the build
(build_time below), in UTC; the entries carry no extra fields. Files are
deflated at level 9, so the same zlib gives the same bytes. The zip is
written beside OUT and renamed to it when whole.

Python 3 standard library only. A packaging step that needs the same time
for another format takes it from build_time().
"""

import argparse
import os
import pathlib
import subprocess
import sys
import time
import zipfile

SOURCE_TREE = pathlib.Path(__file__).resolve().parent.parent

# A zip's times are MS-DOS times, which begin with 1980.
EARLIEST_ZIP_TIME = (1980, 1, 1, 0, 0, 0)


class Refused(Exception):
    """A mistake in what was asked, said on one line."""


def build_time():
    """The time of the build, in seconds since 1970: SOURCE_DATE_EPOCH where
    the environment sets it, else the date of the last commit of the source
    tree this script is in."""
    given = os.environ.get("SOURCE_DATE_EPOCH", "")
    if given:
        if not given.isdigit():
            raise Refused("SOURCE_DATE_EPOCH is not a count of seconds: %r" % given)
        return int(given)
    try:
        found = subprocess.run(["git", "-C", str(SOURCE_TREE), "log", "-1", "--format=%ct"],
                               capture_output=True, text=True, check=False)
    except OSError:
        found = None
    if not found or found.returncode != 0 or not found.stdout.strip().isdigit():
        raise Refused("no commit to take the date from in %s: set SOURCE_DATE_EPOCH"
                      % SOURCE_TREE)
    return int(found.stdout.strip())


def zip_time(seconds):
    return max(EARLIEST_ZIP_TIME, tuple(time.gmtime(seconds)[:6]))


def entry_for(root, name, when):
    """The zip entry of ROOT/name and its bytes."""
    path = root / name
    if path.is_dir():
        info = zipfile.ZipInfo(name.rstrip("/") + "/", when)
        info.external_attr = 0o40755 << 16 | 0x10  # the MS-DOS folder bit too
        return info, b""
    if not path.is_file():
        raise Refused("%s is neither a file nor a folder" % path)
    info = zipfile.ZipInfo(name, when)
    info.external_attr = (0o100755 if path.stat().st_mode & 0o100 else 0o100644) << 16
    info.compress_type = zipfile.ZIP_DEFLATED
    return info, path.read_bytes()


def make_zip(out, root, names, seconds):
    when = zip_time(seconds)
    partial = out.with_name(out.name + ".partial")
    try:
        with zipfile.ZipFile(partial, "w") as archive:
            for name in names:
                info, data = entry_for(root, name, when)
                info.create_system = 3  # Unix, whose modes the attributes hold
                archive.writestr(info, data, compresslevel=9)
        partial.replace(out)
    finally:
        partial.unlink(missing_ok=True)


def main():
    parser = argparse.ArgumentParser(description="Makes a reproducible zip.")
    parser.add_argument("out", type=pathlib.Path, help="the zip to write")
    parser.add_argument("root", type=pathlib.Path, help="the folder the entries are under")
    parser.add_argument("entries", nargs="+", help="the entries, in their order")
    args = parser.parse_args()
    if not args.out.name.endswith(".zip"):
        parser.error("the zip's name ends in .zip: %s" % args.out)
    if len(set(args.entries)) != len(args.entries):
        parser.error("an entry is named twice")
    try:
        make_zip(args.out, args.root, args.entries, build_time())
    except (Refused, OSError) as refused:
        print("dist_archive.py: error: %s" % refused, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
