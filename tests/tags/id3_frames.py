#!/usr/bin/python3
"""Prints a file's ID3v2 tag as mutagen reads it, untranslated, for the tag
tests' independent check: "version<TAB>N" (0 without a tag), then one line
per text or comment frame: ID, encoding, description and the text (several
texts joined by '/'; backslashes and line breaks escaped)."""
import sys

from mutagen.id3 import ID3, ID3NoHeaderError


def escaped(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n")


def main():
    try:
        tag = ID3(sys.argv[1], translate=False, load_v1=False)
    except ID3NoHeaderError:
        print("version\t0")
        return
    print(f"version\t{tag.version[1]}")
    for frame in tag.values():
        if frame.FrameID.startswith("T") or frame.FrameID == "COMM":
            text = "/".join(str(part) for part in frame.text)
            print(f"{frame.FrameID}\t{int(frame.encoding)}\t{escaped(getattr(frame, 'desc', ''))}\t{escaped(text)}")


main()
