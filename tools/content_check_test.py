#!/usr/bin/env python3
"""Tests the content check itself: on a copy of tools/ and content/ with one generated file out of date,
`tools/content.py --check` must fail and name it (a test of the debug build runs this:
GeneratedContentCheckFailsOnAStaleFile).

    python3 tools/content_check_test.py --build build/debug
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))


def damage_file(content):
    with open(os.path.join(content, 'ui', 'start_screen.json'), 'a', encoding='utf-8') as f:
        f.write(' ')


def damage_manifest(content):
    """Drops the list's last line: a file a generator writes that the list no longer names."""
    path = os.path.join(content, 'GENERATED.txt')
    with open(path, encoding='utf-8') as f:
        lines = f.read().splitlines(keepends=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.writelines(lines[:-1])


CASES = [
    ('a generated file edited by hand', damage_file,
     'content: ui/start_screen.json is out of date with tools/screens.py'),
    ('a generated file missing from the list', damage_manifest, 'content: GENERATED.txt does not list what the generators write'),
]


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', required=True, help='build folder holding paint and synth')
    args = parser.parse_args(argv)
    failures = 0
    for what, damage, expected in CASES:
        with tempfile.TemporaryDirectory(prefix='rw_content_check_') as temp:
            for folder in ('tools', 'content'):
                shutil.copytree(os.path.join(REPO, folder), os.path.join(temp, folder), copy_function=shutil.copy2)
            damage(os.path.join(temp, 'content'))
            result = subprocess.run([sys.executable, os.path.join(temp, 'tools', 'content.py'), '--check', '--no-build',
                                     '--build', os.path.abspath(args.build)],
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if result.returncode != 1 or expected not in result.stdout.splitlines():
                failures += 1
                print('FAIL %s: exit %d, expected the line "%s" in:\n%s' % (what, result.returncode, expected, result.stdout))
            else:
                print('ok   %s' % what)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
