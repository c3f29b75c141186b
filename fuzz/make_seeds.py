#!/usr/bin/env python3
"""Writes the seed corpus of the routine targets from the library's own test
cases: every call of a routine in tests/ whose inputs are all string
literals becomes one seed (first byte: the routine's place in `ostrel list`,
then its inputs separated by TABs). Usage: make_seeds.py OSTREL OUT_DIR"""
import hashlib, os, re, subprocess, sys

ostrel, out = sys.argv[1], sys.argv[2]
routines = []
for line in subprocess.run([ostrel, "list"], capture_output=True, text=True, check=True).stdout.splitlines():
    name, rest = line.split(" ", 1)
    inputs = rest.split("->")[0].split()
    routines.append((name, len(inputs)))

literal = r'"(?:[^"\\]|\\.)*"'
seeds = set()
root = os.path.join(os.path.dirname(__file__), "..", "tests")
for folder, _, files in os.walk(root):
    for f in files:
        if not f.endswith(".cpp"):
            continue
        text = open(os.path.join(folder, f), encoding="utf-8", errors="replace").read()
        for index, (name, count) in enumerate(routines):
            if count == 0:
                continue
            for m in re.finditer(r'\b' + name + r'\(\s*((?:' + literal + r'\s*,\s*){' + str(count - 1) + r'}' + literal + r')', text):
                args = re.findall(literal, m.group(1))
                values = [bytes(a[1:-1], "utf-8").decode("unicode_escape").encode("latin-1", "replace") for a in args]
                seeds.add(bytes([index]) + b"\t".join(values))
            # RunTool({"call", "Name", inputs...})
            for m in re.finditer(r'"call",\s*"' + name + r'"((?:\s*,\s*' + literal + r')*)\s*}', text):
                args = re.findall(literal, m.group(1))
                if len(args) == count:
                    values = [bytes(a[1:-1], "utf-8").decode("unicode_escape").encode("latin-1", "replace") for a in args]
                    seeds.add(bytes([index]) + b"\t".join(values))

os.makedirs(out, exist_ok=True)
for seed in seeds:
    with open(os.path.join(out, hashlib.sha1(seed).hexdigest()), "wb") as fh:
        fh.write(seed)
print(f"{len(seeds)} seeds from the tests for {len(routines)} routines")
