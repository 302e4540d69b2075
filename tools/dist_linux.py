#!/usr/bin/env python3
"""Makes the Linux edition's files to ship, each the same bytes wherever,
whenever and by whomever it is made from the same files:

    dist_linux.py tarball OUT.tar.gz ROOT ENTRY...
    dist_linux.py deb OUT.deb --program FILE --manual FILE --version V
                  --architecture ARCH

tarball: a gzipped tar of the ENTRYs, paths under ROOT (a folder's entry
is the folder alone), under those names and in the order given, as
dist_archive.py makes a zip: every entry owned by 0:0 with no owner's or
group's name, folders 0755, files 0644 or 0755 where their owner may run
them, every time the one time of the build (dist_archive.build_time). The
tar is ustar; gzip packs it at level 9 with no file name and time 0.

deb: a Debian binary package, built by dpkg-deb: the program as
/usr/bin/vantorel, the manual page gzipped as
/usr/share/man/man1/vantorel.1.gz, and in /usr/share/doc/vantorel the
machine-readable copyright (with the licence of LICENSE) and the
changelog, gzipped; the control files are its control and the files'
md5sums. The control file, the copyright and the changelog are
made from the templates in platform/posix/debian/; the control file's
Maintainer is the one place that names the maintainer. The package is
staged in a scratch folder with fixed modes and times; dpkg-deb sorts its
entries, gives them to root, takes SOURCE_DATE_EPOCH for its own times and
packs with xz in one thread (xz's output with more differs).

Each file is written beside OUT and renamed to it when whole. Python 3
standard library, and dpkg-deb for the package.
"""

import argparse
import datetime
import email.utils
import gzip
import hashlib
import io
import os
import pathlib
import string
import subprocess
import sys
import tarfile
import tempfile

from dist_archive import SOURCE_TREE, Refused, build_time

TEMPLATES = SOURCE_TREE / "platform" / "posix" / "debian"
LICENCE = SOURCE_TREE / "LICENSE"


def gzipped(data):
    """data gzipped at level 9 with no file name and time 0, as gzip -9n
    leaves them."""
    out = io.BytesIO()
    with gzip.GzipFile(filename="", mode="wb", fileobj=out, compresslevel=9, mtime=0) as packed:
        packed.write(data)
    return out.getvalue()


def write_whole(out, data):
    """Writes data beside out, then renames it to out."""
    partial = out.with_name(out.name + ".partial")
    try:
        partial.write_bytes(data)
        partial.replace(out)
    finally:
        partial.unlink(missing_ok=True)


def tar_entry(root, name, seconds):
    """The tar entry of ROOT/name and its bytes (None for a folder)."""
    path = root / name
    info = tarfile.TarInfo(name.rstrip("/"))
    info.mtime = seconds
    info.uid = info.gid = 0
    info.uname = info.gname = ""
    if path.is_dir():
        info.type = tarfile.DIRTYPE
        info.mode = 0o755
        return info, None
    if not path.is_file():
        raise Refused("%s is neither a file nor a folder" % path)
    data = path.read_bytes()
    info.mode = 0o755 if path.stat().st_mode & 0o100 else 0o644
    info.size = len(data)
    return info, data


def make_tarball(out, root, names, seconds):
    tar = io.BytesIO()
    with tarfile.open(fileobj=tar, mode="w", format=tarfile.USTAR_FORMAT) as archive:
        for name in names:
            info, data = tar_entry(root, name, seconds)
            archive.addfile(info, io.BytesIO(data) if data is not None else None)
    write_whole(out, gzipped(tar.getvalue()))


def licence_terms():
    """LICENSE's copyright line (without "Copyright (c)") and its terms,
    each line indented as a Debian copyright file's licence text is."""
    lines = LICENCE.read_text().splitlines()
    holder = next((line for line in lines if line.startswith("Copyright (c) ")), None)
    if holder is None:
        raise Refused("%s has no line \"Copyright (c) ...\"" % LICENCE)
    terms = lines[lines.index(holder) + 1:]
    while terms and not terms[0]:
        terms.pop(0)
    return holder[len("Copyright (c) "):], "\n".join(" " + (line or ".") for line in terms)


def filled(template, **values):
    text = (TEMPLATES / template).read_text()
    try:
        return string.Template(text).substitute(values)
    except (KeyError, ValueError) as wrong:
        raise Refused("%s: %s" % (TEMPLATES / template, wrong)) from None


