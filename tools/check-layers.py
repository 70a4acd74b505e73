#!/usr/bin/env python3
"""Fails when an include runs from a lower layer of the program to a higher one.

The layers, lowest first: core/ (the console), host/files/ (the host's
libraries without SDL), the rest of host/ (the platform pieces over SDL),
game/ (the per-game files), ui/ (the menus), app/ (the application and its
main loop). A source may include headers of its own layer and the layers
below. Headers are included by bare name, so a name must be unique across
the layers. core/ and host/files/ include no SDL header.

    tools/check-layers.py [SOURCE_ROOT]

Prints every forbidden include as FILE:LINE and exits 1; 0 when there is none.
"""
import os
import re
import sys

LAYERS = [  # (folder, name), lowest first; a longer folder wins over its parent
    ("core", "core"),
    ("host/files", "host files"),
    ("host", "host"),
    ("game", "game"),
    ("ui", "ui"),
    ("app", "app"),
]
SDL_FREE = {"core", "host/files"}
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(relpath):
    best = None
    for index, (folder, _) in enumerate(LAYERS):
        if relpath == folder or relpath.startswith(folder + "/"):
            if best is None or len(folder) > len(LAYERS[best][0]):
                best = index
    return best


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    headers = {}  # bare name -> (layer index, relative path)
    sources = []
    seen = set()  # host/ walks host/files/ again
    problems = []
    for folder, _ in LAYERS:
        top = os.path.join(root, folder)
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, name), root)
                if rel in seen:
                    continue
                seen.add(rel)
                layer = layer_of(rel)
                sources.append((layer, rel))
                if name.endswith((".h", ".hpp")):
                    if name in headers and headers[name][1] != rel:
                        problems.append("%s: header name also used by %s" % (rel, headers[name][1]))
                    headers.setdefault(name, (layer, rel))
    for layer, rel in sources:
        folder = LAYERS[layer][0]
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                kind, name = match.groups()
                if kind == "<":
                    if folder in SDL_FREE and os.path.basename(name).startswith("SDL"):
                        problems.append("%s:%d: <%s> in %s/, which is free of SDL" % (rel, number, name, folder))
                    continue
                target = headers.get(os.path.basename(name))
                if target and target[0] > layer:
                    problems.append("%s:%d: includes %s of %s/ (%s is above %s)" % (
                        rel, number, name, os.path.dirname(target[1]), LAYERS[target[0]][1],
                        LAYERS[layer][1]))
    for problem in problems:
        print(problem)
    if problems:
        print("%d forbidden include(s): a layer only looks down (core <- host <- game <- ui <- app)" % len(problems))
        return 1
    print("layers: %d sources, no include runs upward" % len(sources))
    return 0


if __name__ == "__main__":
    sys.exit(main())
