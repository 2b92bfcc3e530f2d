#!/usr/bin/env python3
# Fails when a Chinese translation uses a term the glossary sets aside: one
# thing, one word, across the windows, the reports and the messages.
import re
import sys
from pathlib import Path

root = Path(sys.argv[1])
glossary = (root / "translations" / "glossary.md").read_text(encoding="utf-8")
catalogue = (root / "translations" / "zh_CN.ts").read_text(encoding="utf-8")

rules = []
for line in glossary.splitlines():
    cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
    if len(cells) != 3 or not cells[2] or set(cells[2]) <= set("-"):
        continue
    if cells[0] == "English":
        continue
    use = [term.strip() for term in re.split(r"[,，（）()]", cells[1]) if term.strip()]
    for avoided in (term.strip() for term in cells[2].split(",")):
        if avoided:
            rules.append((avoided, use))

failures = []
for match in re.finditer(r"<source>(.*?)</source>.*?<translation[^>]*>(.*?)</translation>", catalogue, re.S):
    source, translation = match.group(1), match.group(2)
    for avoided, use in rules:
        text = translation
        for term in use:
            text = text.replace(term, "")
        if avoided in text:
            failures.append(f"{avoided!r} (use {'/'.join(use)}) in: {source!r} -> {translation!r}")

for failure in failures:
    print(failure)
if not rules:
    print("no rules read from the glossary")
    sys.exit(1)
sys.exit(1 if failures else 0)
