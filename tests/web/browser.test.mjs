// Rootward's browser build in a real browser: Debian's Chromium, headless, as a 360 × 640 touch
// phone at twice the pixel density. It loads the served build, reads the game's log from the console,
// taps start, steers a whole run by a touch drag on the joystick, reaches the summary, presses
// continue, checks screenshots along the way, reloads the page and checks the money and level kept.
// From the game's own layout (rootward_ui_tree) it checks that every button is a thumb's size at
// 360 px, that taps anywhere inside the start button start the game, and it plays at 390 × 844 and
// 412 × 915 too.
// The page is served by tools/web_serve.py; until the reload after the run the page's CPU runs 4×
// slower (as a mid-range phone's would), and no page may log a console error in the whole session.
//
//   node --test tests/web/        (after tools/web.sh --build-only; tools/test.sh runs it)
// ROOTWARD_SITE names another build folder; ROOTWARD_WEB_REPORT a JSON file for the measured figures.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serveFolder } from './serve.mjs';
import { Shot } from './shot.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ROOTWARD_SITE || path.join(root, 'build/web/site');
const shots = process.env.ROOTWARD_WEB_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'rootward-web-shots-'));
const phone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// The layout canvas is 1080 × 1920 (x right, y up); the phone shows it exactly, 3 canvas units a pixel.
const css = (x, y) => ({ x: x / 3, y: (1920 - y) / 3 });
const START_BUTTON = css(540, 900);
const CONTINUE_BUTTON = css(540, 420);
const BUY_BUTTON = css(540, 105);
const SETTINGS_TITLE = { x0: css(400, 0).x, y0: css(0, 1590).y, x1: css(680, 0).x, y1: css(0, 1530).y };
const SETTINGS_CLOSE = css(860, 1550);
const NOTICE_TEXT = { x0: css(60, 0).x, y0: css(0, 1680).y, x1: css(800, 0).x, y1: css(0, 1500).y };
const dark = (p) => p[0] < 120 && p[1] < 100 && p[2] < 80;
// Errors the session provokes on purpose: the restore of a damaged and of a foreign file is refused.
const PROVOKED_ERROR = /^Backup not restored /;

/** A page of `browser` (or of a separate browser context) set up as the phone, logging into `into`. */
async function phonePage(browserOrContext, into, before) {
  const next = await browserOrContext.newPage();
  const browser = next.browser();
  await next.emulate({ viewport: phone, userAgent: (await browser.userAgent()) + ' Mobile' });
  await next.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'language', { get: () => 'zh-CN' });
    Object.defineProperty(navigator, 'languages', { get: () => ['zh-CN', 'zh'] });
  });
  if (before) await next.evaluateOnNewDocument(before);
  next.on('console', (m) => into.push(m.text()));
  next.on('pageerror', (e) => into.push('pageerror: ' + e.message));
  return next;
}

/** Hides or shows the page as the phone does when another app comes in front. */
function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

function chromiumArgs() {
  const args = [
    '--headless=new', '--lang=zh-CN', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-default-apps',
    '--disable-sync', '--disable-extensions', '--no-first-run', '--no-default-browser-check',
    '--metrics-recording-only', '--disable-breakpad', '--password-store=basic',
    '--disable-features=Translate,MediaRouter,OptimizationHints',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
  return args;
}

async function waitFor(what, seconds, probe, interval = 250) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await new Promise((r) => setTimeout(r, interval));
  }
}

async function screenshot(page, name) {
  const file = path.join(shots, name + '.png');
  await page.screenshot({ path: file });
  return Shot.read(file, page.viewport().width);
}

/** The player's record as stored in the page's data folder: the last two Int32 of its NRBF stream. */
async function storedProgress(page) {
  return page.evaluate(() => {
    try {
      const bytes = Module.FS.readFile('/rootward/player_playerprogress.data');
      const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
      const end = bytes.length - 1;  // MessageEnd
      return { money: view.getInt32(end - 8, true), level: view.getInt32(end - 4, true), last: bytes[end] };
    } catch (e) {
      return null;
    }
  });
}

async function analytics(page) {
  return page.evaluate(() => {
    try {
      return Module.FS.readFile('/rootward/analytics.jsonl', { encoding: 'utf8' });
    } catch (e) {
      return '';
    }
  });
}

/**
 * The game's UI canvas as drawn now, from the game's own layout: every element with its rectangle in
 * CSS pixels of the page (`css`: left, top, right, bottom, measured from the top-left) as well as in
 * canvas units. Portrait only: the game area then fills the page.
 */
async function uiLayout(page) {
  return page.evaluate(() => {
    const tree = JSON.parse(Module.ccall('rootward_ui_tree', 'string'));
    const ui = tree.canvases.find((c) => c.name === 'UI');
    const perCss = Module.canvas.width / Module.canvas.getBoundingClientRect().width;
    const k = ui.scale / perCss;
    const h = ui.size[1];
    return ui.elements.map((e) => ({
      ...e, css: { left: e.rect[0] * k, top: (h - e.rect[3]) * k, right: e.rect[2] * k, bottom: (h - e.rect[1]) * k },
    }));
  });
}

