// The page's storage queue (engine/platform/web/storage-queue.js) with a storage whose syncs the
// test completes by hand: one sync in flight at a time, asks during it collapse into one more sync
// that starts when it ends, a failed sync is reported and does not stop the next.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = fs.readFileSync(path.join(here, '../../engine/platform/web/storage-queue.js'), 'utf8');
const rootwardStorageQueue = new Function(source + '\nreturn rootwardStorageQueue;')();

function fakeStorage() {
  const pending = [];
  const reports = [];
  const queue = rootwardStorageQueue((done) => pending.push(done), (message) => reports.push(message));
  return { queue, pending, reports, finish: (error) => pending.shift()(error) };
}

test('asks while a sync runs wait for it and collapse into one more', () => {
  const { queue, pending, finish } = fakeStorage();
  assert.equal(queue.busy(), false);
  queue.sync();
  assert.equal(pending.length, 1, 'the first ask starts a sync at once');
  queue.sync();
  queue.sync();
  queue.sync();
  assert.equal(pending.length, 1, 'never two in flight');
  assert.equal(queue.busy(), true);
  finish(null);
  assert.equal(pending.length, 1, 'the asks made meanwhile start exactly one more');
  assert.equal(queue.completed(), 1);
  finish(null);
  assert.equal(pending.length, 0);
  assert.equal(queue.busy(), false);
  assert.equal(queue.completed(), 2);
  queue.sync();
  assert.equal(pending.length, 1, 'an idle queue starts the next ask at once');
});

test('a failed sync is reported and the queued one still runs', () => {
  const { queue, pending, reports, finish } = fakeStorage();
  queue.sync();
  queue.sync();
  finish(new Error('quota exceeded'));
  assert.equal(queue.failed(), 1);
  assert.match(reports[0], /saving to the browser failed: .*quota exceeded/);
  assert.equal(pending.length, 1, 'the write behind it gets its own sync');
  finish(null);
  assert.equal(queue.completed(), 1);
});

test('waiting for idle resolves only once nothing is in flight or queued', () => {
  const { queue, finish } = fakeStorage();
  let idle = 0;
  queue.whenIdle(() => ++idle);
  assert.equal(idle, 1, 'already idle');
  queue.sync();
  queue.sync();
  queue.whenIdle(() => ++idle);
  finish(null);
  assert.equal(idle, 1, 'the queued sync still has to run');
  finish(null);
  assert.equal(idle, 2);
});

test('failures reach the listener, also those before it listened, and a lost store is never written', () => {
  const { queue, pending, reports, finish } = fakeStorage();
  let heard = 0;
  queue.sync();
  finish(new Error('quota exceeded'));
  queue.onFailure(() => ++heard);
  assert.equal(heard, 1, 'the failure before listening');
  queue.sync();
  finish(new Error('quota exceeded'));
  assert.equal(heard, 2);
  queue.lose('no IndexedDB');
  assert.equal(heard, 3);
  assert.equal(queue.lost(), 'no IndexedDB');
  assert.match(reports.at(-1), /progress cannot be kept in this browser: no IndexedDB/);
  queue.lose('again');
  assert.equal(heard, 3, 'lost once');
  queue.sync();
  assert.equal(pending.length, 0, 'no sync after the store is lost');
  assert.equal(queue.busy(), false);
});
