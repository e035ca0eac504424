#!/usr/bin/env python3
"""Writes small seeds for the fuzz targets whose data files are large.

A mutation of a 190 KB scene costs as much as a few hundred of a 2 KB one, and most of what the big file holds is
more of the same blocks. So a scene is cut into one scene per object (each keeping its space's own keys), and a
language table into tables of one group with a few keys each; the fuzzer then spends its time on every kind of
block instead of on lexing the same ones again. Seeds with the same set of component types are kept twice at
most.

    small_seeds.py scene|language <out-dir> <file>...
"""
import json
import os
import sys


def component_types(obj):
    types = [c.get("_type", "") for c in obj.get("components") or [] if isinstance(c, dict)]
    for child in obj.get("children") or []:
        if isinstance(child, dict):
            types += component_types(child)
    return tuple(sorted(set(types)))


def scene_seeds(files):
    seen = {}
    for path in files:
        with open(path, encoding="utf-8") as f:
            scene = json.load(f)
        for space in scene.get("spaces") or []:
            for obj in space.get("children") or []:
                key = component_types(obj)
                if seen.get(key, 0) >= 2:
                    continue
                seen[key] = seen.get(key, 0) + 1
                small = dict(space)
                small["children"] = [obj]
                yield {"name": scene.get("name", ""), "spaces": [small]}


def language_seeds(files):
    for path in files:
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
        for group, texts in table.items():
            if not isinstance(texts, dict):
                continue
            items = list(texts.items())
            for start in range(0, min(len(items), 12), 4):
                yield {group: dict(items[start:start + 4])}


def main():
    kind, out, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    make = {"scene": scene_seeds, "language": language_seeds}[kind]
    os.makedirs(out, exist_ok=True)
    for n, seed in enumerate(make(files)):
        with open(os.path.join(out, f"small-{n:03d}.json"), "w", encoding="utf-8") as f:
            json.dump(seed, f, separators=(",", ":"))


if __name__ == "__main__":
    main()
