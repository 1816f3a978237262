// Checks the web build of Morvane in headless Chromium and in Firefox, served from 127.0.0.1 only:
// exact frames against the golden pictures, the live show following the audio clock,
// the end of the show, clear messages for missing files and bad addresses, and (Chromium's
// mobile emulation) a touch-only phone.
//
//   node tests/web/web_test.mjs --site SITE --golden tests/golden --native build/morvane [--only NAME] [--browser NAME]
//
// PROGRAM is the desktop build, whose message for a missing data file the page must show too.
//
// NAME is a check (frames, can-fail, layout, live, messages, phone) or one golden moment's name;
// --browser is chromium or firefox (default both).
import { spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { PNG } from 'pngjs';
import { launchFirefox } from './firefox.mjs';

// A frame matches when its colour channels are, on average, at most MAX_MEAN levels from the
// desktop's, and at most MAX_FAR_SHARE of them further than FAR_LEVELS. SwiftShader and Mesa
// round texture filtering, blending and edges each their own way: over the golden moments the
// web frames measured a mean of 0.001 to 0.55 levels and 0 to 1.13 % of channels beyond 8 (the
// most in the finely striped Stekelz tunnel). A picture one pixel off measured 1.7 to 17 levels
// and 3 to 41 %, one 10 % too dark 4 to 25 levels.
const MAX_MEAN = 1.0;
const MAX_FAR_SHARE = 2 / 100;
const FAR_LEVELS = 8;
// A moment with detail everywhere, so that a shifted picture cannot pass (a flat one can).
const CAN_FAIL_MOMENT = 'stekelz_screes';

const FPS = 10;
const FRAME_DEADLINE_MS = 120_000;
const LOAD_DEADLINE_MS = 120_000;
const RUN_DEADLINE_MS = 20 * 60_000;
const SAMPLES = 12, SAMPLE_EVERY_MS = 500;  // about six seconds of the live show
const SYNC_TOLERANCE_S = 0.25;
// The first frame after Play is at the very start of the music: the program had made everything
// before the click and starts both together. Loose, so that a frame late on a busy machine passes.
const FIRST_FRAME_MUSIC_S = 0.25;
// What the page says while the program decodes and makes the show.
const PREPARING = 'Preparing the show...';
const SHOW_SECONDS = 171.5, END_DEADLINE_MS = (SHOW_SECONDS + 60) * 1000;
const MESSAGE_DEADLINE_MS = 30_000;

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const CHROMIUM_ARGS = [
  '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-dev-shm-usage',
];

const MIME = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.jpg': 'image/jpeg', '.mp3': 'audio/mpeg', '.json': 'application/json',
};

// ---- Command line.

function parseArgs(argv) {
  const opts = { site: null, golden: null, native: null, only: null, browser: null };
  for (let i = 0; i < argv.length; i++) {
    const key = argv[i].replace(/^--/, '');
    if (!(key in opts) || i + 1 >= argv.length) usage(`unknown or incomplete option ${argv[i]}`);
    opts[key] = argv[++i];
  }
  if (!opts.site || !opts.golden || !opts.native) usage('--site, --golden and --native are needed');
  if (!fs.existsSync(path.join(path.dirname(opts.native), 'Data'))) usage(`no Data folder beside ${opts.native}`);
  if (!fs.existsSync(path.join(opts.site, 'index.html'))) usage(`no index.html in ${opts.site}`);
  if (!fs.existsSync(path.join(opts.golden, 'frames.txt'))) usage(`no frames.txt in ${opts.golden}`);
  return opts;
}

function usage(why) {
  console.error(`web_test: ${why}\nusage: node web_test.mjs --site SITE --golden GOLDEN_DIR --native PROGRAM [--only NAME] [--browser NAME]`);
  process.exit(2);
}

function readMoments(goldenDir) {
  return fs.readFileSync(path.join(goldenDir, 'frames.txt'), 'utf8').split('\n')
    .map((line) => line.replace(/#.*/, '').trim()).filter(Boolean)
    .map((line) => {
      const [name, seconds] = line.split(/\s+/);
      if (!name || !/^\d+(\.\d+)?$/.test(seconds || '')) throw new Error(`frames.txt: bad line "${line}"`);
      return { name, seconds };
    });
}

// ---- The server: SITE on 127.0.0.1, with files that can be made to go missing.

function startServer(site) {
  const missing = new Set();
  const root = path.resolve(site);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    const send = (status, type, body) => {
      res.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-store' });
      res.end(body);
    };
    if (!file.startsWith(root + path.sep) || missing.has(path.basename(file))) return send(404, 'text/plain', 'not found');
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) return send(404, 'text/plain', 'not found');
      res.writeHead(200, {
        'Content-Type': MIME[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size, 'Cache-Control': 'no-store',
      });
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({ server, missing, base: `http://127.0.0.1:${server.address().port}/` }));
  });
}

// ---- Picture comparison.

function compare(actual, golden) {
  if (actual.width !== golden.width || actual.height !== golden.height) {
    return { pass: false, why: `size ${actual.width}x${actual.height}, golden ${golden.width}x${golden.height}` };
  }
  let total = 0, far = 0, largest = 0;
  const a = actual.data, g = golden.data;  // RGBA both: alpha is skipped
  for (let i = 0; i < a.length; i += 4) {
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(a[i + c] - g[i + c]);
      total += d;
      if (d > FAR_LEVELS) far++;
      if (d > largest) largest = d;
    }
  }
  const channels = actual.width * actual.height * 3;
  const mean = total / channels, farShare = far / channels;
  const pass = mean <= MAX_MEAN && farShare <= MAX_FAR_SHARE;
  return { pass, why: `mean difference ${mean.toFixed(3)} levels, ${(farShare * 100).toFixed(2)} % of channels ` +
                      `beyond ${FAR_LEVELS}, largest ${largest}` };
}

