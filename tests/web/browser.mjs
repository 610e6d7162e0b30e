// Debian's chromium driven over the DevTools protocol, with node's own WebSocket (node 20:
// --experimental-websocket): start a headless browser on a new empty profile, open a page, send commands,
// keep the page's console, take screenshots, tap and touch.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// The browser: $CHROMIUM, else chromium on the PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    const r = spawnSync('sh', ['-c', 'command -v "$0"', name], { encoding: 'utf8' });
    if (r.status === 0 && r.stdout.trim()) return r.stdout.trim();
  }
  throw new Error('no chromium found: install Debian\'s chromium or set CHROMIUM to the browser to run');
}

// Polls check() until it answers something other than undefined/false, for at most `ms` of wall time; the
// page runs on its own clock, so there is nothing to advance: we can only look again.
export async function until(what, ms, check) {
  const deadline = performance.now() + ms;
  for (;;) {
    const value = await check();
    if (value !== undefined && value !== false && value !== null) return value;
    if (performance.now() > deadline) throw new Error(`gave up waiting for ${what}`);
    await new Promise(r => setTimeout(r, 50));
  }
}

export class Browser {
  static async launch() {
    const exe = findChromium();
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'larkspire-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync',
                  `--user-data-dir=${profile}`, '--remote-debugging-port=0'];
    // Chromium refuses to start as root with its sandbox on; anyone else keeps it.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    args.push('about:blank');
    const child = spawn(exe, args, { stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    const endpoint = await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`${exe} did not open its DevTools port:\n${stderr}`)), 30000);
      child.stderr.on('data', chunk => {
        stderr += chunk;
        const m = /DevTools listening on (ws:\/\/\S+)/.exec(stderr);
        if (m) { clearTimeout(timer); resolve(m[1]); }
      });
      child.on('exit', code => { clearTimeout(timer); reject(new Error(`${exe} ended (${code}):\n${stderr}`)); });
    });
    const port = new URL(endpoint).port;
    const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    const page = targets.find(t => t.type === 'page');
    if (!page) throw new Error('the browser has no page open');
    const browser = new Browser(child, profile);
    browser.devtools = `http://127.0.0.1:${port}`;
    browser.target = page.id;
    await browser.connect(page.webSocketDebuggerUrl);
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.log = [];  // the page's console and uncaught exceptions, as they came
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
  }

  async connect(url) {
    this.ws = new WebSocket(url);
    await new Promise((resolve, reject) => {
      this.ws.addEventListener('open', resolve, { once: true });
      this.ws.addEventListener('error', () => reject(new Error(`cannot connect to ${url}`)), { once: true });
    });
    this.ws.addEventListener('message', ev => this.receive(JSON.parse(ev.data)));
    await this.send('Runtime.enable');
    await this.send('Page.enable');
    await this.send('Log.enable');
  }

  receive(m) {
    if (m.id !== undefined && this.pending.has(m.id)) {
      const { resolve, reject, method } = this.pending.get(m.id);
      this.pending.delete(m.id);
      if (m.error) reject(new Error(`${method}: ${m.error.message}`));
      else resolve(m.result);
      return;
    }
    if (m.method === 'Runtime.consoleAPICalled')
      this.log.push(`[${m.params.type}] ` + m.params.args.map(a => a.value ?? a.description ?? '').join(' '));
    else if (m.method === 'Runtime.exceptionThrown') {
      const d = m.params.exceptionDetails;
      this.log.push(`[exception] ${d.exception?.description ?? d.text}`);
    } else if (m.method === 'Log.entryAdded')
      this.log.push(`[${m.params.entry.level}] ${m.params.entry.text} ${m.params.entry.url ?? ''}`.trim());
    for (const l of this.listeners) l(m);
  }

  // A page whose main thread never returns to the browser (a loop that blocks) answers nothing: after
  // `ms` the command fails rather than waiting for ever.
  send(method, params = {}, ms = 30000) {
    return new Promise((resolve, reject) => {
      const id = this.nextId++;
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no answer from the browser in ${ms / 1000} s (is the page's main thread blocked?)`));
      }, ms);
      const settle = f => v => { clearTimeout(timer); f(v); };
      this.pending.set(id, { resolve: settle(resolve), reject: settle(reject), method });
      this.ws.send(JSON.stringify({ id, method, params }));
    });
  }

  // The next event of that name (registered before the action that causes it).
  event(method) {
    return new Promise(resolve => {
      const l = m => {
        if (m.method !== method) return;
        this.listeners = this.listeners.filter(x => x !== l);
        resolve(m.params);
      };
      this.listeners.push(l);
    });
  }

  // Evaluates an expression in the page and returns its value (promises awaited); a throw in the page
  // is an error here.
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails)
      throw new Error(`in the page: ${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }

  // A phone: 390 x 844 CSS pixels at a device pixel ratio of 3, with touch; or the screen given.
  async emulatePhone({ width = 390, height = 844, scale = 3, mobile = true } = {}) {
    await this.send('Emulation.setDeviceMetricsOverride',
                    { width, height, deviceScaleFactor: scale, mobile, screenOrientation: { type: 'portraitPrimary', angle: 0 } });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  async navigate(url) {
    const loaded = this.event('Page.loadEventFired');
    const r = await this.send('Page.navigate', { url });
    if (r.errorText) throw new Error(`cannot open ${url}: ${r.errorText}`);
    await loaded;
  }

  async reload() {
    const loaded = this.event('Page.loadEventFired');
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  async screenshot(file) {
    const r = await this.send('Page.captureScreenshot', { format: 'png' });
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, Buffer.from(r.data, 'base64'));
  }

  // A finger's tap at a point of the page (CSS pixels).
  async touch(x, y) {
    const points = [{ x, y, id: 1, radiusX: 1, radiusY: 1, force: 1 }];
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // A mouse click there; SDL takes the press's position from the last move, so the pointer moves first.
  async click(x, y) {
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    for (const type of ['mousePressed', 'mouseReleased'])
      await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
  }

  // Closes the tab as a player would (the page gets its pagehide), at once, and opens a new empty tab on
  // the same browser profile, which is driven from then on.
  async replaceTab() {
    const socket = this.ws;
    await fetch(`${this.devtools}/json/close/${this.target}`);
    socket.close();
    const tab = await (await fetch(`${this.devtools}/json/new?about:blank`, { method: 'PUT' })).json();
    this.target = tab.id;
    await this.connect(tab.webSocketDebuggerUrl);
  }

  async close() {
    try { this.ws?.close(); } catch { /* the socket may be gone with the browser */ }
    if (this.child.exitCode === null) {
      const ended = new Promise(r => this.child.once('exit', r));
      this.child.kill('SIGTERM');
      await Promise.race([ended, new Promise(r => setTimeout(r, 5000))]);
      if (this.child.exitCode === null) this.child.kill('SIGKILL');
    }
    // The browser's helpers may still be writing their last files as it ends; a folder they keep filling
    // is left behind in the temporary folder rather than failing a run that has passed.
    try {
      fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (e) {
      console.warn(`the browser's profile ${this.profile} stays behind: ${e.message}`);
    }
  }
}
