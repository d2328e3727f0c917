#!/usr/bin/python3
"""Lays out the browser build as a site: the page, its manifest and icons, the compiled game
(rootward.js, rootward.wasm and the preloaded content rootward.data) and the service worker with
the list of every file and a version hashed from them, so each new build replaces the cached one.
Writes sizes.json beside the files: bytes as stored and as transferred gzip-compressed.

    tools/web_site.py BUILD_DIR SITE_DIR     (run by the web build after linking)
"""
import gzip
import hashlib
import json
import pathlib
import shutil
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PAGE = ROOT / "engine" / "platform" / "web" / "site"
GAME_FILES = ("rootward.js", "rootward.wasm", "rootward.data")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build, site = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    site.mkdir(parents=True, exist_ok=True)
    files = []
    for name in GAME_FILES:
        shutil.copyfile(build / name, site / name)
        files.append(name)
    for path in sorted(PAGE.rglob("*")):
        rel = path.relative_to(PAGE).as_posix()
        if path.is_dir() or rel == "sw.js":
            continue
        (site / rel).parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(path, site / rel)
        files.append(rel)
    files.sort()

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
        sizes[name] = {"bytes": len(data), "gzip": len(gzip.compress(data, compresslevel=9, mtime=0))}
    total = sum(s["gzip"] for s in sizes.values())
    (site / "sizes.json").write_text(json.dumps({"version": version, "files": sizes, "gzipTotal": total}, indent=2) + "\n")
    big = ", ".join(f"{n} {sizes[n]['gzip'] / 1024:.0f} KiB" for n in GAME_FILES)
    print(f"web_site: {len(files)} files, {total / 1024:.0f} KiB gzipped ({big}); version {version}")


if __name__ == "__main__":
    main()
