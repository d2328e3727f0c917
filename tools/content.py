#!/usr/bin/env python3
"""Regenerates every generated file of content/ and checks that the committed ones are up to date.

    python3 tools/content.py                  # rewrites the generated files and content/GENERATED.txt
    python3 tools/content.py --check          # changes nothing; fails naming every generated file that
                                              # differs from what its generator writes now (a test of the
                                              # debug build runs this: GeneratedContentUpToDate)

The generators run in this order, each on a scratch copy of content/ that already holds the output of
the ones before it:
  1. paint       (tools/paint.cpp)   sprites, their 9-slice borders and pivots
  2. synth       (tools/synth.cpp)   sound effects (written as WAV, shipped as Ogg Vorbis: see below)
  3. levels.py                       levels, the level table and the boulders (their colliders are
                                     traced from the painted rocks, hence after paint)
  4. screens.py                      screen layouts and the wiring the scene script reads
  5. scene.py                        the game scene (places the screens, reads config/tree.json)
Every file one of them writes is listed in content/GENERATED.txt with the generator that writes it:
edit the generator, never the file. Everything else in content/ is written by hand.

Two steps shrink what players download, both reproducible byte for byte with Debian's tools:
synth's WAV files are encoded to Ogg Vorbis by oggenc (the quality and stream serial fixed below), checked
to decode to as many samples as their source at about the same loudness; every generated PNG is
recompressed losslessly by zopflipng once all generators ran (levels.py reads paint's own files).
Recompressed sprites are kept in BUILD/content-cache by the hash of what paint wrote, as zopflipng
takes seconds a sprite.

paint and synth are built in the build folder given by --build (default build/debug, configured with the
debug preset when missing). Python 3 standard library, oggenc and oggdec (vorbis-tools) and zopflipng
(zopfli).
"""

import argparse
import concurrent.futures
import filecmp
import hashlib
import io
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
CONTENT = os.path.join(REPO, 'content')
MANIFEST = 'GENERATED.txt'
MANIFEST_HEAD = """\
# Files of content/ written by a generator, one a line: the generator, then the file.
# Never edit these by hand: change the generator and run `python3 tools/content.py`, which rewrites
# them and this list; tools/test.sh fails when a committed file differs from what its generator writes.
"""


# Ogg Vorbis quality of the shipped sounds (oggenc -q, 0-10) and the serial number of every stream,
# fixed so the same WAV always gives the same file.
VORBIS_QUALITY = 6
VORBIS_SERIAL = 1
# How far an encoded sound's loudness (RMS) may be from its source, in dB.
VORBIS_LOUDNESS_TOLERANCE_DB = 1.0


def steps(build):
    """(name, command line) of each generator, in the order they must run; {content} is the scratch
    folder, {work} a folder beside it for what a generator writes before it is shipped."""
    python = sys.executable or 'python3'
    return [
        ('tools/paint.cpp', [os.path.join(build, 'paint'), '{content}/sprites']),
        ('tools/synth.cpp', [os.path.join(build, 'synth'), '{work}/sounds']),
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


def run_tool(command, what):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if result.returncode != 0:
        sys.stdout.write(result.stdout.decode(errors='replace'))
        raise SystemExit('content: %s failed (exit %d)' % (what, result.returncode))
    return result.stdout


def wav_samples(data, label):
    """(frame count, RMS) of a 16-bit PCM WAV held in memory."""
    with wave.open(io.BytesIO(data)) as w:
        if w.getsampwidth() != 2:
            raise SystemExit('content: %s: expected 16-bit samples' % label)
        frames = w.getnframes()
        pcm = memoryview(w.readframes(frames)).cast('h')
    rms = math.sqrt(sum(x * x for x in pcm) / max(1, len(pcm)))
    return frames, rms


def encode_sounds(wav_folder, sound_folder):
    """Encodes every WAV synth wrote to an Ogg Vorbis file of the same name in the content, and checks
    that it decodes to as many samples as its source, about as loud."""
    os.makedirs(sound_folder, exist_ok=True)
    names = sorted(n for n in os.listdir(wav_folder) if n.endswith('.wav'))

    def encode(name):
        source = os.path.join(wav_folder, name)
        target = os.path.join(sound_folder, name[:-4] + '.ogg')
        run_tool(['oggenc', '-Q', '-q', str(VORBIS_QUALITY), '--serial', str(VORBIS_SERIAL), '-o', target, source],
                 'oggenc ' + name)
        decoded = run_tool(['oggdec', '-Q', '-o', '-', target], 'oggdec ' + name)
        with open(source, 'rb') as f:
            want_frames, want_rms = wav_samples(f.read(), name)
        got_frames, got_rms = wav_samples(decoded, target)
        if got_frames != want_frames:
            raise SystemExit('content: %s decodes to %d samples, its source has %d' % (target, got_frames, want_frames))
        if want_rms > 0 and abs(20 * math.log10(max(got_rms, 1e-9) / want_rms)) > VORBIS_LOUDNESS_TOLERANCE_DB:
            raise SystemExit('content: %s is %.1f dB off its source\'s loudness' % (target, 20 * math.log10(got_rms / want_rms)))

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        list(pool.map(encode, names))


# Each step's own finish: what it wrote to {work} becomes content.
FINISH = {'tools/synth.cpp': lambda content, work: encode_sounds(os.path.join(work, 'sounds'),
                                                                 os.path.join(content, 'sounds'))}


def recompress_sprites(scratch, generated, cache):
    """Recompresses every generated PNG losslessly, through the cache of earlier results."""
    os.makedirs(cache, exist_ok=True)

    def recompress(relative):
        path = os.path.join(scratch, relative)
        with open(path, 'rb') as f:
            key = hashlib.sha256(f.read()).hexdigest()
        kept = os.path.join(cache, key + '.png')
        if not os.path.exists(kept):
            partial = '%s.%d.tmp.png' % (kept, os.getpid())
            run_tool(['zopflipng', '-y', path, partial], 'zopflipng ' + relative)
            os.replace(partial, kept)
        shutil.copyfile(kept, path)

    pngs = sorted(r for r in generated if r.endswith('.png'))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        list(pool.map(recompress, pngs))


def regenerate(scratch, build, listed):
    """Runs every generator on `scratch` (a copy of content/ without the listed files); {file: generator}."""
    for relative in listed:
        path = os.path.join(scratch, relative)
        if os.path.exists(path):
            os.remove(path)
    generated = {}
    env = dict(os.environ, ROOTWARD_CONTENT_DIR=scratch)
    work = os.path.join(os.path.dirname(scratch), 'work')
    for name, command in steps(build):
        before = stamps(scratch)
        command = [part.replace('{content}', scratch).replace('{work}', work) for part in command]
        result = subprocess.run(command, cwd=REPO, env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            sys.stdout.write(result.stdout)
            raise SystemExit('content: %s failed (exit %d)' % (name, result.returncode))
        if name in FINISH:
            FINISH[name](scratch, work)
        for relative, stamp in stamps(scratch).items():
            if before.get(relative) == stamp:
                continue
            if relative in generated:
                raise SystemExit('content: %s is written by both %s and %s' % (relative, generated[relative], name))
            generated[relative] = name
    recompress_sprites(scratch, generated, os.path.join(build, 'content-cache'))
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
