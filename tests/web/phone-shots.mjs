// Screenshots of the web build's home page on the screens of a few devices, to look at how the page fits
// them: the canvas in portrait inside the safe area, the text inside its controls, the faces drawn.
//
// usage: node --experimental-websocket tests/web/phone-shots.mjs URL [--out DIR]
//   URL  the served build (scripts/web/serve.mjs)
//   DIR  where web-phone-<name>.png go (default docs/screenshots)
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser, until } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const args = process.argv.slice(2);
const url = args.find(a => !a.startsWith('--') && args[args.indexOf(a) - 1] !== '--out');
const out = path.resolve(args.includes('--out') ? args[args.indexOf('--out') + 1] : path.join(root, 'docs', 'screenshots'));
if (!url) {
  console.error('usage: node --experimental-websocket tests/web/phone-shots.mjs URL [--out DIR]');
  process.exit(2);
}

const screens = [
  { name: '390x844', width: 390, height: 844, scale: 3, mobile: true },
  { name: '360x800', width: 360, height: 800, scale: 2, mobile: true },
  { name: 'tablet-768x1024', width: 768, height: 1024, scale: 2, mobile: true },
];

const browser = await Browser.launch();
try {
  for (const screen of screens) {
    await browser.emulatePhone(screen);
    await browser.navigate(url);
    await until(`the home page on ${screen.name}`, 60000, async () => {
      const text = await browser.evaluate('window.larkspire && window.larkspire.ready ? window.larkspire.dump() : ""');
      return text && JSON.parse(text).controls?.['UICanvas/Home/btnPlay']?.interactable ? true : undefined;
    });
    const file = path.join(out, `web-phone-${screen.name}.png`);
    await browser.screenshot(file);
    console.log(`phone-shots: ${file}`);
  }
} finally {
  await browser.close();
}
