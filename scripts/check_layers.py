#!/usr/bin/env python3
"""Checks that every #include in src/ points down the layer table.

The table is the code block under "## Layers" in docs/ARCHITECTURE.md: one
line per folder, `src/<folder>`, from the bottom layer to the top. A file in
src/<folder> may include headers of its own folder and of any folder listed
before it. The order of the core libraries in src/CMakeLists.txt, which
decides what each library links, must be the table's order too.

Exit status 0 when everything points down; 1 with one line per include that
runs up (or per disagreement with the build), naming file and line.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def layer_table(architecture: pathlib.Path) -> list[str]:
    text = architecture.read_text(encoding="utf-8")
    section = text.split("## Layers", 1)[1]
    block = section.split("```", 2)[1]
    return [m.group(1) for m in re.finditer(r"^src/(\w+)", block, re.MULTILINE)]


def core_libraries(cmake_lists: pathlib.Path) -> list[str]:
    match = re.search(r"set\(VELOMAR_CORE_SUBSYSTEMS([^)]*)\)", cmake_lists.read_text(encoding="utf-8"))
    return match.group(1).split() if match else []


def upward_includes(source_root: pathlib.Path, layers: list[str]) -> list[str]:
    rank = {name: index for index, name in enumerate(layers)}
    findings = []
    for path in sorted(source_root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder = path.relative_to(source_root).parts[0]
        if folder not in rank:
            findings.append(f"{path}: folder '{folder}' is not in the layer table")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if target not in rank:
                continue  # a header beside the file, or one of an outside library
            if rank[target] > rank[folder]:
                findings.append(f"{path}:{number}: {folder} includes {target}/, a layer above it")
    return findings


def main() -> int:
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    layers = layer_table(root / "docs" / "ARCHITECTURE.md")
    if not layers:
        print("docs/ARCHITECTURE.md: no layer table found")
        return 1
    findings = upward_includes(root / "src", layers)
    core = core_libraries(root / "src" / "CMakeLists.txt")
    expected = [name for name in layers if name in core]
    if core != expected:
        findings.append("src/CMakeLists.txt: VELOMAR_CORE_SUBSYSTEMS is " + " ".join(core)
                        + ", but the layer table orders them " + " ".join(expected))
    for finding in findings:
        print(finding)
    if not findings:
        print(f"{len(layers)} layers, every include points down")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
