#!/usr/bin/env python3
"""Splits the resource store for the page: what the first picture needs goes into one package
that the page downloads before the program starts (code aside: meshes, materials, the system
description, the star catalogue, the font and the "-Lo" textures); the higher texture levels
stay as files beside the page, listed with their sizes in fetch-later.txt, and are fetched when
first drawn. Writes, into OUT: solar-resources.data and .js (Emscripten's file packager),
resources/ (the files fetched later) and download.json (the bytes of the first download)."""

import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

LATER_LEVELS = ("-Mi", "-Hi")
PICTURES = (".png", ".jpg", ".jpeg")


def picture_size(path):
    """(width, height) from a PNG or JPEG header, or None."""
    with open(path, "rb") as f:
        data = f.read(1 << 16)
    if data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR":
        return struct.unpack(">II", data[16:24])
    if data[:2] != b"\xff\xd8":
        return None
    i = 2
    while i + 9 < len(data):
        if data[i] != 0xFF:
            return None
        marker = data[i + 1]
        length = struct.unpack(">H", data[i + 2:i + 4])[0]
        # Start-of-frame markers carry the size; C4, C8 and CC are other tables.
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            height, width = struct.unpack(">HH", data[i + 5:i + 9])
            return width, height
        i += 2 + length
    return None


def fetched_later(relative):
    folder, name = os.path.split(relative)
    stem, extension = os.path.splitext(name)
    return folder == "Texture" and extension.lower() in PICTURES and stem.endswith(LATER_LEVELS)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--resources", required=True, help="the native build's resource store")
    parser.add_argument("--out", required=True, help="the page's folder")
    parser.add_argument("--code", nargs="*", default=[], help="files of the first download")
    parser.add_argument("--packager", required=True, help="Emscripten's file_packager.py")
    args = parser.parse_args()

    if not os.path.isdir(os.path.join(args.resources, "Texture")):
        sys.exit(f"package_resources: no resource store at {args.resources}; "
                 "build it first with scripts/build")
    later_dir = os.path.join(args.out, "resources")
    shutil.rmtree(later_dir, ignore_errors=True)
    manifest = []
    with tempfile.TemporaryDirectory() as first:
        for folder, _, files in os.walk(args.resources):
            for name in sorted(files):
                source = os.path.join(folder, name)
                relative = os.path.relpath(source, args.resources).replace(os.sep, "/")
                if relative == "Texture/CREDITS.md":
                    # Served beside the pictures it credits; the program does not read it.
                    target = os.path.join(later_dir, relative)
                elif fetched_later(relative):
                    size = picture_size(source)
                    if size is None:
                        sys.exit(f"package_resources: cannot read the size of {source}")
                    manifest.append(f"{relative} {size[0]} {size[1]}")
                    target = os.path.join(later_dir, relative)
                else:
                    target = os.path.join(first, relative)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.copyfile(source, target)
        with open(os.path.join(first, "fetch-later.txt"), "w") as f:
            f.write("\n".join(sorted(manifest)) + "\n")
        data = os.path.join(args.out, "solar-resources.data")
        subprocess.run([sys.executable, args.packager, data, "--preload", f"{first}@/resources",
                        "--js-output=" + os.path.join(args.out, "solar-resources.js"),
                        "--no-node"], check=True, stdout=subprocess.DEVNULL)

    first_download = {name: os.path.getsize(os.path.join(args.out, name))
                      for name in ["solar-resources.data", "solar-resources.js"] + args.code}
    with open(os.path.join(args.out, "download.json"), "w") as f:
        json.dump({"files": first_download, "later": len(manifest)}, f, indent=1)


if __name__ == "__main__":
    main()
