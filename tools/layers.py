#!/usr/bin/env python3
"""Checks that the engine's includes run one way: a file may include headers of its own layer and of
the layers below it, never of a layer above. Lists every include that runs back up and fails on any
(a test of every build with tests runs it: EngineLayers.NoIncludeRunsBackUp).

    python3 tools/layers.py            # check the tree
    python3 tools/layers.py --self-test

The table below says where each folder of engine/ sits, lowest first. Folders on one line form one
layer: they may not include each other. A file belongs to its folder's layer, unless it is named in
FILES; a folder left out of the table is an error, so a new folder gets its place on purpose.
"""

import argparse
import os
import re
import sys
import tempfile

# Lowest first; the folders of one entry sit side by side.
LAYERS = [
    ['engine/platform/web/compat', 'engine/platform/web/compat/AL'],  # system header shims for the browser's build
    ['engine/diagnostics'],                               # asserts, the log, the allocation counter
    ['engine/core', 'engine/storage'],                    # objects, components, scene, tasks; player data on disk
    ['engine/content'],                                   # content files, templates, texts
    ['engine/audio', 'engine/haptics', 'engine/fx', 'engine/physics'],
    ['engine/render'],
    ['engine/input'],
    ['engine/ui'],
    ['engine/loop'],                                      # the frame loop steps the scene and every service
    ['engine/shell'],                                     # the window shell's own pieces
    ['engine/platform/freetype', 'engine/platform/openal'],
    ['engine/platform/gl'],
    ['engine/platform/sdl'],
    ['engine/platform/web'],
]

# Files that sit in a layer other than their folder's (path without extension).
FILES = {}

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
INCLUDE = re.compile(r'^\s*#\s*include\s*"(engine/[^"]+)"')


def layer_index():
    index = {}
    for rank, folders in enumerate(LAYERS):
        for folder in folders:
            index[folder] = rank
    return index


def place_of(path):
    """The folder whose layer a file belongs to, given its path from the repository's root."""
    stem = os.path.splitext(path)[0]
    return FILES.get(stem, os.path.dirname(path))


def violations(root):
    """(file, line, include, why) for every include inside engine/ against the layer order."""
    index = layer_index()
    found = []
    for folder, _, names in os.walk(os.path.join(root, 'engine')):
        for name in sorted(names):
            if not name.endswith(('.hpp', '.cpp', '.h', '.inl')):
                continue
            path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, '/')
            own = place_of(path)
            if own not in index:
                found.append((path, 0, '', 'its folder has no place in the layer table'))
                continue
            with open(os.path.join(root, path), encoding='utf-8') as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    theirs = place_of(target)
                    if theirs not in index:
                        found.append((path, number, target, 'the included folder has no place in the layer table'))
                    elif index[theirs] > index[own]:
                        found.append((path, number, target, 'runs back up'))
                    elif index[theirs] == index[own] and theirs != own:
                        found.append((path, number, target, 'runs sideways, between folders of one layer'))
    return sorted(found)


def report(found):
    for path, number, target, why in found:
        where = f'{path}:{number}' if number else path
        print(f'{where}: #include "{target}": {why}' if target else f'{where}: {why}')


def self_test():
    """The check must catch an include that runs up, one between side-by-side folders, and an
    unplaced folder, and must pass includes that run down or stay in one folder."""
    cases = [
        ('engine/core/Scene.cpp', 'engine/render/DrawLists.hpp', True),
        ('engine/render/DrawLists.cpp', 'engine/ui/Graphic.hpp', True),
        ('engine/physics/Collider2D.cpp', 'engine/audio/AudioService.hpp', True),
        ('engine/nowhere/Thing.cpp', 'engine/core/Scene.hpp', True),
        ('engine/ui/Label.cpp', 'engine/render/DrawLists.hpp', False),
        ('engine/ui/Label.cpp', 'engine/ui/Graphic.hpp', False),
        ('engine/loop/Engine.cpp', 'engine/physics/ColliderSync.hpp', False),
    ]
    failed = 0
    for source, target, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, os.path.dirname(source)))
            with open(os.path.join(root, source), 'w', encoding='utf-8') as f:
                f.write(f'#include <vector>\n#include "{target}"\n')
            got = bool(violations(root))
        if got != expected:
            failed += 1
            print(f'self-test: {source} including {target}: expected {"a finding" if expected else "none"}')
    return failed == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--self-test', action='store_true', help='check the check on small made-up trees')
    parser.add_argument('--root', default=REPO, help='the repository to check')
    args = parser.parse_args()
    if args.self_test:
        return 0 if self_test() else 1
    found = violations(args.root)
    report(found)
    if found:
        print(f'{len(found)} include(s) in engine/ run against the layer order (table at the top of tools/layers.py)')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