function transformed(png, pixel) {
  const out = new PNG({ width: png.width, height: png.height });
  for (let y = 0; y < png.height; y++) {
    for (let x = 0; x < png.width; x++) {
      const i = (y * png.width + x) * 4;
      for (let c = 0; c < 4; c++) out.data[i + c] = pixel(x, y, c);
    }
  }
  return out;
}
const at = (png, x, y, c) => png.data[(y * png.width + x) * 4 + c];
const shiftedRight = (png) => transformed(png, (x, y, c) => at(png, Math.max(0, x - 1), y, c));
const darkened = (png) => transformed(png, (x, y, c) => (c === 3 ? 255 : Math.round(at(png, x, y, c) * 0.9)));

// ---- Pages.

function hostOf(url) {
  const u = new URL(url);
  if (u.protocol === 'data:') return null;
  return u.protocol === 'blob:' ? new URL(u.pathname).hostname : u.hostname;
}

const isForeign = (url) => { const host = hostOf(url); return host !== null && host !== '127.0.0.1'; };

class Harness {
  constructor(browser, base) {
    this.browser = browser;
    this.base = base;
    this.foreign = [];  // requests for anything but 127.0.0.1
  }

  // Runs fn(page) in a fresh browser context; a failure carries the page's last console lines.
  // device adds playwright's device options (isMobile, hasTouch).
  async withPage(viewport, fn, deviceScaleFactor = 1, device = {}) {
    const context = await this.browser.newContext({ viewport, deviceScaleFactor, ...device });
    const log = [];
    try {
      context.on('request', (r) => { if (isForeign(r.url())) this.foreign.push(r.url()); });
      await context.route((url) => isForeign(url.href), (route) => route.abort());
      const page = await context.newPage();
      page.on('console', (m) => log.push(`console.${m.type()}: ${m.text()}`));
      page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
      return await fn(page);
    } catch (e) {
      if (log.length) e.message += '\n    ' + log.slice(-5).join('\n    ');
      throw e;
    } finally {
      await context.close();
    }
  }
}

function messageInPage() {
  const box = document.getElementById('message');
  return box && !box.hidden ? box.innerText.trim().replace(/\s+/g, ' ') : null;
}