/** The buttons a player can see now (the developer's panel of debug builds aside). */
function shownButtons(layout, viewport) {
  return layout.filter((e) => e.button && e.drawn && !e.path.startsWith('UI/Debug/') &&
    e.css.right > 0 && e.css.left < viewport.width && e.css.bottom > 0 && e.css.top < viewport.height);
}

/** Every button on screen is at least 44 CSS px on its short side (a thumb, and the web's guideline). */
async function expectThumbSized(page, where) {
  const buttons = shownButtons(await uiLayout(page), page.viewport());
  assert.ok(buttons.length > 0, `${where}: buttons on screen`);
  const small = buttons.filter((b) => Math.min(b.css.right - b.css.left, b.css.bottom - b.css.top) < 44 - 0.5)
    .map((b) => `${b.path} ${(b.css.right - b.css.left).toFixed(1)} x ${(b.css.bottom - b.css.top).toFixed(1)} px`);
  assert.deepEqual(small, [], `${where}: buttons smaller than 44 CSS px`);
  return buttons;
}

async function levelStarts(page) {
  return (await analytics(page)).split('"LevelStart"').length - 1;
}

test('the browser build plays a whole run by touch and keeps the progress', { timeout: 600_000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(site, 'sizes.json')), `no build in ${site}: run tools/web.sh --build-only`);
  const sizes = JSON.parse(fs.readFileSync(path.join(site, 'sizes.json'), 'utf8'));
  const gameFile = (ext) => Object.keys(sizes.files).find((n) => n.startsWith('rootward.') && n.endsWith(ext));
  const server = await serveFolder(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rootward-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: chromiumArgs(),
    userDataDir: profile,
    headless: true,
  });
  // Every file of the site is fetched on a first visit (the offline cache takes them all), each as
  // the server sends it: gzip-compressed where that is smaller.
  const report = { url: server.url, firstVisitGzipBytes: sizes.gzipTotal };
  const log = [];
  const consoleErrors = [];
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: phone, userAgent: (await browser.userAgent()) + ' Mobile' });
    // A phone set to Chinese: the game follows the system's language, and its texts are Chinese first.
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'language', { get: () => 'zh-CN' });
      Object.defineProperty(navigator, 'languages', { get: () => ['zh-CN', 'zh'] });
    });
    page.on('console', (m) => {
      log.push(m.text());
      // The browser's own request for a tab icon, made on the manifest page below, is none of the game's.
      const favicon = /\/favicon\.ico$/.test(m.location()?.url || '');
      if (m.type() === 'error' && !favicon && !PROVOKED_ERROR.test(m.text()))
        consoleErrors.push(`${m.text()} (${m.location()?.url})`);
      if (/^Font: /.test(m.text())) report.infoLineConsole = m.type();
    });
    page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
    const served = new Map();
    page.on('response', (r) => served.set(new URL(r.url()).pathname, r.headers()));
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const stats = async () => JSON.parse(await page.evaluate(() => Module.ccall('rootward_stats', 'string')));
    const logged = (pattern) => log.find((line) => pattern.test(line));

    await t.test('loads and draws the start screen', async () => {
      const started = Date.now();
      await page.goto(server.url, { waitUntil: 'load' });
      await waitFor('the first frame', 60, () => logged(/^First frame/));
      report.firstFrameMs = await page.evaluate(() => Module.rootwardFirstFrameMs);
      report.firstFrameWallMs = Date.now() - started;
      const wasm = served.get('/' + gameFile('.wasm'));
      assert.equal(wasm?.['content-encoding'], 'gzip', 'the WebAssembly comes compressed');
      assert.match(wasm['cache-control'], /max-age=31536000/, 'a content-hashed file is cached for good');
      assert.equal(served.get('/')?.['cache-control'], 'no-cache', 'the page itself is checked on every visit');
      assert.ok(logged(/^Storage: saved data read/), 'the data folder was read back before the game started');
      assert.ok(logged(/^Font: Noto Sans CJK SC \(\/content\/fonts\//), 'the shipped font, not a system one');
      assert.equal(report.infoLineConsole, 'log', 'the game\'s information lines are no errors in the console');
      assert.ok(!logged(/pageerror|Aborted|exception/i), log.join('\n'));
      const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      assert.deepEqual(size, [720, 1280], 'the canvas is drawn at the device pixel ratio');
      const idleFrom = await stats();
      await new Promise((r) => setTimeout(r, 2500));  // the start screen's entrance animations
      const idleTo = await stats();
      report.idleStartScreen = { seconds: 2.5, frames: idleTo.frames - idleFrom.frames,
        drawn: idleTo.framesDrawn - idleFrom.framesDrawn, skipped: idleTo.framesSkipped - idleFrom.framesSkipped };
      const start = await screenshot(page, '1-start');
      assert.ok(start.distinctColours() > 40, 'not a blank frame');
      const button = start.atCss(START_BUTTON.x - 60, START_BUTTON.y);
      assert.ok(button[1] > button[0] + 30 && button[1] > button[2] + 30, `a green start button, got ${button}`);
      const white = (p) => p[0] > 235 && p[1] > 235 && p[2] > 235;
      assert.ok(start.count(START_BUTTON.x - 35, START_BUTTON.y - 12, START_BUTTON.x + 35, START_BUTTON.y + 12, white) > 30,
        'the Chinese label drawn as glyphs on the button');
      report.startScreen = start;
    });

    await t.test('at 360 px wide every button of the start screen is a thumb\'s size', async () => {
      const buttons = await expectThumbSized(page, 'the start screen');
      assert.ok(buttons.some((b) => b.path === 'UI/StartScreen/StartButton'), 'the start button is among them');
    });

    let storedBeforeFirstRun = null;  // the summary stores the run's coins before Continue is pressed
    await t.test('a tap starts the game and the sound', async () => {
      storedBeforeFirstRun = await storedProgress(page);
      report.audioBeforeTap = await page.evaluate(() => Module.rootwardAudioState());
      assert.equal(report.audioBeforeTap, 'suspended', 'the browser keeps sound off until the player touches the page');
      await page.touchscreen.tap(START_BUTTON.x, START_BUTTON.y);
      await waitFor('audio to start', 15, async () => (await page.evaluate(() => Module.rootwardAudioState())) === 'running');
      await waitFor('the level to start', 10, async () => (await analytics(page)).includes('"LevelStart"'));
    });

    await t.test('a touch drag on the joystick steers a whole run to the summary', async () => {
      await new Promise((r) => setTimeout(r, 1000));
      const from = css(540, 1000);
      await page.touchscreen.touchStart(from.x, from.y);
      for (let i = 1; i <= 10; ++i) {
        await page.touchscreen.touchMove(from.x, from.y + 8 * i);
        await new Promise((r) => setTimeout(r, 30));
      }
      const frames = await page.evaluate(() => JSON.parse(Module.ccall('rootward_stats', 'string')).frames);
      const runStart = Date.now();
      await new Promise((r) => setTimeout(r, 4000));
      const run = await screenshot(page, '2-run');
      // The pale sky fills the top of the start screen; once the camera follows the root down, soil
      // does (water pockets are a deeper blue than the sky, so they do not count as sky).
      const sky = (p) => p[2] > p[0] + 40 && p[0] > 140 && p[1] > 190;
      assert.ok(run.count(30, 20, 330, 250, sky) < report.startScreen.count(30, 20, 330, 250, sky) / 10,
        'the camera follows the root down into the ground');
      await waitFor('the run to end', 180, async () => (await analytics(page)).includes('"LevelEnd"'), 500);
      await page.touchscreen.touchEnd();
      report.runSeconds = (Date.now() - runStart) / 1000;
      const afterRun = await stats();
      report.framesDuringRun = afterRun.frames - frames;
      report.stats = afterRun;
      report.throttledFrameWork = { cpuSlowdown: 4, meanMs: afterRun.meanFrameMs, p99Ms: afterRun.p99FrameMs };
      const summary = await waitFor('the summary', 30, async () => {
        const shot = await screenshot(page, '3-summary');
        const p = shot.atCss(CONTINUE_BUTTON.x - 60, CONTINUE_BUTTON.y);
        return p[1] > p[0] + 30 && p[1] > p[2] + 30 ? shot : null;
      }, 1000);
      const dark = (p) => p[0] < 120 && p[1] < 100 && p[2] < 80;
      assert.ok(summary.count(css(340, 0).x, css(0, 1620).y, css(740, 0).x, css(0, 1500).y, dark) > 30,
        'the summary title drawn in dark glyphs on the panel');
    });

    await t.test('at 360 px wide the summary\'s buttons are a thumb\'s size', async () => {
      const buttons = await expectThumbSized(page, 'the summary');
      assert.ok(buttons.some((b) => b.path === 'UI/Summary/Panel/ContinueButton'), 'the continue button is among them');
    });

    let kept;
    await t.test('continue pays out and the progress is stored', async () => {
      const before = storedBeforeFirstRun;
      await page.touchscreen.tap(CONTINUE_BUTTON.x, CONTINUE_BUTTON.y);
      kept = await waitFor('the progress to be saved', 30, async () => {
        const now = await storedProgress(page);
        return now && (now.money !== before?.money || now.level !== before?.level) ? now : null;
      });
      assert.equal(kept.last, 0x0b, 'a whole record');
      assert.ok(kept.money > 0, `money earned: ${JSON.stringify(kept)}`);
      await waitFor('the sync to storage', 30, () => page.evaluate(() =>
        !Module.rootwardStorage.busy() && Module.rootwardStorage.completed() > 0));
      await waitFor('persistent storage asked for once the run paid out', 10, () => logged(/^Storage: persistent/));
      report.progress = kept;
    });

    await t.test('a reload keeps the money and the level', async () => {
      log.length = 0;
      const reloaded = Date.now();
      await page.reload({ waitUntil: 'load' });
      await waitFor('the first frame after the reload', 60, () => logged(/^First frame/));
      report.warmFirstFrameMs = await page.evaluate(() => Module.rootwardFirstFrameMs);
      report.warmFirstFrameWallMs = Date.now() - reloaded;
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });  // the rest at full speed
      const after = await waitFor('the stored record', 10, () => storedProgress(page));
      assert.deepEqual(after, kept, 'the same record came back from the browser storage');
      await new Promise((r) => setTimeout(r, 2500));
      const again = await screenshot(page, '5-reloaded');
      assert.ok(again.distinctColours() > 40, 'the start screen again');
    });

    await t.test('a second tab says the game is open elsewhere and does not start', async () => {
      const second = await browser.newPage();
      const secondLog = [];
      second.on('console', (m) => secondLog.push(m.text()));
      try {
        await second.emulate({ viewport: phone, userAgent: (await browser.userAgent()) + ' Mobile' });
        await second.goto(server.url, { waitUntil: 'load' });
        const message = await waitFor('the message of the second tab', 30, () => second.evaluate(() => {
          const box = document.getElementById('message');
          return box.style.display === 'block' ? box.textContent : null;
        }));
        assert.match(message, /open elsewhere/);
        await new Promise((r) => setTimeout(r, 1000));
        assert.ok(!secondLog.some((line) => /^First frame|^Storage: saved data read/.test(line)), secondLog.join('\n'));
      } finally {
        await second.close();
      }
    });

    await t.test('with money to spend the upgrade page comes up and buys by touch', async () => {
      // The stored record with more money, written into the browser's storage while no game runs: a
      // game page saves what it holds as it unloads, which would race an edit made under it.
      await page.goto(new URL('manifest.webmanifest', server.url).href, { waitUntil: 'load' });
      await new Promise((r) => setTimeout(r, 500));  // the unloaded game's last save settles
      await page.evaluate(() => new Promise((resolve, reject) => {
        const open = indexedDB.open('/rootward');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
          const edit = (path, change) => {
            const get = store.get(path);
            get.onsuccess = () => {
              const entry = get.result;
              entry.contents = change(new Uint8Array(entry.contents));
              entry.timestamp = new Date();
              store.put(entry, path);
            };
          };
          edit('/rootward/player_playerprogress.data', (bytes) => {
            new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength).setInt32(bytes.length - 9, 5000, true);
            return bytes;
          });
          // The tutorials done, as on a later launch.
          edit('/rootward/preferences.json', (bytes) => {
            const preferences = JSON.parse(new TextDecoder().decode(bytes));
            preferences.entries.last_played_tutorial_index = { type: 'int', value: 3 };
            return new TextEncoder().encode(JSON.stringify(preferences));
          });
          store.transaction.oncomplete = () => resolve();
          store.transaction.onerror = () => reject(store.transaction.error);
        };
      }));
      log.length = 0;
      await page.goto(server.url, { waitUntil: 'load' });
      await waitFor('the first frame', 60, () => logged(/^First frame/));
      assert.equal((await storedProgress(page)).money, 5000);
      await new Promise((r) => setTimeout(r, 3000));
      const before = await screenshot(page, '7-upgrade');
      const buy = before.atCss(BUY_BUTTON.x - 60, BUY_BUTTON.y);
      assert.ok(buy[1] > buy[0] + 30 && buy[1] > buy[2] + 30, `the upgrade page's green buy button, got ${buy}`);
      const dark = (p) => p[0] < 120 && p[1] < 100 && p[2] < 80;
      assert.ok(before.count(100, 500, 200, 525, dark) > 30, 'the page title in dark glyphs');
      await page.touchscreen.tap(BUY_BUTTON.x, BUY_BUTTON.y);
      await new Promise((r) => setTimeout(r, 1500));
      const after = await screenshot(page, '8-upgraded');
      const level = (shot) => shot.region(100, 555, 200, 580);
      assert.ok(Shot.difference(level(before), level(after)) > 0.01, 'the level shown went up');
    });

    await t.test('at 360 px wide the upgrade page\'s and the settings\' buttons are a thumb\'s size', async () => {
      const page1 = await expectThumbSized(page, 'the upgrade page');
      assert.ok(page1.some((b) => b.path.startsWith('UI/UpgradeMenu/Tabs/')), 'the tabs are among them');
      await page.keyboard.press('Escape');  // the back key opens the settings on the start screen
      await new Promise((r) => setTimeout(r, 800));
      const settings = await expectThumbSized(page, 'the settings');
      assert.ok(settings.some((b) => b.path === 'UI/Settings/Menu/CloseButton'), 'the menu is open');
      await page.keyboard.press('Escape');
      await new Promise((r) => setTimeout(r, 800));
    });

    await t.test('hiding the page saves and pauses the game, showing it resumes', async () => {
      const synced = await page.evaluate(() => Module.rootwardStorage.completed());
      const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await setHidden(true);
      await waitFor('the background save', 10, () => logged(/^Page hidden: saving/));
      await waitFor('its sync to storage', 30, () => page.evaluate((n) =>
        !Module.rootwardStorage.busy() && Module.rootwardStorage.completed() > n, synced));
      const stored = await storedProgress(page);
      assert.ok(stored.money < 5000, `the purchase was saved on the way to the background (${stored.money})`);
      const frames = () => page.evaluate(() => JSON.parse(Module.ccall('rootward_stats', 'string')).frames);
      const hiddenAt = await frames();
      await new Promise((r) => setTimeout(r, 500));
      assert.equal(await frames(), hiddenAt, 'no frames are stepped in the background');
      await setHidden(false);
      await waitFor('the game to resume', 10, async () => logged(/^Page shown/) && (await frames()) > hiddenAt + 5);
      // A browser may freeze a page to save power with no visibility change first: it saves and stops as
      // when hidden, and goes on when the page is resumed. (Headless Chromium keeps a page it has really
      // frozen hidden afterwards, so the page's own events stand in for it.)
      const lifecycle = (name) => page.evaluate((n) => document.dispatchEvent(new Event(n)), name);
      await lifecycle('freeze');
      await waitFor('the save on freezing', 10, () => logged(/^Page frozen: saving/));
      const frozenAt = await frames();
      await new Promise((r) => setTimeout(r, 500));
      assert.equal(await frames(), frozenAt, 'no frames are stepped while frozen');
      await lifecycle('resume');
      await waitFor('the game to go on after the freeze', 10, async () =>
        logged(/^Page resumed: the game resumes/) && (await frames()) > frozenAt + 5);
    });

    // A page of its own for a whole run, the game page standing aside meanwhile (one tab plays at a time).
    let endsBefore = 0;
    let storedBeforeRun = null;
    let other = null;
    const otherLog = [];
    const otherLogged = (pattern) => otherLog.find((line) => pattern.test(line));
    await t.test('hiding the page mid-run pauses the run, with the settings open on return', async () => {
      await page.goto(new URL('manifest.webmanifest', server.url).href, { waitUntil: 'load' });
      other = await phonePage(browser, otherLog);
      await other.goto(server.url, { waitUntil: 'load' });
      await waitFor('the first frame', 60, () => otherLogged(/^First frame/));
      await new Promise((r) => setTimeout(r, 2600));  // the start screen's entrance
      const starts = (await analytics(other)).split('"LevelStart"').length;
      storedBeforeRun = await storedProgress(other);
      endsBefore = (await analytics(other)).split('"LevelEnd"').length;
      await other.touchscreen.tap(START_BUTTON.x, START_BUTTON.y);
      await waitFor('the run to start', 10, async () => (await analytics(other)).split('"LevelStart"').length > starts);
      await new Promise((r) => setTimeout(r, 800));
      const from = css(540, 1000);
      await other.touchscreen.touchStart(from.x, from.y);
      for (let i = 1; i <= 10; ++i) {
        await other.touchscreen.touchMove(from.x, from.y + 8 * i);
        await new Promise((r) => setTimeout(r, 30));
      }
      await new Promise((r) => setTimeout(r, 2000));
      await screenshot(other, '9-run-before-hiding');
      otherLog.length = 0;
      await setHidden(other, true);
      await waitFor('the save on hiding', 10, () => otherLogged(/^Page hidden: saving/));
      await new Promise((r) => setTimeout(r, 1000));
      await setHidden(other, false);
      await waitFor('the page back', 10, () => otherLogged(/^Page shown/));
      await new Promise((r) => setTimeout(r, 1200));  // the settings drop in
      const paused = await screenshot(other, '10-paused');
      await new Promise((r) => setTimeout(r, 1500));
      const stillPaused = await screenshot(other, '11-still-paused');
      assert.ok(paused.count(SETTINGS_TITLE.x0, SETTINGS_TITLE.y0, SETTINGS_TITLE.x1, SETTINGS_TITLE.y1, dark) > 30,
        'the settings menu is open over the run');
      const stood = Shot.difference(paused.region(0, 200, 360, 640), stillPaused.region(0, 200, 360, 640));
      // Closed by the player, the run goes on: the camera follows the root down again.
      await other.touchscreen.touchEnd();
      await other.touchscreen.tap(SETTINGS_CLOSE.x, SETTINGS_CLOSE.y);
      await other.touchscreen.touchStart(from.x, from.y);
      for (let i = 1; i <= 10; ++i) {
        await other.touchscreen.touchMove(from.x, from.y + 8 * i);
        await new Promise((r) => setTimeout(r, 30));
      }
      await new Promise((r) => setTimeout(r, 1000));
      const going = await screenshot(other, '12-going-on');
      await new Promise((r) => setTimeout(r, 1500));
      const goneOn = await screenshot(other, '13-gone-on');
      const moved = Shot.difference(going.region(0, 200, 360, 640), goneOn.region(0, 200, 360, 640));
      assert.ok(stood * 3 < moved, `the run stood still behind the settings (${stood}) and moves once they close (${moved})`);
      report.pausedDifference = stood;
      report.runningDifference = moved;
    });

    await t.test('a page closed right after Continue has the coins in storage on the next visit', async () => {
      await waitFor('the run to end', 180, async () => (await analytics(other)).split('"LevelEnd"').length > endsBefore, 500);
      await other.touchscreen.touchEnd();
      await waitFor('the summary', 30, async () => {
        const shot = await screenshot(other, '14-summary');
        const p = shot.atCss(CONTINUE_BUTTON.x - 60, CONTINUE_BUTTON.y);
        return p[1] > p[0] + 30 && p[1] > p[2] + 30;
      }, 1000);
      assert.ok(!otherLogged(/^Storage: persistent/), 'persistent storage is asked for after a run pays out, not when the page loads');
      const before = storedBeforeRun;
      await other.touchscreen.tap(CONTINUE_BUTTON.x, CONTINUE_BUTTON.y);
      await other.close();
      assert.ok(!otherLog.some((l) => /saving to the browser failed|pageerror/.test(l)), otherLog.join('\n'));
      otherLog.length = 0;
      other = await phonePage(browser, otherLog);
      try {
        await other.goto(server.url, { waitUntil: 'load' });
        await waitFor('the first frame of the next visit', 60, () => otherLogged(/^First frame/));
        const after = await storedProgress(other);
        assert.ok(after.money > before.money, `the run's coins were kept: ${before.money} before, ${after.money} after`);
        report.coinsKeptOnClose = after.money - before.money;
      } finally {
        await other.close();
      }
      log.length = 0;
      await page.goto(server.url, { waitUntil: 'load' });
      await waitFor('the game page back', 60, () => logged(/^First frame/));
    });

    await t.test('without IndexedDB or with failing writes the game plays and says so once', async () => {
      const cases = [
        { name: 'no-indexeddb', before: () => { delete window.indexedDB; } },
        { name: 'quota', before: () => {
          IDBObjectStore.prototype.put = function () { throw new DOMException('the disk is full', 'QuotaExceededError'); };
        } },
      ];
      for (const c of cases) {
        // A context of its own: separate storage, and no other tab holding the game's lock.
        const context = await browser.createBrowserContext();
        const lines = [];
        try {
          const other = await phonePage(context, lines, c.before);
          await other.goto(server.url, { waitUntil: 'load' });
          await waitFor(`the first frame (${c.name})`, 60, () => lines.some((l) => /^First frame/.test(l)));
          await waitFor(`the notice (${c.name})`, 30, async () => {
            const shot = await screenshot(other, '15-notice-' + c.name);
            return shot.count(NOTICE_TEXT.x0, NOTICE_TEXT.y0, NOTICE_TEXT.x1, NOTICE_TEXT.y1, dark) > 30;
          }, 1000);
          await new Promise((r) => setTimeout(r, 2500));
          await other.touchscreen.tap(START_BUTTON.x, START_BUTTON.y);
          await waitFor(`the level to start (${c.name})`, 10, async () => (await analytics(other)).includes('"LevelStart"'));
          assert.ok(!lines.some((l) => /pageerror|Aborted|Rootward stopped/.test(l)), lines.join('\n'));
          assert.equal(lines.filter((l) => /progress cannot be kept/.test(l)).length, c.name === 'quota' ? 0 : 1, lines.join('\n'));
        } finally {
          await context.close();
        }
      }
    });

    await t.test('every tap inside the start button starts the game, its middle rows too', async () => {
      // A fresh start screen for each tap: rows near its top and bottom edges and across the screen's
      // vertical middle, each at the left, the centre and the right of the button.
      const fresh = async () => {
        log.length = 0;
        await page.reload({ waitUntil: 'load' });
        await waitFor('the first frame', 60, () => logged(/^First frame/));
        await new Promise((r) => setTimeout(r, 2600));  // the start screen's entrance
        const start = (await uiLayout(page)).find((e) => e.path === 'UI/StartScreen/StartButton' && e.drawn);
        assert.ok(start, 'the start button shows');
        return start.css;
      };
      const button = await fresh();
      const middle = page.viewport().height / 2;
      const rows = [button.top + 4, middle - 3, middle - 1, middle + 1, button.bottom - 4]
        .filter((y) => y > button.top && y < button.bottom);
      const columns = [0.15, 0.5, 0.85].map((f) => button.left + f * (button.right - button.left));
      const missed = [];
      let first = true;
      for (const y of rows) {
        for (const x of columns) {
          if (!first) await fresh();
          first = false;
          const before = await levelStarts(page);
          await page.touchscreen.tap(x, y);
          try {
            await waitFor('the level to start', 5, async () => (await levelStarts(page)) > before);
          } catch (e) {
            missed.push(`(${x.toFixed(0)}, ${y.toFixed(0)})`);
          }
        }
      }
      assert.deepEqual(missed, [], `taps inside the start button ${JSON.stringify(button)} that started nothing`);
    });

    await t.test('plays at 390 x 844 and 412 x 915: the layout fits, start and a run to the summary', async () => {
      try {
        await playTallPhones();
      } finally {
        // Back to the phone the later checks expect, on a fresh start screen.
        await page.setViewport(phone);
        log.length = 0;
        await page.reload({ waitUntil: 'load' });
        await waitFor('the first frame', 60, () => logged(/^First frame/));
      }
    });

    async function playTallPhones() {
      for (const [width, height] of [[390, 844], [412, 915]]) {
        await page.setViewport({ ...phone, width, height });
        log.length = 0;
        await page.reload({ waitUntil: 'load' });
        await waitFor('the first frame', 60, () => logged(/^First frame/));
        await new Promise((r) => setTimeout(r, 2600));
        const layout = await uiLayout(page);
        const cut = layout.filter((e) => e.drawn && !e.path.startsWith('UI/Debug/')).filter((e) => {
          const on = e.css.right > 0 && e.css.left < width && e.css.bottom > 0 && e.css.top < height;
          const inside = e.css.left >= -0.5 && e.css.top >= -0.5 && e.css.right <= width + 0.5 && e.css.bottom <= height + 0.5;
          return on && !inside;
        }).map((e) => e.path);
        assert.deepEqual(cut, [], `${width} x ${height}: elements cut by the screen's edges`);
        await expectThumbSized(page, `${width} x ${height} start screen`);
        const start = layout.find((e) => e.path === 'UI/StartScreen/StartButton' && e.drawn);
        const before = await levelStarts(page);
        await page.touchscreen.tap((start.css.left + start.css.right) / 2, (start.css.top + start.css.bottom) / 2);
        await waitFor('the level to start', 10, async () => (await levelStarts(page)) > before);
        await new Promise((r) => setTimeout(r, 1000));
        const from = { x: width / 2, y: height / 2 };
        await page.touchscreen.touchStart(from.x, from.y);
        for (let i = 1; i <= 10; ++i) {
          await page.touchscreen.touchMove(from.x, from.y + 8 * i);
          await new Promise((r) => setTimeout(r, 30));
        }
        const ends = (await analytics(page)).split('"LevelEnd"').length;
        await waitFor('the run to end', 180, async () => (await analytics(page)).split('"LevelEnd"').length > ends, 500);
        await page.touchscreen.touchEnd();
        const shown = await waitFor('the summary', 30, async () => {
          const cont = (await uiLayout(page)).find((e) => e.path === 'UI/Summary/Panel/ContinueButton' && e.drawn);
          return cont && cont.css.bottom - cont.css.top > 44 ? cont : null;
        }, 1000);
        await new Promise((r) => setTimeout(r, 1500));  // the summary's show settles
        const summary = await screenshot(page, `9-summary-${width}x${height}`);
        // Near its left end, clear of its label.
        const p = summary.atCss(shown.css.left + 0.08 * (shown.css.right - shown.css.left), (shown.css.top + shown.css.bottom) / 2);
        assert.ok(p[1] > p[0] + 30 && p[1] > p[2] + 30, `${width} x ${height}: the green continue button, got ${p}`);
        const panel = (await uiLayout(page)).find((e) => e.path === 'UI/Summary/Panel');
        assert.ok(panel.css.left > 0 && panel.css.right < width, `${width} x ${height}: the summary panel inside the screen ${JSON.stringify(panel.css)}`);
        await expectThumbSized(page, `${width} x ${height} summary`);
      }
    }

    await t.test('held sideways the game asks to be turned upright and takes the taps', async () => {
      await page.setViewport({ ...phone, width: 844, height: 390 });
      const notice = await waitFor('the notice', 10, async () => {
        const tree = JSON.parse(await page.evaluate(() => Module.ccall('rootward_ui_tree', 'string')));
        const ui = tree.canvases.find((c) => c.name === 'UI');
        return ui.elements.find((e) => e.path === 'UI/Upright/Notice/Text' && e.drawn);
      });
      assert.equal(notice.text, '请把手机竖过来', 'in the player\'s language');
      await page.setViewport(phone);
      await waitFor('the notice to go', 10, async () => {
        const tree = JSON.parse(await page.evaluate(() => Module.ccall('rootward_ui_tree', 'string')));
        return !tree.canvases.find((c) => c.name === 'UI').elements.some((e) => e.path.startsWith('UI/Upright/Notice'));
      });
    });

    await t.test('a wide window letterboxes the portrait game and follows the resize', async () => {
      await page.setViewport({ ...phone, width: 640, height: 360 });
      await waitFor('the canvas to follow', 10, () => page.evaluate(() =>
        Module.canvas.width === 1280 && Module.canvas.height === 720));
      await new Promise((r) => setTimeout(r, 500));
      const wide = await screenshot(page, '6-wide');
      const bars = (p) => Math.abs(p[0] - 0x14) < 8 && Math.abs(p[1] - 0x11) < 8 && Math.abs(p[2] - 0x0f) < 8;
      const side = wide.count(0, 0, 100, 360, bars) / (100 * 360 * wide.scale * wide.scale);
      assert.ok(side > 0.95, `letterbox bars beside the game (${side})`);
      assert.ok(wide.count(250, 0, 390, 360, bars) === 0, 'the game in the middle');
      await page.setViewport(phone);
      await waitFor('the canvas to turn back', 10, () => page.evaluate(() => Module.canvas.width === 720));
    });

    await t.test('a backup brings the progress back after the site storage is cleared', async () => {
      const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'rootward-downloads-'));
      const cdp = await browser.target().createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      const pause = (ms) => new Promise((r) => setTimeout(r, ms));
      // Both records byte for byte (money, level, upgrades, record) and the tutorial progress.
      const progress = () => page.evaluate(() => {
        const read = (name) => Array.from(Module.FS.readFile('/rootward/' + name));
        const entries = JSON.parse(new TextDecoder().decode(Module.FS.readFile('/rootward/preferences.json'))).entries;
        return { player: read('player_playerprogress.data'), root: read('player_rootprogress.data'),
                 tutorial: entries.last_played_tutorial_index?.value };
      });
      const synced = () => waitFor('the sync to storage', 30, () => page.evaluate(() => !Module.rootwardStorage.busy()));
      const lines = () => log.filter((line) => line.startsWith('Settings line: '));
      // Taps the middle of a button as the game lays it out now.
      const tapOn = async (path) => {
        const button = await waitFor(path, 10, async () =>
          (await uiLayout(page)).find((e) => e.path === path && e.drawn));
        await page.touchscreen.tap((button.css.left + button.css.right) / 2, (button.css.top + button.css.bottom) / 2);
      };
      const openSettings = async () => {
        await tapOn('UI/Settings/SettingsButton');
        await pause(1000);
      };
      const restore = async (file) => {
        log.length = 0;
        const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 15_000 }),
          tapOn('UI/Settings/Menu/Backup/RestoreButton')]);
        await chooser.accept([file]);
        return waitFor('the line about the restore', 15, () => lines()[0]);
      };

      await synced();
      const before = await progress();
      assert.equal(before.tutorial, 3, 'the tutorials are done');
      log.length = 0;
      await openSettings();
      await tapOn('UI/Settings/Menu/Backup/BackupButton');
      const name = await waitFor('the download', 15, () =>
        fs.readdirSync(downloads).find((n) => /^rootward-backup-\d{8}-\d{6}\.rwbackup$/.test(n)));
      const backup = path.join(downloads, name);
      const bytes = fs.readFileSync(backup);
      assert.ok(bytes.length < 2048, `a small file (${bytes.length} bytes)`);
      assert.equal(bytes.subarray(0, 8).toString('latin1'), 'RWBACKUP');
      assert.deepEqual(lines(), ['Settings line: 进度已备份：' + name]);
      await page.keyboard.press('Escape');

      // The player clears the site's data: the game's database goes, with every save in it.
      await page.goto(new URL('manifest.webmanifest', server.url).href, { waitUntil: 'load' });
      await pause(500);
      await page.evaluate(() => new Promise((resolve, reject) => {
        const request = indexedDB.deleteDatabase('/rootward');
        request.onsuccess = () => resolve();
        request.onerror = () => reject(request.error);
      }));
      log.length = 0;
      await page.goto(server.url, { waitUntil: 'load' });
      await waitFor('the first frame', 60, () => logged(/^First frame/));
      const fresh = await waitFor('a fresh start', 15, async () => {
        const stored = await storedProgress(page);
        return stored && stored.money === 0 && stored.level === 1 ? stored : null;
      });
      assert.ok(fresh, 'the progress is gone');
      await pause(2500);

      await openSettings();
      assert.match(await restore(backup), /^Settings line: 进度已恢复$/);
      await waitFor('the restored scene', 15, () => logged(/^Progress restored from a backup/));
      await pause(1000);
      await synced();
      assert.deepEqual(await progress(), before, 'the same money, level, upgrades, record and tutorial progress');

      // A damaged backup and another program's file: one line each, the progress as it was.
      await pause(1500);
      await openSettings();
      const damaged = Buffer.from(bytes);
      damaged[40] ^= 0x01;
      fs.writeFileSync(path.join(downloads, 'damaged.rwbackup'), damaged);
      assert.match(await restore(path.join(downloads, 'damaged.rwbackup')), /^Settings line: 备份文件已损坏，进度未改变$/);
      await pause(1000);
      assert.equal(lines().length, 1, lines().join('\n'));
      assert.match(await restore(path.join(site, 'manifest.webmanifest')), /^Settings line: 这不是本游戏的备份文件，进度未改变$/);
      await pause(1000);
      assert.equal(lines().length, 1, lines().join('\n'));
      await synced();
      assert.deepEqual(await progress(), before, 'nothing changed');
      await page.keyboard.press('Escape');
      fs.rmSync(downloads, { recursive: true, force: true });
    });

    await t.test('the page is installable and works offline', async () => {
      const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
      assert.equal(manifest.display, 'fullscreen');
      assert.equal(manifest.orientation, 'portrait');
      assert.ok(manifest.icons.some((i) => i.sizes === '512x512' && i.purpose === 'maskable'));
      await waitFor('the service worker', 30, () => page.evaluate(async () =>
        (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated'));
      const cached = await page.evaluate(async () => {
        const names = await caches.keys();
        const cache = await caches.open(names.find((n) => n.startsWith('rootward-')));
        return (await cache.keys()).map((r) => new URL(r.url).pathname);
      });
      for (const file of ['/', '/' + gameFile('.wasm'), '/' + gameFile('.data'), '/' + gameFile('.js'), '/index.html'])
        assert.ok(cached.includes(file), `${file} is cached (${cached})`);
      await server.close();
      log.length = 0;
      await page.reload({ waitUntil: 'load' });
      await waitFor('the first frame offline', 60, () => logged(/^First frame/));
    });

    await t.test('a healthy session logs no error', () => {
      assert.deepEqual(consoleErrors, [], 'console errors');
    });
  } catch (e) {
    console.error(log.join('\n'));
    throw e;
  } finally {
    fs.writeFileSync(path.join(shots, 'console.log'), log.join('\n') + '\n');
    delete report.startScreen;
    if (process.env.ROOTWARD_WEB_REPORT) fs.writeFileSync(process.env.ROOTWARD_WEB_REPORT, JSON.stringify(report, null, 2));
    console.log('browser test figures: ' + JSON.stringify(report));
    console.log(`first visit ${(report.firstVisitGzipBytes / 1e6).toFixed(2)} MB gzipped; with the CPU 4× slower: ` +
      `first frame cold ${Math.round(report.firstFrameMs)} ms, warm ${Math.round(report.warmFirstFrameMs)} ms, ` +
      `frame work mean ${report.throttledFrameWork?.meanMs} ms, 99th percentile ${report.throttledFrameWork?.p99Ms} ms; ` +
      `idle start screen ${JSON.stringify(report.idleStartScreen)}`);
    await browser.close();
    await server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