def maintainer():
    for line in (TEMPLATES / "control").read_text().splitlines():
        if line.startswith("Maintainer: "):
            return line[len("Maintainer: "):]
    raise Refused("%s names no Maintainer" % (TEMPLATES / "control"))


def installed_size(tree):
    """Installed-Size as dpkg-gencontrol counts it: each file's KiB, rounded
    up, and one for each folder."""
    size = 0
    for path in tree.rglob("*"):
        size += 1 if path.is_dir() else (path.stat().st_size + 1023) // 1024
    return size


def stage_package(stage, program, manual, version, architecture, seconds):
    """The package's files under stage, with their modes and times."""
    who = maintainer()
    holder, terms = licence_terms()
    date = email.utils.format_datetime(datetime.datetime.fromtimestamp(seconds,
                                                                       datetime.timezone.utc))
    doc = stage / "usr/share/doc/vantorel"
    files = {
        stage / "usr/bin/vantorel": (program.read_bytes(), 0o755),
        stage / "usr/share/man/man1/vantorel.1.gz": (gzipped(manual.read_bytes()), 0o644),
        doc / "copyright": (filled("copyright", maintainer=who, copyright=holder,
                                   licence=terms).encode(), 0o644),
        doc / "changelog.gz": (gzipped(filled("changelog", maintainer=who, version=version,
                                              date=date).encode()), 0o644),
    }
    for path, (data, mode) in files.items():
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        path.chmod(mode)
    control = filled("control", version=version, architecture=architecture,
                     installed_size=installed_size(stage / "usr"))
    sums = "".join("%s  %s\n" % (hashlib.md5(path.read_bytes()).hexdigest(),
                                  path.relative_to(stage).as_posix())
                   for path in sorted(files))
    (stage / "DEBIAN").mkdir()
    for name, text in (("control", control), ("md5sums", sums)):
        (stage / "DEBIAN" / name).write_text(text)
        (stage / "DEBIAN" / name).chmod(0o644)
    for path in [stage, *stage.rglob("*")]:
        if path.is_dir():
            path.chmod(0o755)
    for path in [*stage.rglob("*"), stage]:
        os.utime(path, (seconds, seconds), follow_symlinks=False)


def make_package(out, program, manual, version, architecture, seconds):
    partial = out.with_name(out.name + ".partial")
    with tempfile.TemporaryDirectory(prefix="vantorel-deb-") as scratch:
        stage = pathlib.Path(scratch) / "package"
        stage.mkdir()
        stage_package(stage, program, manual, version, architecture, seconds)
        built = subprocess.run(["dpkg-deb", "--root-owner-group", "-Zxz", "--threads-max=1",
                                "--build", str(stage), str(partial)],
                               env={**os.environ, "SOURCE_DATE_EPOCH": str(seconds)},
                               capture_output=True, text=True, check=False)
    try:
        if built.returncode != 0:
            raise Refused("dpkg-deb: %s" % (built.stderr.strip() or built.stdout.strip()))
        partial.replace(out)
    finally:
        partial.unlink(missing_ok=True)


def main():
    parser = argparse.ArgumentParser(description="Makes the Linux edition's files to ship.")
    kinds = parser.add_subparsers(dest="kind", required=True)
    tarball = kinds.add_parser("tarball", help="a reproducible .tar.gz")
    tarball.add_argument("out", type=pathlib.Path, help="the .tar.gz to write")
    tarball.add_argument("root", type=pathlib.Path, help="the folder the entries are under")
    tarball.add_argument("entries", nargs="+", help="the entries, in their order")
    deb = kinds.add_parser("deb", help="a reproducible Debian package")
    deb.add_argument("out", type=pathlib.Path, help="the .deb to write")
    deb.add_argument("--program", type=pathlib.Path, required=True)
    deb.add_argument("--manual", type=pathlib.Path, required=True)
    deb.add_argument("--version", required=True)
    deb.add_argument("--architecture", required=True, help="Debian's name: amd64, arm64")
    args = parser.parse_args()
    try:
        if args.kind == "tarball":
            if not args.out.name.endswith(".tar.gz"):
                parser.error("the tarball's name ends in .tar.gz: %s" % args.out)
            if len(set(args.entries)) != len(args.entries):
                parser.error("an entry is named twice")
            make_tarball(args.out, args.root, args.entries, build_time())
        else:
            if not args.out.name.endswith(".deb"):
                parser.error("the package's name ends in .deb: %s" % args.out)
            make_package(args.out, args.program, args.manual, args.version, args.architecture,
                         build_time())
    except (Refused, OSError) as refused:
        print("dist_linux.py: error: %s" % refused, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
