#!/usr/bin/python3
"""Lays out the browser build as a site: the page, its manifest and icons, the compiled game
(rootward.js, rootward.wasm and the preloaded content rootward.data, each renamed
rootward.HASH.EXT after its content so a host may cache it for good) and the service worker with
the list of every file and a version hashed from them, so each new build replaces the cached one.
The icons are recompressed losslessly (zopflipng; kept in BUILD_DIR/icon-cache by their hash).
Beside every file that compresses it writes NAME.gz, the bytes a server sends with
Content-Encoding: gzip (tools/web_serve.py does), and sizes.json: bytes as stored and as
transferred gzip-compressed.

    tools/web_site.py BUILD_DIR SITE_DIR     (run by the web build after linking)
"""
import gzip
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PAGE = ROOT / "engine" / "platform" / "web" / "site"
GAME_FILES = ("rootward.js", "rootward.wasm", "rootward.data")
PAGE_FILES_MARKER = "var rootwardFiles = {};"


def recompress_png(source, target, cache):
    """Copies a PNG recompressed losslessly by zopflipng (the painted icons come from a plain encoder),
    through a cache of earlier results by the source's hash."""
    data = source.read_bytes()
    kept = cache / (hashlib.sha256(data).hexdigest() + ".png")
    if not kept.exists():
        cache.mkdir(parents=True, exist_ok=True)
        partial = kept.with_suffix(".tmp.png")
        result = subprocess.run(["zopflipng", "-y", str(source), str(partial)], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            sys.exit(f"web_site: zopflipng {source} failed: {result.stdout}")
        partial.replace(kept)
    shutil.copyfile(kept, target)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build, site = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    site.mkdir(parents=True, exist_ok=True)
    for old in site.glob("rootward.*"):
        old.unlink()  # earlier builds' game files
    files = []
    hashed = {}
    for name in GAME_FILES:
        data = (build / name).read_bytes()
        stem, ext = name.split(".")
        hashed[name] = f"{stem}.{hashlib.sha256(data).hexdigest()[:12]}.{ext}"
        (site / hashed[name]).write_bytes(data)
        files.append(hashed[name])
    for path in sorted(PAGE.rglob("*")):
        rel = path.relative_to(PAGE).as_posix()
        if path.is_dir() or rel == "sw.js":
            continue
        (site / rel).parent.mkdir(parents=True, exist_ok=True)
        if path.suffix == ".png":
            recompress_png(path, site / rel, build / "icon-cache")
        else:
            shutil.copyfile(path, site / rel)
        files.append(rel)
    files.sort()
    page = (site / "index.html").read_text(encoding="utf-8")
    for marker, text in ((PAGE_FILES_MARKER, f"var rootwardFiles = {json.dumps(hashed)};"),
                         ('src="rootward.js"', f'src="{hashed["rootward.js"]}"')):
        if marker not in page:
            sys.exit(f"web_site: index.html has no {marker}")
        page = page.replace(marker, text)
    (site / "index.html").write_text(page, encoding="utf-8")

    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    version = digest.hexdigest()[:16]
    cached = ["./"] + files
    worker = (PAGE / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(cached))
    (site / "sw.js").write_text(worker, encoding="utf-8")
    files.append("sw.js")

    sizes = {}
    for name in sorted(files):
        data = (site / name).read_bytes()
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        compressed = site / (name + ".gz")
        if len(packed) < len(data):
            compressed.write_bytes(packed)
        elif compressed.exists():
            compressed.unlink()
        sizes[name] = {"bytes": len(data), "gzip": min(len(packed), len(data))}
    total = sum(s["gzip"] for s in sizes.values())
    (site / "sizes.json").write_text(json.dumps({"version": version, "files": sizes, "gzipTotal": total}, indent=2) + "\n")
    big = ", ".join(f"{n} {sizes[hashed[n]]['gzip'] / 1024:.0f} KiB" for n in GAME_FILES)
    print(f"web_site: {len(files)} files, {total / 1024:.0f} KiB gzipped ({big}); version {version}")


if __name__ == "__main__":
    main()
