// Firefox for the web checks: Debian's firefox-esr driven over WebDriver BiDi by puppeteer-core,
// behind the slice of playwright's browser, context and page API that the checks use, so that
// every check runs unchanged in both browsers.
//
// Headless Firefox has no WebGL at all, whatever its preferences, so it runs in a window on an X
// display of its own (Xvfb, on a free display number), where it draws WebGL2 on llvmpipe. With no
// sound server Firefox never starts an audio context, so it gets one of its own too: PulseAudio
// playing into a null sink, whose clock runs as a sound card's would.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';

// Larger than the largest window a check asks for, with room for the browser's own bars.
const SCREEN = '1600x1200x24';
const START_DEADLINE_MS = 30_000;
const PROTOCOL_TIMEOUT_MS = 180_000;
const POLL_MS = 50;

const INSTALL_HINT = 'scripts/install-deps.sh --web installs it';

// Spawns a helper program; rejects with a clear message when it is not installed.
function start(program, args, options) {
  const child = spawn(program, args, options);
  const failed = new Promise((resolve, reject) => {
    child.once('error', (e) => reject(new Error(e.code === 'ENOENT' ? `${program} is missing: ${INSTALL_HINT}` : `${program}: ${e.message}`)));
    child.once('exit', (code, signal) => reject(new Error(`${program} ended at start (${signal || 'status ' + code})`)));
  });
  failed.catch(() => {});
  return { child, failed };
}

function stop(child) {
  // A program that never started (not installed) has no process to wait for.
  if (child.pid === undefined || child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
}

// Xvfb picks a free display itself and writes its number to the descriptor given by -displayfd.
async function startDisplay() {
  const { child, failed } = start('Xvfb', ['-displayfd', '3', '-screen', '0', SCREEN, '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const number = new Promise((resolve) => {
    let text = '';
    child.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.trim());
    });
  });
  const deadline = new Promise((resolve, reject) => setTimeout(() => reject(new Error('Xvfb gave no display number')), START_DEADLINE_MS));
  try {
    return { child, display: ':' + await Promise.race([number, failed, deadline]) };
  } catch (e) {
    await stop(child);
    throw e;
  }
}

// A PulseAudio server of the checks' own, reached only through its socket in folder.
async function startSoundServer(folder) {
  const socket = path.join(folder, 'socket');
  const { child, failed } = start('pulseaudio', [
    '--daemonize=no', '-n', '--exit-idle-time=-1', '--disallow-exit', '--disable-shm',
    '--load=module-null-sink sink_name=null', `--load=module-native-protocol-unix auth-anonymous=1 socket=${socket}`,
  ], { stdio: 'ignore', env: { ...process.env, HOME: folder, XDG_RUNTIME_DIR: folder, DBUS_SESSION_BUS_ADDRESS: 'disabled:' } });
  const end = Date.now() + START_DEADLINE_MS;
  try {
    while (!fs.existsSync(socket)) {
      if (Date.now() > end) throw new Error('pulseaudio made no socket');
      await Promise.race([new Promise((resolve) => setTimeout(resolve, POLL_MS)), failed]);
    }
  } catch (e) {
    await stop(child);
    throw e;
  }
  return { child, server: 'unix:' + socket };
}

// ---- playwright's shapes over puppeteer's objects.

class FirefoxPage {
  constructor(page, scale) {
    this.page = page;
    this.scale = scale;
    this.keyboard = page.keyboard;
  }

  goto(url) { return this.page.goto(url); }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  addInitScript(fn, arg) { return this.page.evaluateOnNewDocument(fn, arg); }
  click(selector) { return this.page.click(selector); }
  on(event, listener) { this.page.on(event, listener); }  // 'console' and 'pageerror' carry the same
  setViewportSize({ width, height }) { return this.page.setViewport({ width, height, deviceScaleFactor: this.scale }); }

  locator(selector) {
    const element = async () => {
      const found = await this.page.$(selector);
      if (!found) throw new Error(`no element ${selector}`);
      return found;
    };
    return {
      screenshot: async (options) => Buffer.from(await (await element()).screenshot(options)),
      innerText: async () => (await element()).evaluate((e) => e.innerText),
    };
  }
}

class FirefoxContext {
  constructor(context, { viewport, deviceScaleFactor = 1 }) {
    this.context = context;
    this.viewport = viewport;
    this.scale = deviceScaleFactor;
    this.requestListeners = [];
    this.routes = [];
  }

  on(event, listener) {
    if (event !== 'request') throw new Error(`the Firefox context has no "${event}" event`);
    this.requestListeners.push(listener);
  }

  route(matches, handler) { this.routes.push({ matches, handler }); }

  // Every request is seen, and a routed one handed over, before it leaves.
  async newPage() {
    const page = await this.context.newPage();
    await page.setViewport({ ...this.viewport, deviceScaleFactor: this.scale });
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      for (const listener of this.requestListeners) listener(request);
      const route = this.routes.find((r) => r.matches(new URL(request.url())));
      // A request the page gives up (a navigation away) can no longer be answered: no matter.
      if (route) route.handler({ abort: () => request.abort().catch(() => {}) });
      else request.continue().catch(() => {});
    });
    return new FirefoxPage(page, this.scale);
  }

  close() { return this.context.close(); }
}

class FirefoxBrowser {
  constructor(browser, helpers, folder) {
    this.browser = browser;
    this.helpers = helpers;
    this.folder = folder;
  }

  async newContext(options) { return new FirefoxContext(await this.browser.createBrowserContext(), options); }
  version() { return this.browser.version(); }

  async close() {
    await this.browser?.close().catch(() => {});
    await Promise.all(this.helpers.map(stop));
    fs.rmSync(this.folder, { recursive: true, force: true });
  }
}

// Firefox in a window on a display of its own, with a sound server of its own; close() ends all three.
export async function launchFirefox() {
  if (!fs.existsSync(FIREFOX)) throw new Error(`no Firefox at ${FIREFOX}: ${INSTALL_HINT}, or set FIREFOX`);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'morvane-firefox-'));
  const firefox = new FirefoxBrowser(null, [], folder);
  // An interrupted run leaves no display or sound server behind.
  const onExit = () => firefox.helpers.forEach((child) => child.kill('SIGTERM'));
  process.once('exit', onExit);
  try {
    const display = await startDisplay();
    firefox.helpers.push(display.child);
    const sound = await startSoundServer(folder);
    firefox.helpers.push(sound.child);
    firefox.browser = await puppeteer.launch({
      browser: 'firefox', executablePath: FIREFOX, headless: false, defaultViewport: null,
      timeout: START_DEADLINE_MS * 2, protocolTimeout: PROTOCOL_TIMEOUT_MS,
      env: { ...process.env, DISPLAY: display.display, PULSE_SERVER: sound.server },
    });
    return firefox;
  } catch (e) {
    await firefox.close();
    throw e;
  }
}
