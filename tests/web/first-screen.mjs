// A measurement, not a test: how long the served browser build takes from navigation to its first drawn
// frame (window.larkspire.ready) on a phone-sized page with the CPU slowed down, and what it downloads.
// Each run starts a new browser on a new empty profile: nothing cached, an empty IndexedDB.
//
// usage: node --experimental-websocket tests/web/first-screen.mjs URL [--runs N] [--throttle RATE]
//   N     runs (default 3); the median and the spread are printed
//   RATE  Emulation.setCPUThrottlingRate (default 4: four times slower than this machine)
import { Browser, until } from './browser.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? Number(args[args.indexOf(name) + 1]) : fallback);
const url = args.find((a, i) => !a.startsWith('--') && !['--runs', '--throttle'].includes(args[i - 1]));
const runs = option('--runs', 3), rate = option('--throttle', 4);
if (!url || !(runs >= 1) || !(rate >= 1)) {
  console.error('usage: node --experimental-websocket tests/web/first-screen.mjs URL [--runs N] [--throttle RATE]');
  process.exit(2);
}

// Set on the page before any of its scripts: the page's own clock (from navigation) at the first animation
// frame that finds the hooks ready.
const MARK = `(() => {
  const look = () => {
    if (window.larkspire && window.larkspire.ready) window.__firstScreenMs = performance.now();
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})();`;

async function once() {
  const browser = await Browser.launch();
  try {
    await browser.emulatePhone();
    await browser.send('Emulation.setCPUThrottlingRate', { rate });
    await browser.send('Network.enable');
    await browser.send('Page.addScriptToEvaluateOnNewDocument', { source: MARK });
    const files = new Map();  // requestId -> { url, raw, sent }
    browser.listeners.push(m => {
      const p = m.params;
      if (m.method === 'Network.responseReceived') files.set(p.requestId, { url: p.response.url, raw: 0, sent: 0 });
      else if (m.method === 'Network.dataReceived' && files.has(p.requestId)) files.get(p.requestId).raw += p.dataLength;
      else if (m.method === 'Network.loadingFinished' && files.has(p.requestId)) files.get(p.requestId).sent = p.encodedDataLength;
    });
    await browser.navigate(url);
    const ms = await until('the first frame', 120000, () => browser.evaluate('window.__firstScreenMs'));
    return { ms, files: [...files.values()] };
  } finally {
    await browser.close();
  }
}

const results = [];
for (let i = 0; i < runs; i++) {
  const r = await once();
  results.push(r);
  console.log(`run ${i + 1}: first frame after ${(r.ms / 1000).toFixed(2)} s`);
}
const times = results.map(r => r.ms).sort((a, b) => a - b);
console.log(`first frame at ${rate}x CPU slow-down: median ${(times[Math.floor(times.length / 2)] / 1000).toFixed(2)} s ` +
            `(${(times[0] / 1000).toFixed(2)} to ${(times[times.length - 1] / 1000).toFixed(2)} s over ${runs} runs)`);
console.log('downloads of the last run (bytes as decoded, and as sent on the wire):');
let raw = 0, sent = 0;
for (const f of results[results.length - 1].files) {
  raw += f.raw;
  sent += f.sent;
  console.log(`  ${new URL(f.url).pathname.padEnd(20)} ${String(f.raw).padStart(10)} ${String(f.sent).padStart(10)}`);
}
console.log(`  ${'total'.padEnd(20)} ${String(raw).padStart(10)} ${String(sent).padStart(10)}`);
