// tools/web_serve.py on a small site of its own: the gzip copy only to browsers that take it, the
// cache headers by name, 304 for what did not change, nothing but the site's own files, and a clear
// refusal of a busy port.
//
//   node --test tests/web/
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { serveFolder } from './serve.mjs';

const tool = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../tools/web_serve.py');

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

test('the site server sends compressed copies and cache headers, and refuses a busy port', async (t) => {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'rootward-serve-'));
  const page = Buffer.from('<!doctype html><title>page</title>'.repeat(20));
  const wasm = Buffer.from('\0asm wasm bytes '.repeat(50));
  fs.writeFileSync(path.join(site, 'index.html'), page);
  fs.writeFileSync(path.join(site, 'index.html.gz'), zlib.gzipSync(page));
  fs.writeFileSync(path.join(site, 'rootward.0123456789ab.wasm'), wasm);
  fs.writeFileSync(path.join(site, 'rootward.0123456789ab.wasm.gz'), zlib.gzipSync(wasm));
  fs.writeFileSync(path.join(site, 'sw.js'), 'self;');
  const server = await serveFolder(site);
  try {
    await t.test('a browser that takes gzip gets the compressed copy, another the file itself', async () => {
      const packed = await get(server.url + 'rootward.0123456789ab.wasm', { 'Accept-Encoding': 'gzip, br' });
      assert.equal(packed.headers['content-encoding'], 'gzip');
      assert.equal(packed.headers['content-type'], 'application/wasm');
      assert.equal(packed.headers.vary, 'Accept-Encoding');
      assert.deepEqual(zlib.gunzipSync(packed.body), wasm);
      const plain = await get(server.url + 'rootward.0123456789ab.wasm', { 'Accept-Encoding': 'identity' });
      assert.equal(plain.headers['content-encoding'], undefined);
      assert.deepEqual(plain.body, wasm);
      const uncompressed = await get(server.url + 'sw.js', { 'Accept-Encoding': 'gzip' });
      assert.equal(uncompressed.headers['content-encoding'], undefined, 'no copy: the file itself');
      assert.equal(uncompressed.body.toString(), 'self;');
    });

    await t.test('content-hashed names are cached for good, the page and the worker never', async () => {
      const cases = [
        ['rootward.0123456789ab.wasm', /max-age=31536000/],
        ['', /^no-cache$/],
        ['index.html', /^no-cache$/],
        ['sw.js', /^no-cache$/],
      ];
      for (const [name, expected] of cases) {
        const response = await get(server.url + name);
        assert.equal(response.status, 200, name);
        assert.match(response.headers['cache-control'], expected, name || '/');
      }
    });

    await t.test('a file asked for again unchanged costs a 304, a changed one its bytes', async () => {
      const first = await get(server.url + 'sw.js');
      const since = first.headers['last-modified'];
      assert.ok(since, 'a Last-Modified date');
      const again = await get(server.url + 'sw.js', { 'If-Modified-Since': since });
      assert.equal(again.status, 304);
      assert.equal(again.body.length, 0);
      assert.equal(again.headers['cache-control'], 'no-cache');
      const later = new Date(Date.parse(since) + 5000);
      fs.utimesSync(path.join(site, 'sw.js'), later, later);
      assert.equal((await get(server.url + 'sw.js', { 'If-Modified-Since': since })).status, 200);
      assert.equal((await get(server.url + 'sw.js', { 'If-Modified-Since': 'not a date' })).status, 200);
    });

    await t.test('only the site\'s files, not the compressed copies by their own name nor anything above', async () => {
      for (const name of ['missing.js', 'index.html.gz', '..%2F..%2Fetc%2Fpasswd'])
        assert.equal((await get(server.url + name)).status, 404, name);
    });

    await t.test('a busy port is refused in one clear line', () => {
      const port = new URL(server.url).port;
      const second = spawnSync('python3', [tool, '--port', port, site], { encoding: 'utf8', timeout: 10_000 });
      assert.equal(second.status, 1);
      assert.match(second.stderr, new RegExp(`port ${port} on 127\\.0\\.0\\.1 is already in use`));
      assert.doesNotMatch(second.stderr, /Traceback/);
    });
  } finally {
    await server.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
});
