#!/usr/bin/env python3
"""Fails when a doc names a file or folder in backticks that the tree does not have.

A path is looked up from the repository root, then src/, src/runtime/ and book/, the way
the docs abbreviate them. Placeholders (<name>) and globs (*) are skipped.

usage: check_doc_paths.py REPO_ROOT DOC...
"""
import re
import sys
from pathlib import Path

TICKED = re.compile(r"`([^`\s]+)`")
PATHLIKE = re.compile(r"^[\w.\-/]+$")


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    root = Path(argv[1])
    bases = [root, root / "src", root / "src" / "runtime", root / "book"]
    missing = []
    for doc in argv[2:]:
        for number, line in enumerate(Path(doc).read_text().splitlines(), 1):
            for token in TICKED.findall(line):
                if "/" not in token or not PATHLIKE.match(token) or token.startswith("/"):
                    continue
                if not any((base / token).exists() for base in bases):
                    missing.append(f"{doc}:{number}: `{token}` is not in the tree")
    for m in missing:
        print(m)
    if missing:
        return 1
    print("docs: every path named is in the tree")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
