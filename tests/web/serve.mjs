// The site served for the browser test by the project's own server (tools/web_serve.py, what
// tools/web.sh runs): on 127.0.0.1 and a free port, with its compression and cache headers.
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const server = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../tools/web_serve.py');

export async function serveFolder(folder) {
  const child = spawn('python3', [server, '--host', '127.0.0.1', '--port', '0', folder],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (d) => { errors = (errors + d).slice(-4000); });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /serving on (http:\/\/\S+)/.exec(out);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`tools/web_serve.py exited (${code}): ${out}${errors}`)));
  });
  let closed = null;
  return {
    url,
    close: () => closed || (closed = new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.on('exit', () => resolve());
      child.kill('SIGTERM');
    })),
  };
}
