#!/usr/bin/env python3
"""Compares two folders of screenshots (tools/perf/shots.sh) picture by picture.

   compare-shots.py BEFORE AFTER [--tolerance N] [--max-pixels M]

A pixel differs when a channel is off by more than N (default 8); a picture matches when at
most M (default 40) pixels differ. Prints one line a picture and exits 1 when any differs or
is missing on one side. Needs Pillow (Debian's python3-pil)."""
import argparse
import pathlib
import sys

from PIL import Image, ImageChops


def differing_pixels(a, b, tolerance):
    diff = ImageChops.difference(a.convert("RGB"), b.convert("RGB"))
    # A pixel differs when its largest channel difference is above the tolerance.
    channels = diff.split()
    biggest = ImageChops.lighter(ImageChops.lighter(channels[0], channels[1]), channels[2])
    return sum(count for value, count in enumerate(biggest.histogram()) if value > tolerance)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--tolerance", type=int, default=8)
    parser.add_argument("--max-pixels", type=int, default=40)
    args = parser.parse_args()
    before = {p.name: p for p in pathlib.Path(args.before).glob("*.png")}
    after = {p.name: p for p in pathlib.Path(args.after).glob("*.png")}
    bad = 0
    for name in sorted(before.keys() | after.keys()):
        if name not in before or name not in after:
            print(f"{name}: only in {'after' if name in after else 'before'}")
            bad += 1
            continue
        a, b = Image.open(before[name]), Image.open(after[name])
        if a.size != b.size:
            print(f"{name}: sizes differ {a.size} {b.size}")
            bad += 1
            continue
        n = differing_pixels(a, b, args.tolerance)
        ok = n <= args.max_pixels
        bad += not ok
        print(f"{name}: {'same' if ok else 'DIFFERENT'} ({n} pixels differ)")
    print(f"{len(before.keys() | after.keys()) - bad} same, {bad} different")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
