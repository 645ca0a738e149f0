#!/usr/bin/env python3
"""The layer check on small trees: it passes a tree whose includes point down
and names each include that runs up, and each disagreement with the build."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layers.py"

ARCHITECTURE = """# Tree

## Layers

```
src/base      the bottom
src/middle    uses base
src/top       uses both
```

## Next
"""


def make_tree(root: pathlib.Path, files: dict[str, str], core: str = "base middle") -> None:
    (root / "docs").mkdir()
    (root / "docs" / "ARCHITECTURE.md").write_text(ARCHITECTURE)
    (root / "src").mkdir()
    (root / "src" / "CMakeLists.txt").write_text(f"set(VELOMAR_CORE_SUBSYSTEMS {core})\n")
    for name, text in files.items():
        path = root / "src" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def check(root: pathlib.Path) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(CHECKER), str(root)], capture_output=True, text=True)


class LayerCheckTest(unittest.TestCase):
    def test_includes_that_point_down_pass(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            make_tree(root, {
                "base/A.h": "#pragma once\n#include <vector>\n",
                "middle/B.h": '#include "base/A.h"\n#include "middle/C.h"\n',
                "middle/C.h": "#pragma once\n",
                "top/D.cpp": '#include "middle/B.h"\n#include "base/A.h"\n#include "Local.h"\n',
            })
            result = check(root)
            self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_upward_include_is_named_with_its_line(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            make_tree(root, {
                "base/A.cpp": '#include "base/A.h"\n\n#include "top/D.h"\n',
                "middle/sub/B.h": '#include "top/D.h"\n',
                "top/D.h": "#pragma once\n",
            })
            result = check(root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("base/A.cpp:3: base includes top/", result.stdout)
            self.assertIn("middle/sub/B.h:1: middle includes top/", result.stdout)
            self.assertEqual(len(result.stdout.splitlines()), 2, result.stdout)

    def test_a_folder_outside_the_table_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            make_tree(root, {"stray/E.h": "#pragma once\n"})
            result = check(root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("'stray' is not in the layer table", result.stdout)

    def test_libraries_linked_out_of_the_table_order_fail(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            make_tree(root, {"base/A.h": "#pragma once\n"}, core="middle base")
            result = check(root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("VELOMAR_CORE_SUBSYSTEMS", result.stdout)


if __name__ == "__main__":
    unittest.main()
