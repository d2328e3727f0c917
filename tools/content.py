#!/usr/bin/env python3
"""Regenerates every generated file of content/ and checks that the committed ones are up to date.

    python3 tools/content.py                  # rewrites the generated files and content/GENERATED.txt
    python3 tools/content.py --check          # changes nothing; fails naming every generated file that
                                              # differs from what its generator writes now (a test of the
                                              # debug build runs this: GeneratedContentUpToDate)

The generators run in this order, each on a scratch copy of content/ that already holds the output of
the ones before it:
  1. paint       (tools/paint.cpp)   sprites, their 9-slice borders and pivots
  2. synth       (tools/synth.cpp)   sound effects
  3. levels.py                       levels, the level table and the boulders (their colliders are
                                     traced from the painted rocks, hence after paint)
  4. screens.py                      screen layouts and the wiring the scene script reads
  5. scene.py                        the game scene (places the screens, reads config/tree.json)
Every file one of them writes is listed in content/GENERATED.txt with the generator that writes it:
edit the generator, never the file. Everything else in content/ is written by hand.

paint and synth are built in the build folder given by --build (default build/debug, configured with the
debug preset when missing). Python 3 standard library only.
"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
CONTENT = os.path.join(REPO, 'content')
MANIFEST = 'GENERATED.txt'
MANIFEST_HEAD = """\
# Files of content/ written by a generator, one a line: the generator, then the file.
# Never edit these by hand: change the generator and run `python3 tools/content.py`, which rewrites
# them and this list; tools/test.sh fails when a committed file differs from what its generator writes.
"""


def steps(build):
    """(name, command line) of each generator, in the order they must run; {content} is the scratch folder."""
    python = sys.executable or 'python3'
    return [
        ('tools/paint.cpp', [os.path.join(build, 'paint'), '{content}/sprites']),
        ('tools/synth.cpp', [os.path.join(build, 'synth'), '{content}/sounds']),
        ('tools/levels.py', [python, os.path.join(REPO, 'tools', 'levels.py')]),
        ('tools/screens.py', [python, os.path.join(REPO, 'tools', 'screens.py')]),
        ('tools/scene.py', [python, os.path.join(REPO, 'tools', 'scene.py')]),
    ]


def build_tools(build):
    if not os.path.exists(os.path.join(build, 'CMakeCache.txt')):
        if os.path.normpath(build) != os.path.join(REPO, 'build', 'debug'):
            raise SystemExit('content: %s is not a configured build folder' % build)
        subprocess.run(['cmake', '--preset', 'debug'], cwd=REPO, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(['cmake', '--build', build, '--target', 'paint', 'synth'], cwd=REPO, check=True,
                   stdout=subprocess.DEVNULL)


def files_under(root):
    """Every file below `root`, as paths relative to it with forward slashes, except the manifest."""
    out = set()
    for folder, _, names in os.walk(root):
        for name in names:
            relative = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, '/')
            if relative != MANIFEST:
                out.add(relative)
    return out


def stamps(root):
    stamp = {}
    for relative in files_under(root):
        st = os.stat(os.path.join(root, relative))
        stamp[relative] = (st.st_ino, st.st_mtime_ns, st.st_size)
    return stamp


def read_manifest(content):
    """{file: generator} from content/GENERATED.txt; empty when there is none yet."""
    listed = {}
    path = os.path.join(content, MANIFEST)
    if not os.path.exists(path):
        return listed
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, start=1):
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            parts = line.split()
            if len(parts) != 2:
                raise SystemExit('content: %s line %d: expected "GENERATOR FILE"' % (MANIFEST, number))
            listed[parts[1]] = parts[0]
    return listed


def manifest_text(generated):
    lines = ['%s %s' % (generator, relative) for relative, generator in
             sorted(generated.items(), key=lambda item: (item[1], item[0]))]
    return MANIFEST_HEAD + '\n'.join(lines) + '\n'


def regenerate(scratch, build, listed):
    """Runs every generator on `scratch` (a copy of content/ without the listed files); {file: generator}."""
    for relative in listed:
        path = os.path.join(scratch, relative)
        if os.path.exists(path):
            os.remove(path)
    generated = {}
    env = dict(os.environ, ROOTWARD_CONTENT_DIR=scratch)
    for name, command in steps(build):
        before = stamps(scratch)
        result = subprocess.run([part.replace('{content}', scratch) for part in command], cwd=REPO, env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            sys.stdout.write(result.stdout)
            raise SystemExit('content: %s failed (exit %d)' % (name, result.returncode))
        for relative, stamp in stamps(scratch).items():
            if before.get(relative) == stamp:
                continue
            if relative in generated:
                raise SystemExit('content: %s is written by both %s and %s' % (relative, generated[relative], name))
            generated[relative] = name
    return generated


def main(argv):
    parser = argparse.ArgumentParser(description='Regenerates or checks the generated files of content/.')
    parser.add_argument('--check', action='store_true', help='change nothing; fail when anything is out of date')
    parser.add_argument('--build', default=os.path.join(REPO, 'build', 'debug'),
                        help='build folder for paint and synth (default build/debug)')
    parser.add_argument('--no-build', action='store_true', help='use paint and synth as they are built (ctest)')
    args = parser.parse_args(argv)
    build = os.path.abspath(args.build)
    if not args.no_build:
        build_tools(build)

    listed = read_manifest(CONTENT)
    with tempfile.TemporaryDirectory(prefix='rw_content_') as temp:
        scratch = os.path.join(temp, 'content')
        shutil.copytree(CONTENT, scratch, copy_function=shutil.copy2)
        generated = regenerate(scratch, build, listed)

        stale = sorted(r for r in generated if not os.path.exists(os.path.join(CONTENT, r))
                       or not filecmp.cmp(os.path.join(CONTENT, r), os.path.join(scratch, r), shallow=False))
        orphans = sorted(r for r in listed if r not in generated and os.path.exists(os.path.join(CONTENT, r)))
        manifest = manifest_text(generated)
        manifest_path = os.path.join(CONTENT, MANIFEST)
        manifest_stale = not os.path.exists(manifest_path) or open(manifest_path, encoding='utf-8').read() != manifest

        if args.check:
            for relative in stale:
                print('content: %s is out of date with %s' % (relative, generated[relative]))
            for relative in orphans:
                print('content: %s is listed as written by %s, which no longer writes it' % (relative, listed[relative]))
            if manifest_stale:
                print('content: %s does not list what the generators write' % MANIFEST)
            if stale or orphans or manifest_stale:
                print('content: run `python3 tools/content.py` and commit the result')
                return 1
            print('content: %d generated files up to date' % len(generated))
            return 0

        for relative in stale:
            target = os.path.join(CONTENT, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(os.path.join(scratch, relative), target + '.tmp')
            os.replace(target + '.tmp', target)
            print('content: wrote %s (%s)' % (relative, generated[relative]))
        for relative in orphans:
            os.remove(os.path.join(CONTENT, relative))
            print('content: removed %s (no generator writes it any more)' % relative)
        if manifest_stale:
            with open(manifest_path + '.tmp', 'w', encoding='utf-8', newline='\n') as f:
                f.write(manifest)
            os.replace(manifest_path + '.tmp', manifest_path)
            print('content: wrote %s' % MANIFEST)
        print('content: %d generated files, %d rewritten' % (len(generated), len(stale)))
        return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