// Polls until probe(arg) in the page gives something other than null; stops early when the
// page shows its error box (the box's words become the failure), and at the deadline.
async function until(page, probe, arg, deadlineMs, what) {
  const end = Date.now() + deadlineMs;
  for (;;) {
    const message = await page.evaluate(messageInPage);
    if (message) throw new Error(`the page says "${message}" while waiting for ${what}`);
    const value = await page.evaluate(probe, arg);
    if (value !== null && value !== undefined) return value;
    if (Date.now() > end) throw new Error(`${what}: not within ${deadlineMs / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

const visible = (id) => { const e = document.getElementById(id); return e && !e.hidden && e.offsetParent !== null ? true : null; };

// ---- Checks. Each throws with the reason it failed, or returns the words for its "ok" line.

function frameCheck(h, moment, goldenDir, figures, shots) {
  const golden = PNG.sync.read(fs.readFileSync(path.join(goldenDir, moment.name + '.png')));
  return h.withPage({ width: 640, height: 480 }, async (page) => {
    const started = Date.now();
    await page.goto(`${h.base}index.html?frame=${moment.seconds}&fps=${FPS}`);
    const drawn = await until(page, () => window.morvaneFrameDrawn ?? null, null, FRAME_DEADLINE_MS, 'frameDrawn');
    figures.firstFrameMs ??= Date.now() - started;
    if (Math.abs(drawn - Number(moment.seconds)) > 0.5 / FPS) throw new Error(`drew ${drawn} s, asked for ${moment.seconds} s`);
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      return `${c.width}x${c.height} ${r.width}x${r.height}`;
    });
    if (size !== '640x480 640x480') throw new Error(`canvas (buffer, CSS) is ${size}, not 640x480`);
    const actual = PNG.sync.read(await page.locator('#canvas').screenshot({ type: 'png' }));
    shots.set(moment.name, { actual, golden });
    const r = compare(actual, golden);
    if (!r.pass) {
      const saved = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'morvane-web-')), moment.name + '.png');
      fs.writeFileSync(saved, PNG.sync.write(actual));
      throw new Error(`${r.why} (picture kept at ${saved})`);
    }
    return `${moment.seconds} s: ${r.why}`;
  });
}

function canFailCheck(shot) {
  const cases = [['shifted one pixel right', shiftedRight], ['darkened to 90%', darkened]];
  return cases.map(([name, change]) => {
    const r = compare(shot.actual, change(shot.golden));
    if (r.pass) throw new Error(`the frame passes against the golden picture ${name}: ${r.why}`);
    return `${name}: ${r.why}`;
  }).join('; ');
}

// Play, once the program has loaded and made everything; the page times the click, the animation
// frame that showed the first frame and the moment the show's clock says the music was first heard.
// press(selector) presses the button: a click unless given (a tap on a phone).
async function startShow(h, page, figures, press = (selector) => page.click(selector)) {
  // Every status the loading overlay shows, for the words said while the program prepares the show.
  await page.addInitScript(() => {
    window.statusesShown = [];
    document.addEventListener('DOMContentLoaded', () => {
      const status = document.getElementById('status');
      new MutationObserver(() => window.statusesShown.push(status.textContent))
        .observe(status, { childList: true, characterData: true, subtree: true });
    });
  });
  const started = Date.now();
  await page.goto(`${h.base}index.html`);
  await until(page, visible, 'play', LOAD_DEADLINE_MS, 'the Play button');
  figures.loadMs = Date.now() - started;
  const statuses = await page.evaluate(() => window.statusesShown);
  if (statuses[statuses.length - 1] !== PREPARING) {
    throw new Error(`before Play the page said ${JSON.stringify(statuses)}, not "${PREPARING}" last`);
  }
  const title = (await page.locator('#start h1').innerText()).replace(/\s+/g, ' ').trim();
  if (title !== 'Morvane by Quillark') throw new Error(`the start overlay's title is "${title}"`);
  figures.audioBeforePlay = await page.evaluate(() => window.morvaneTest.audioContext?.state ?? null);
  await press('#play');
  const start = await until(page, () => {
    const t = window.morvaneTest;
    return t.firstFrameAt !== null && t.firstSoundAt !== null ? { ...t, audioContext: undefined } : null;
  }, null, 30_000, 'the first frame and the music');
  figures.playToFrameMs = Math.round(start.firstFrameAt - start.playedAt);
  figures.playToSoundMs = Math.round(start.firstSoundAt - start.playedAt);
  if (!start.readyAtPlay) throw new Error('the Play button came before the program had made the show');
  if (!(start.firstShowSeconds >= 0 && start.firstShowSeconds <= FIRST_FRAME_MUSIC_S)) {
    throw new Error(`the first frame after Play is at ${start.firstShowSeconds} s of the music`);
  }
  return `the first frame is at ${start.firstShowSeconds.toFixed(3)} s of the music`;
}

function liveCheck(h, figures) {
  return h.withPage({ width: 800, height: 600 }, async (page) => {
    const started = await startShow(h, page, figures);
    await page.evaluate(() => { window.lastRun = { context: window.morvaneTest.audioContext, module: window.morvaneModule }; });
    const size = await page.evaluate(() => { const c = document.getElementById('canvas'); return `${c.width}x${c.height}`; });
    if (size !== '800x600') throw new Error(`canvas drawing buffer is ${size} in an 800x600 window`);
    const samples = [];
    for (let i = 0; i < SAMPLES; i++) {
      await new Promise((resolve) => setTimeout(resolve, SAMPLE_EVERY_MS));
      samples.push(await page.evaluate(() => {
        const t = window.morvaneTest;
        return { show: t.showSeconds, at: t.positionAudioTime, now: t.audioContext.currentTime,
                 first: t.firstShowSeconds, firstAt: t.firstPositionAudioTime,
                 wall: performance.now(), rate: t.audioContext.sampleRate };
      }));
    }
    const first = samples[0], last = samples[samples.length - 1];
    let drift = 0, lag = 0;
    for (const [i, s] of samples.entries()) {
      if (i > 0 && s.show < samples[i - 1].show) throw new Error(`show time went back from ${samples[i - 1].show} to ${s.show}`);
      // The audio clock as it was when this position arrived, so a slow frame is not taken for drift.
      const expected = s.at - s.firstAt + s.first;
      if (Math.abs(s.show - expected) > SYNC_TOLERANCE_S) {
        throw new Error(`show at ${s.show.toFixed(3)} s while the audio clock says ${expected.toFixed(3)} s`);
      }
      drift = Math.max(drift, Math.abs(s.show - expected));
      lag = Math.max(lag, s.now - s.firstAt + s.first - s.show);
    }
    const moved = last.show - first.show, span = (last.wall - first.wall) / 1000;
    if (!(moved > span / 2)) throw new Error(`show time moved ${moved} s in ${span.toFixed(2)} s`);
    figures.rate = last.rate;
    const words = `${started}; show moved ${moved.toFixed(2)} s in ${span.toFixed(2)} s; largest drift from the audio clock ` +
      `${drift.toFixed(3)} s, largest lag behind it when sampled ${lag.toFixed(3)} s`;
    return words + '; ' + await endCheck(page, figures);
  });
}

// The rest of the same show: its end brings the "Play again" overlay, which plays it anew.
async function endCheck(page, figures) {
  await until(page, visible, 'play-again', END_DEADLINE_MS, 'the "Play again" overlay at the end of the show');
  // WebAssembly memory only grows, so its size at the end is the most the show took.
  const end = await page.evaluate(() => ({ calls: window.morvaneTest.positionCalls,
                                           seconds: window.morvaneTest.showSeconds,
                                           heap: performance.memory ? performance.memory.usedJSHeapSize : null,
                                           wasm: window.lastRun.module.HEAPU8.length }));
  Object.assign(figures, { fps: end.calls / end.seconds, heap: end.heap, wasm: end.wasm });
  const label = (await page.locator('#play-again').innerText()).trim();
  if (label !== 'Play again') throw new Error(`the button says "${label}"`);
  // Once clicked at once, while the next run is still being made behind the overlay, and once
  // when it waits, made; each time a fresh module on the same audio context, which Escape ends.
  for (const made of [false, true]) {
    await page.evaluate(() => {
      window.lastRun = { context: window.morvaneTest.audioContext, module: window.morvaneModule };
    });
    if (made) await until(page, () => window.morvaneTest.waitingForPlay || null, null, LOAD_DEADLINE_MS, 'the next run made');
    await page.click('#play-again');
    const again = await until(page, () => (window.morvaneTest.positionCalls > 0 ? {
      sameContext: window.morvaneTest.audioContext === window.lastRun.context,
      freshModule: window.morvaneModule !== window.lastRun.module,
      ready: window.morvaneTest.readyAtPlay,
      firstShowSeconds: window.morvaneTest.firstShowSeconds,
    } : null), null, LOAD_DEADLINE_MS, 'the show playing again');
    if (!again.sameContext || !again.freshModule || (made && !again.ready) ||
        !(again.firstShowSeconds <= FIRST_FRAME_MUSIC_S)) {
      throw new Error(`played again with ${JSON.stringify(again)}`);
    }
    // Escape ends the show, as on the desktop.
    await page.keyboard.press('Escape');
    await until(page, visible, 'play-again', 10_000, 'the "Play again" overlay after Escape');
  }
  return 'at the end the overlay came; Play again, clicked while the next run was being made and ' +
    'once it was made, runs a fresh module on the same audio context from the start of the music, ' +
    'and Escape ends it';
}

// The live canvas: the largest 4:3 box in the window, centred, drawn at device pixels.
// [window width, height, device scale] -> CSS box [left, top, width, height], drawing buffer [width, height]
const LAYOUT_CASES = [
  [[800, 600, 1], [0, 0, 800, 600], [800, 600]],
  [[1000, 500, 1], [166.5, 0, 667, 500], [667, 500]],
  [[500, 800, 1], [0, 212.5, 500, 375], [500, 375]],
  [[800, 600, 2], [0, 0, 800, 600], [1600, 1200]],
  [[1000, 500, 2], [166.5, 0, 667, 500], [1334, 1000]],
  [[1001, 999, 1.5], [0.5, 124.5, 1000, 750], [1500, 1125]],
];

async function layoutCheck(h) {
  for (const scale of new Set(LAYOUT_CASES.map(([[, , s]]) => s))) {
    await h.withPage({ width: 640, height: 480 }, async (page) => {
      await page.goto(`${h.base}index.html`);
      await until(page, visible, 'play', LOAD_DEADLINE_MS, 'the Play button');
      // The window changes size under the page, so this also checks that it follows a resize.
      for (const [[width, height], box, buffer] of LAYOUT_CASES.filter(([[, , s]]) => s === scale)) {
        await page.setViewportSize({ width, height });
        const want = JSON.stringify({ box, buffer });
        const end = Date.now() + 2000;
        for (;;) {
          const got = await page.evaluate(() => {
            const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
            return JSON.stringify({ box: [r.x, r.y, r.width, r.height], buffer: [c.width, c.height] });
          });
          if (got === want) break;
          if (Date.now() > end) throw new Error(`at ${width}x${height} scale ${scale} the canvas is ${got}, expected ${want}`);
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
      }
    }, scale);
  }
  // Full screen: F and the button both toggle it for the stage (canvas and overlays together).
  await h.withPage({ width: 800, height: 600 }, async (page) => {
    await page.goto(`${h.base}index.html`);
    await until(page, visible, 'play', LOAD_DEADLINE_MS, 'the Play button');
    const fullscreen = (want) => until(page, (w) => ((document.fullscreenElement?.id ?? 'none') === w ? true : null),
      want, 5000, `full screen element "${want}"`);
    await page.keyboard.press('f');
    await fullscreen('stage');
    await page.keyboard.press('f');
    await fullscreen('none');
    await page.click('#fullscreen');
    await fullscreen('stage');
  });
  return 'the canvas keeps the largest 4:3 box at every size; F and the button toggle full screen';
}

// Pages that must stop with a message in the page, never hang or play.
const MESSAGE_CASES = [
  { name: 'missing morvane.data', missing: 'morvane.data', query: '', expect: /morvane\.data/ },
  { name: 'missing morvane.wasm', missing: 'morvane.wasm', query: '', expect: /morvane\.wasm/ },
  { name: 'missing morvane.js', missing: 'morvane.js', query: '', expect: /morvane\.js/ },
  { name: 'frame not a number', query: '?frame=soon', expect: /frame= needs a time in seconds/ },
  { name: 'frame negative', query: '?frame=-1', expect: /frame= needs a time in seconds/ },
  { name: 'no WebGL2', query: '', expect: /This browser has no WebGL2: the show needs it\./, init: () => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  } },
  { name: 'no Web Audio', query: '', expect: /This browser has no Web Audio: the show needs it\./, init: () => {
    delete window.AudioContext;
  } },
];

function messageCheck(h, server, c) {
  if (c.missing) server.missing.add(c.missing);
  return h.withPage({ width: 800, height: 600 }, async (page) => {
    if (c.init) await page.addInitScript(c.init);
    await page.goto(`${h.base}index.html${c.query}`);
    // The page may add what it learns about the failure a moment after the first words.
    const end = Date.now() + MESSAGE_DEADLINE_MS;
    for (;;) {
      const text = await page.evaluate(messageInPage);
      if (text && c.expect.test(text)) return `"${text}"`;
      if (await page.evaluate(visible, 'play')) throw new Error('the Play button came instead of a message');
      if (Date.now() > end) {
        throw new Error(text ? `the page says "${text}", expected ${c.expect}` : `no message within ${MESSAGE_DEADLINE_MS / 1000} s`);
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }).finally(() => server.missing.clear());
}

// A data file the show cannot do without, taken away on both sides.
const MISSING_DATA_FILE = 'Velmo.jpg';

// The caption and text of the desktop's message box (also written to standard error) when the
// file is missing: the program runs from a copy of its folder without it.
function desktopMessage(program) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'morvane-missing-'));
  try {
    const data = path.join(path.dirname(program), 'Data');
    fs.cpSync(data, path.join(folder, 'Data'), { recursive: true, filter: (from) => path.basename(from) !== 'hd' });
    fs.rmSync(path.join(folder, 'Data', MISSING_DATA_FILE));
    fs.copyFileSync(program, path.join(folder, 'morvane'));
    fs.chmodSync(path.join(folder, 'morvane'), 0o755);
    const run = spawnSync(path.join(folder, 'morvane'), ['--frames', path.join(folder, 'frames'), '--to', '0'],
      { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' }, encoding: 'utf8', timeout: 120_000 });
    const lines = run.stderr.split('\n').filter(Boolean);
    if (run.status !== 1 || lines.length < 2) throw new Error(`the desktop program ended with ${run.status}: ${run.stderr}`);
    return { caption: lines[lines.length - 2], text: lines[lines.length - 1] };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// The program runs as soon as the page has loaded it, so the file is taken away just before.
function missingFileCheck(h, program) {
  const expected = desktopMessage(program);
  return h.withPage({ width: 800, height: 600 }, async (page) => {
    await page.addInitScript((name) => { window.morvaneBeforeRun = (module) => module.FS.unlink('/Data/' + name); },
      MISSING_DATA_FILE);
    await page.goto(`${h.base}index.html`);
    const end = Date.now() + LOAD_DEADLINE_MS;
    while (!(await page.evaluate(messageInPage))) {
      if (await page.evaluate(visible, 'play')) throw new Error('the Play button came instead of a message');
      if (Date.now() > end) throw new Error(`no message within ${LOAD_DEADLINE_MS / 1000} s`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const shown = await page.evaluate(() => ({
      caption: document.getElementById('message-caption').textContent,
      // The desktop writes the text to standard error without its closing line break.
      text: document.getElementById('message-text').textContent.trimEnd(),
    }));
    if (JSON.stringify(shown) !== JSON.stringify(expected)) {
      throw new Error(`the page says ${JSON.stringify(shown)}, the desktop ${JSON.stringify(expected)}`);
    }
    return `"${shown.caption}": "${shown.text}", as on the desktop`;
  });
}

// ---- The high-resolution package: fetched only where the program reads those textures (a
// canvas above 640x480 on a GPU, or ?hires=1), and then the picture is the desktop's at that size.

const HIRES_PACKAGE = 'morvane-hires.data';
const HIRES_FOLDER = '/Data/hd';
// What WEBGL_debug_renderer_info answers, told to the page to stand for other machines.
const UNMASKED_RENDERER_WEBGL = 0x9246;
const GPU = 'ANGLE (NVIDIA, NVIDIA GeForce GTX 1660 Direct3D11 vs_5_0 ps_5_0, D3D11)';
const LLVMPIPE = 'llvmpipe (LLVM 15.0.6, 256 bits)';
// Whether the page fetches the package, and the program starts with its files. renderer: null
// for the browser's own (SwiftShader); missing: the server has no package.
const HIRES_FETCH_CASES = [
  { name: 'SwiftShader at 1920x1440', window: [1920, 1440], renderer: null, query: '', fetched: false },
  { name: 'a GPU at 640x480', window: [640, 480], renderer: GPU, query: '', fetched: false },
  { name: 'llvmpipe at 1024x768', window: [1024, 768], renderer: LLVMPIPE, query: '', fetched: false },
  { name: 'a GPU at 1024x768', window: [1024, 768], renderer: GPU, query: '', fetched: true },
  { name: 'hires=0 on a GPU at 1024x768', window: [1024, 768], renderer: GPU, query: '?hires=0', fetched: false },
  { name: 'hires=1 on SwiftShader at 640x480', window: [640, 480], renderer: null, query: '?hires=1', fetched: true },
  { name: 'hires=1 with the package missing', window: [640, 480], renderer: null, query: '?hires=1', fetched: true,
    missing: true },
];
// Moments whose 1920x1440 picture the high-resolution textures change beyond the frame threshold
// (the desktop's frames with and without Data/hd measured 3.0 levels and 11 % of channels apart
// at the first, 1.0 and 3.2 % at the second): a JPEG and a bitmap of the set.
const HIRES_MOMENTS = ['velmo_tunnel', 'schtar_logo_pulse'];
const HIRES_SIZE = [1920, 1440];
// Its parameters, and the size of a frame, refused with a message.
const HIRES_MESSAGE_CASES = [
  { name: 'hires=2', query: '?hires=2', expect: /hires= needs 1 \(fetch the high-resolution textures\) or 0/ },
  { name: 'resolution without frame', query: '?resolution=1920x1440', expect: /resolution= goes with frame=/ },
  { name: 'resolution not 4:3', query: '?frame=5&resolution=1920x1080', expect: /resolution= goes with frame=, as WIDTHxHEIGHT: 4:3/ },
  { name: 'resolution below 640x480', query: '?frame=5&resolution=320x240', expect: /resolution= goes with frame=/ },
  { name: 'resolution beyond WebGL', query: '?frame=5&resolution=65536x49152', expect: /resolution= is larger than this browser draws/ },
];

// Before the program runs, the page's file system holds these high-resolution files, with hashes.
function hiresFilesInPage() {
  window.morvaneBeforeRun = (module) => {
    const folder = '/Data/hd';
    const names = module.FS.analyzePath(folder).exists ? module.FS.readdir(folder).filter((n) => !n.startsWith('.')) : [];
    window.hiresFiles = Promise.all(names.map(async (name) => {
      const digest = await crypto.subtle.digest('SHA-256', module.FS.readFile(`${folder}/${name}`));
      return [name, [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('')];
    })).then(Object.fromEntries);
  };
}

function desktopHiresFiles(program) {
  const folder = path.join(path.dirname(program), 'Data', 'hd');
  return Object.fromEntries(fs.readdirSync(folder).sort().map((name) => [
    name, crypto.createHash('sha256').update(fs.readFileSync(path.join(folder, name))).digest('hex')]));
}

function hiresFetchCheck(h, server, c, expectedFiles) {
  if (c.missing) server.missing.add(HIRES_PACKAGE);
  const [width, height] = c.window;
  return h.withPage({ width, height }, async (page) => {
    const fetches = [], warnings = [];
    page.on('request', (r) => { if (new URL(r.url()).pathname.endsWith('/' + HIRES_PACKAGE)) fetches.push(r.url()); });
    page.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
    if (c.renderer) {
      await page.addInitScript(([pname, renderer]) => {
        const getParameter = WebGL2RenderingContext.prototype.getParameter;
        WebGL2RenderingContext.prototype.getParameter = function (p) {
          return p === pname ? renderer : getParameter.call(this, p);
        };
      }, [UNMASKED_RENDERER_WEBGL, c.renderer]);
    }
    await page.addInitScript(hiresFilesInPage);
    await page.goto(`${h.base}index.html${c.query}`);
    await until(page, visible, 'play', LOAD_DEADLINE_MS, 'the Play button');
    const files = await page.evaluate(() => window.hiresFiles);
    const count = Object.keys(files).length;
    if ((fetches.length > 0) !== c.fetched) {
      throw new Error(`${HIRES_PACKAGE} was ${c.fetched ? 'not ' : ''}fetched (${fetches.length} requests)`);
    }
    const wantFiles = c.fetched && !c.missing ? Object.keys(expectedFiles).length : 0;
    if (count !== wantFiles) throw new Error(`the program started with ${count} files in ${HIRES_FOLDER}, not ${wantFiles}`);
    if (c.missing && !warnings.some((w) => /no high-resolution textures/.test(w))) {
      throw new Error(`no warning on the console, only ${JSON.stringify(warnings)}`);
    }
    return `${c.fetched ? 'fetched' : 'not fetched'}; the program started with ${count} files in ${HIRES_FOLDER}` +
      (c.missing ? ', and the console says why' : '');
  }).finally(() => server.missing.clear());
}

// The desktop's frame of a moment at the size, drawn from its Data folder or from a copy without hd/.
function desktopFrame(program, moment, [width, height], withHires) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'morvane-hires-'));
  try {
    let run = program;
    if (!withHires) {
      const data = path.join(path.dirname(program), 'Data');
      fs.cpSync(data, path.join(folder, 'Data'), { recursive: true, filter: (from) => path.basename(from) !== 'hd' });
      run = path.join(folder, 'morvane');
      fs.copyFileSync(program, run);
      fs.chmodSync(run, 0o755);
    }
    const frames = path.join(folder, 'frames');
    const result = spawnSync(run, ['--frames', frames, '--from', moment.seconds, '--to', moment.seconds,
                                   '--fps', String(FPS), '--resolution', `${width}x${height}`],
      { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' }, encoding: 'utf8', timeout: 300_000 });
    const written = fs.existsSync(frames) ? fs.readdirSync(frames) : [];
    if (result.status !== 0 || written.length !== 1) {
      throw new Error(`the desktop program drew ${written.length} frames, status ${result.status}: ${result.stderr}`);
    }
    return PNG.sync.read(fs.readFileSync(path.join(frames, written[0])));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// The page's frame at 1920x1440 with the package matches the desktop's, and not the desktop's
// drawn without Data/hd; the files the program starts with are the desktop's, byte for byte.
function hiresFrameCheck(h, program, moment, expectedFiles) {
  const [width, height] = HIRES_SIZE;
  const withHires = desktopFrame(program, moment, HIRES_SIZE, true);
  const without = desktopFrame(program, moment, HIRES_SIZE, false);
  return h.withPage({ width, height }, async (page) => {
    await page.addInitScript(hiresFilesInPage);
    await page.goto(`${h.base}index.html?frame=${moment.seconds}&fps=${FPS}&resolution=${width}x${height}&hires=1`);
    const drawn = await until(page, () => window.morvaneFrameDrawn ?? null, null, FRAME_DEADLINE_MS, 'frameDrawn');
    if (Math.abs(drawn - Number(moment.seconds)) > 0.5 / FPS) throw new Error(`drew ${drawn} s, asked for ${moment.seconds} s`);
    const actual = PNG.sync.read(await page.locator('#canvas').screenshot({ type: 'png' }));
    const r = compare(actual, withHires), bare = compare(actual, without);
    const files = await page.evaluate(() => window.hiresFiles);
    const differing = Object.keys(expectedFiles).filter((name) => files[name] !== expectedFiles[name]);
    const failures = [
      ...(r.pass ? [] : [`against the desktop's frame: ${r.why}`]),
      ...(bare.pass ? [`it matches the desktop's frame without Data/hd too: ${bare.why}`] : []),
      ...(differing.length ? [`${differing.join(', ')} in the page differ from the desktop's (or are missing)`] : []),
    ];
    if (failures.length) {
      const saved = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'morvane-web-')), `${moment.name}-hires.png`);
      fs.writeFileSync(saved, PNG.sync.write(actual));
      throw new Error(`${failures.join('; ')} (picture kept at ${saved})`);
    }
    const f = await page.evaluate(() => window.morvaneHighResolution.figures);
    return `${moment.seconds} s at ${width}x${height}: ${r.why}; against the desktop's without Data/hd: ${bare.why}; ` +
      `the ${Object.keys(expectedFiles).length} files in ${HIRES_FOLDER} are the desktop's; ` +
      `${HIRES_PACKAGE} (${(f.bytes / 2 ** 20).toFixed(2)} MiB) downloaded ${f.downloadMs} ms and decoded ` +
      `${f.decodeMs} ms after the page asked for it`;
  });
}

async function hiresCheck(h, server, opts, moments, report) {
  const expectedFiles = desktopHiresFiles(opts.native);
  for (const c of HIRES_FETCH_CASES) await report(`hires: ${c.name}`, () => hiresFetchCheck(h, server, c, expectedFiles));
  for (const c of HIRES_MESSAGE_CASES) await report(`hires: ${c.name}`, () => messageCheck(h, server, c));
  for (const name of HIRES_MOMENTS) {
    const moment = moments.find((m) => m.name === name);
    await report(`hires: ${name}`, () => {
      if (!moment) throw new Error(`${name} is not in frames.txt`);
      return hiresFrameCheck(h, opts.native, moment, expectedFiles);
    });
  }
}

// ---- A phone: touch only, 390 x 844 CSS pixels of three device pixels each (Chromium's mobile
// emulation), Play tapped, turned while the show plays.

const PHONE = { width: 390, height: 844 };
const PHONE_SCALE = 3;
const PHONE_DEVICE = { isMobile: true, hasTouch: true };
// Window [width, height] -> CSS box [left, top, width, height], drawing buffer [width, height].
const PHONE_LAYOUTS = {
  portrait: [[390, 844], [0.5, 276, 389, 292], [1167, 876]],
  landscape: [[844, 390], [162, 0, 520, 390], [1560, 1170]],
};
// Held as it starts, turned, and turned back.
const PHONE_TURNS = ['portrait', 'landscape', 'portrait'];
const TURN_DEADLINE_MS = 10_000;
// The bars are the page's black; the first 40 s of the show have the fog's grey (38) in every
// corner of the picture, so a picture that leaves part of its box unpainted shows there.
const BAR_MAX_LEVEL = 8, PICTURE_MIN_LEVEL = 20;

const canvasBox = () => {
  const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
  return JSON.stringify({ box: [r.x, r.y, r.width, r.height], buffer: [c.width, c.height] });
};

// Every point on the window's middle row and column outside the box (a pixel clear of its edge)
// is black, and the picture reaches each corner of the box.
function barsAndPicture(shot, [left, top, width, height]) {
  const level = (x, y) => Math.max(at(shot, x, y, 0), at(shot, x, y, 1), at(shot, x, y, 2));
  const outside = (x, y) => x < left - 1 || x > left + width || y < top - 1 || y > top + height;
  const midX = Math.floor(shot.width / 2), midY = Math.floor(shot.height / 2);
  const line = [...Array(shot.width).keys()].map((x) => [x, midY])
    .concat([...Array(shot.height).keys()].map((y) => [midX, y]));
  const bright = line.find(([x, y]) => outside(x, y) && level(x, y) > BAR_MAX_LEVEL);
  if (bright) return `the bar at ${bright} is at level ${level(...bright)}, not black`;
  const inset = 3;
  const corners = [[left + inset, top + inset], [left + width - inset, top + inset],
    [left + inset, top + height - inset], [left + width - inset, top + height - inset]].map((p) => p.map(Math.floor));
  const dark = corners.find(([x, y]) => level(x, y) < PICTURE_MIN_LEVEL);
  return dark ? `the picture does not reach its box's corner at ${dark} (level ${level(...dark)})` : null;
}

// Gestures on the picture, as fingers' paths: each a list of steps, each step the points touching
// the screen then (none: lifted), in CSS pixels from the middle of the window.
const STROKE = [...Array(10).keys()];
const GESTURES = [
  ['a double tap', [[[0, 0]], [], [[0, 0]], []]],
  ['a swipe up', [...STROKE.map((i) => [[0, 100 - 20 * i]]), []]],
  ['a swipe down', [...STROKE.map((i) => [[0, -100 + 20 * i]]), []]],
  ['a pinch out', [...STROKE.map((i) => [[-20 - 10 * i, 0], [20 + 10 * i, 0]]), []]],
];

// Raw touch points through the DevTools protocol: playwright taps, but neither swipes nor pinches.
async function touchGesture(page, [x, y], steps) {
  const cdp = await page.context().newCDPSession(page);
  let down = false;
  for (const points of steps) {
    const type = !points.length ? 'touchEnd' : down ? 'touchMove' : 'touchStart';
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([dx, dy], id) => ({ x: x + dx, y: y + dy, id })) });
    down = points.length > 0;
  }
  await cdp.detach();
}

const pageZoomAndScroll = () => ({
  scale: visualViewport.scale, offset: [visualViewport.offsetLeft, visualViewport.offsetTop],
  scroll: [scrollX, scrollY], layoutWidth: document.documentElement.clientWidth,
});

function phoneCheck(h, figures) {
  return h.withPage(PHONE, async (page) => {
    await page.addInitScript(() => {
      window.pointerTypes = [];
      addEventListener('pointerdown', (e) => window.pointerTypes.push(e.pointerType), true);
    });
    const started = await startShow(h, page, figures, (selector) => page.tap(selector));
    const pointers = await page.evaluate(() => window.pointerTypes);
    if (!pointers.length || pointers.some((type) => type !== 'touch')) {
      throw new Error(`Play was pressed with pointers ${JSON.stringify(pointers)}, not by touch alone`);
    }
    for (const turn of PHONE_TURNS) {
      const [[width, height], box, buffer] = PHONE_LAYOUTS[turn];
      await page.setViewportSize({ width, height });
      const want = JSON.stringify({ box, buffer });
      const end = Date.now() + TURN_DEADLINE_MS;
      for (let got = await page.evaluate(canvasBox); got !== want; got = await page.evaluate(canvasBox)) {
        if (Date.now() > end) throw new Error(`${turn} (${width}x${height}) while playing, the canvas is ${got}, expected ${want}`);
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      const calls = await page.evaluate(() => window.morvaneTest.positionCalls);
      await until(page, (c) => (window.morvaneTest.positionCalls > c + 1 ? true : null), calls, LOAD_DEADLINE_MS,
        `the show going on, ${turn}`);
      const wrong = barsAndPicture(PNG.sync.read(await page.screenshot({ scale: 'css' })), box);
      if (wrong) throw new Error(`${turn} (${width}x${height}) while playing: ${wrong}`);
    }
    const still = JSON.stringify({ scale: 1, offset: [0, 0], scroll: [0, 0], layoutWidth: PHONE.width });
    for (const [name, steps] of GESTURES) {
      const before = await page.evaluate(() => window.morvaneTest.positionCalls);
      await touchGesture(page, [PHONE.width / 2, PHONE.height / 2], steps);
      await until(page, (c) => (window.morvaneTest.positionCalls > c + 1 ? true : null), before, LOAD_DEADLINE_MS,
        `the show going on after ${name}`);
      const view = JSON.stringify(await page.evaluate(pageZoomAndScroll));
      if (view !== still) throw new Error(`after ${name} on the picture the page is ${view}, not ${still}`);
    }
    return `${started}; Play tapped, by touch alone; portrait, landscape and portrait again while playing, the picture ` +
      'fills the largest 4:3 box at three device pixels a CSS pixel, between black bars; ' +
      `${GESTURES.map(([name]) => name).join(', ')} neither zoom nor scroll the page`;
  }, PHONE_SCALE, PHONE_DEVICE);
}

// The full-screen button on the phone: it works where the browser allows full screen, and is not
// there where it cannot (iPhone Safari has no requestFullscreen; a page may be refused it).
const PHONE_FULLSCREEN_CASES = [
  { name: 'full screen allowed', button: true },
  { name: 'no full-screen API, as on iPhone Safari', button: false, init: () => {
    delete Element.prototype.requestFullscreen;
    delete Document.prototype.exitFullscreen;
    delete Document.prototype.fullscreenEnabled;
    delete Document.prototype.fullscreenElement;
  } },
  { name: 'full screen not enabled', button: false, init: () => {
    Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
  } },
];

function phoneFullscreenCheck(h, c) {
  return h.withPage(PHONE, async (page) => {
    if (c.init) await page.addInitScript(c.init);
    await page.goto(`${h.base}index.html`);
    await until(page, visible, 'play', LOAD_DEADLINE_MS, 'the Play button');
    const shown = await page.evaluate(visible, 'fullscreen') === true;
    if (shown !== c.button) throw new Error(`the full-screen button is ${shown ? 'there' : 'not there'}`);
    if (!c.button) return 'the full-screen button is not there';
    const fullscreen = (want) => until(page, (w) => ((document.fullscreenElement?.id ?? 'none') === w ? true : null),
      want, 5000, `full screen element "${want}"`);
    await page.tap('#fullscreen');
    await fullscreen('stage');
    await page.tap('#fullscreen');
    await fullscreen('none');
    return 'a tap on the button goes full screen, another leaves it';
  }, PHONE_SCALE, PHONE_DEVICE);
}

// ---- Browsers: the checks run in each, but for those it cannot run, named with the reason.

function launchChromium() {
  return chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS, timeout: 60_000 });
}

const BROWSERS = [
  { name: 'chromium', launch: launchChromium, cannot: {} },
  { name: 'firefox', launch: launchFirefox, cannot: {
    phone: 'WebDriver BiDi gives Firefox no mobile emulation (the phone\'s viewport meta and layout)',
    hires: 'not yet run in Firefox: its cases tell the page a GPU\'s name through Chromium',
  } },
];

// ---- Running.

// On a heavily loaded machine Firefox's page thread was seen to stop for good at a click, waiting
// on a lock of its own (README): a check that meets it runs once more in a fresh Firefox, and
// the run says so. The second stall is a failure.
function stalledInFirefox(e) {
  return /input\.performActions timed out/.test(e.message);
}

async function main() {
  const opts = parseArgs(process.argv.slice(2));
  const moments = readMoments(opts.golden);
  const checks = ['frames', 'can-fail', 'layout', 'live', 'messages', ...moments.map((m) => m.name)];
  checks.push('hires');
  checks.push('phone');
  if (opts.only && !checks.includes(opts.only)) usage(`--only takes one of: ${checks.join(', ')}`);
  const browsers = BROWSERS.filter((b) => !opts.browser || opts.browser === b.name);
  if (!browsers.length) usage(`--browser takes one of: ${BROWSERS.map((b) => b.name).join(', ')}`);
  const wanted = (name) => !opts.only || opts.only === name;
  const momentWanted = (m) => !opts.only || opts.only === 'frames' || opts.only === m.name ||
    (opts.only === 'can-fail' && m.name === CAN_FAIL_MOMENT);

  let passes = 0, failures = 0, skips = 0, browser = null, server = null, h = null;
  const skipsSaid = new Set();
  // The browser the checks run in, and its figures.
  let current = null, figures = null;
  const figuresOf = new Map();
  const report = (name, run) => {
    const check = name.split(':')[0], cannot = current.cannot[check];
    if (cannot) {
      skips++;
      if (!skipsSaid.has(current.name + check)) console.log(`skip ${current.name} ${check}: ${cannot}`);
      skipsSaid.add(current.name + check);
      return Promise.resolve();
    }
    return Promise.resolve().then(run).catch(async (e) => {
      if (!stalledInFirefox(e)) throw e;
      console.log(`note ${current.name} ${name}: ${e.message.split('\n')[0]}; once more in a fresh Firefox`);
      await browser.close().catch(() => {});
      browser = await current.launch();
      h.browser = browser;
      return run();
    }).then(
      (words) => { passes++; console.log(`ok ${current.name} ${name}${words ? ' ' + words : ''}`); },
      (e) => { failures++; console.log(`FAIL ${current.name} ${name}: ${e.message}`); return e; });
  };

  const deadline = setTimeout(async () => {
    console.log(`FAIL ${current.name} run: not finished within ${RUN_DEADLINE_MS * browsers.length / 60000} minutes`);
    await browser?.close().catch(() => {});
    server?.server.close();
    process.exit(1);
  }, RUN_DEADLINE_MS * browsers.length);

  // Every check in each browser in turn, each browser with a server of its own.
  for (current of browsers) try {
    figures = {};
    figuresOf.set(current.name, figures);
    server = await startServer(opts.site);
    browser = await current.launch();
    h = new Harness(browser, server.base);

    const shots = new Map();
    for (const m of moments.filter(momentWanted)) {
      await report(m.name, () => frameCheck(h, m, opts.golden, figures, shots));
    }
    if (wanted('can-fail') || opts.only === 'frames') {
      await report('can-fail', () => {
        const shot = shots.get(CAN_FAIL_MOMENT);
        if (!shot) throw new Error(`${CAN_FAIL_MOMENT} was not drawn to compare`);
        return canFailCheck(shot);
      });
    }
    if (wanted('layout')) await report('layout', () => layoutCheck(h));
    if (wanted('live')) await report('live', () => liveCheck(h, figures));
    if (wanted('messages')) {
      for (const c of MESSAGE_CASES) await report(`messages: ${c.name}`, () => messageCheck(h, server, c));
      await report(`messages: missing ${MISSING_DATA_FILE}`, () => missingFileCheck(h, opts.native));
    }
    if (wanted('hires')) await hiresCheck(h, server, opts, moments, report);
    if (wanted('phone')) {
      await report('phone', () => phoneCheck(h, figures.phone = {}));
      for (const c of PHONE_FULLSCREEN_CASES) await report(`phone: ${c.name}`, () => phoneFullscreenCheck(h, c));
    }
    await report('local-only', () => {
      if (h.foreign.length) throw new Error(`requests left 127.0.0.1: ${[...new Set(h.foreign)].join(', ')}`);
      return 'every request went to 127.0.0.1';
    });
  } catch (e) {
    failures++;
    console.log(`FAIL ${current.name} run: ${e.message}`);
  } finally {
    await browser?.close().catch(() => {});
    browser = null;
    server?.server.close();
  }
  clearTimeout(deadline);

  console.log('figures:');
  for (const [name, f] of figuresOf) printFigures(name, f);
  console.log(`${passes} passed, ${failures} failed${skips ? `, ${skips} skipped` : ''}`);
  process.exit(failures ? 1 : 0);
}

function printFigures(browserName, figures) {
  const mb = (n) => (n == null ? 'n/a' : (n / 2 ** 20).toFixed(1) + ' MiB');
  console.log(`  ${browserName}:`);
  const ms = (n) => (n == null ? 'n/a' : n + ' ms');
  console.log(`    navigation to first frameDrawn: ${ms(figures.firstFrameMs)}`);
  console.log(`    live: navigation to the Play button ${ms(figures.loadMs)}, Play to the first frame ${ms(figures.playToFrameMs)}, ` +
    `Play to the first sound ${ms(figures.playToSoundMs)}; the audio context before Play: ${figures.audioBeforePlay ?? 'n/a'}`);
  console.log(`    live frames per second: ${figures.fps == null ? 'n/a' : figures.fps.toFixed(1)}` +
    `; audio sample rate: ${figures.rate ?? 'n/a'}`);
  console.log(`    at the end of the live show: JS heap ${mb(figures.heap)}; wasm memory ${mb(figures.wasm)}`);
  if (figures.phone) {
    console.log(`    phone: navigation to the Play button ${ms(figures.phone.loadMs)}, Play tapped to the first frame ` +
      `${ms(figures.phone.playToFrameMs)}, to the first sound ${ms(figures.phone.playToSoundMs)}`);
  }
}

main();
