// The browser build played in headless Chromium: the page loads and draws, the home page shows, Play
// opens level 1 (a new profile), which is played to a win by an order of taps searched from the state dump
// (tests/web/board.mjs), Next opens level 2, played to a win the same way, and after a reload the profile still holds level 2 won and the
// coins; level 3 is won too and its tab closed at once, and a new tab on the same browser profile holds it;
// there the level list of the first pack shows its 60 pictures, drawn by the game from the levels' maps.
// Every tap is a finger's touch on a phone-sized page (390 x 844 at a device pixel ratio of 3); the
// state dump read through the page's hook must agree after each one (the card left the board for the
// tank, the tank grew or a triple left it, the cards left). A screenshot is taken at each step.
//
// usage: node --experimental-websocket tests/web/smoke.mjs URL [--out DIR] [--mouse] [--seed N]
//   URL  the served build (scripts/web/serve.mjs), e.g. http://127.0.0.1:8080/
//   N    the seed of the game's random deals, handed to the page as ?seed=N (default 5)
//   DIR  where the screenshots and the page's log go (default build/web-smoke); the four of the docs
//        are web-smoke-home.png, web-smoke-play.png, web-smoke-win.png, web-smoke-reload.png and
//        web-smoke-levels.png
// Exits 0 when every step held, 1 (with the page's console log) when one did not.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser, until } from './browser.mjs';
import { cardsLeft, centre, planToWin, tankCards, toPage } from './board.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const args = process.argv.slice(2);
const valued = ['--out', '--seed'];
const given = args.find(a => !a.startsWith('--') && !valued.includes(args[args.indexOf(a) - 1]));
const seed = args.includes('--seed') ? args[args.indexOf('--seed') + 1] : '5';
// Taps are a finger's touches, or with --mouse mouse clicks.
const input = args.includes('--mouse') ? 'mouse' : 'touch';
const out = path.resolve(args.includes('--out') ? args[args.indexOf('--out') + 1] : path.join(root, 'build', 'web-smoke'));
if (!given || !/^[0-9]+$/.test(seed)) {
  console.error('usage: node --experimental-websocket tests/web/smoke.mjs URL [--out DIR] [--mouse] [--seed N]');
  process.exit(2);
}
const url = new URL(given);
url.searchParams.set('seed', seed);

// How long a step may take on a loaded machine; the game's own loading screen alone stays five seconds.
const LOAD_MS = 60000, STEP_MS = 20000;
// A tap that moved no card is given up after RETAP_MS; a level's triple may have MISSES of them.
const MISSES = 6, RETAP_MS = 3000;

let shots = 0;
const browser = await Browser.launch();
const say = line => console.log(`smoke: ${line}`);

async function shot(name) {
  const file = path.join(out, name.startsWith('web-smoke-') ? `${name}.png`
                                                            : `step-${String(++shots).padStart(2, '0')}-${name}.png`);
  await browser.screenshot(file);
  return file;
}

// The state dump through the page's hook (its text is empty while the game is not running yet).
const dump = async () => {
  const text = await browser.evaluate('window.larkspire ? window.larkspire.dump() : ""');
  return text ? JSON.parse(text) : null;
};
// Polls the dump until holds(dump) is true; returns that dump.
const untilDump = (what, ms, holds) => until(what, ms, async () => {
  const d = await dump();
  return d && holds(d) ? d : undefined;
});
const saved = () => browser.evaluate('window.larkspire.saved');

// The page canvas's client rectangle, in CSS pixels.
const canvasRect = () => browser.evaluate(`(() => {
  const c = (window.Module && Module.canvas) || document.querySelector('canvas');
  const r = c.getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height };
})()`);

async function tapCanvas(point) {
  const p = toPage(point, await canvasRect());
  if (input === 'mouse') await browser.click(p.x, p.y);
  else await browser.touch(p.x, p.y);
}

async function tapControl(name) {
  const d = await untilDump(`the control ${name}`, STEP_MS, d => d.controls?.[name]?.interactable);
  await tapCanvas(centre(d.controls[name]));
  return d;
}

function expect(ok, what) {
  if (!ok) throw new Error(what);
}

// The page's count of write-backs of the data folder just before the last win's final triple.
let savesBeforeWin = null;

// Plays the level on the board to a win, a triple at a time; returns the dump that shows the win panel.
async function playToWin(level) {
  // The cards are dealt with a flight onto the board: the taps wait until two dumps in a row place them alike.
  let last = '';
  let d = await untilDump(`level ${level} on the board`, STEP_MS, d => {
    if (d.screen !== 'play' || !d.game?.cardViews?.length || !d.game.listCard.some(c => c.canClick)) return false;
    const places = JSON.stringify(d.game.cardViews.map(v => v.rect));
    const still = places === last;
    last = places;
    return still;
  });
  say(`level ${level}: ${d.game.listCard.length} cards, tank empty`);
  for (let count = 1; ; ) {
    if (d.panels.includes('GameWin')) return d;
    expect(!d.panels.includes('GameLoose'), `level ${level} was lost (panels ${d.panels.join(', ')})`);
    // The first level's tutorial asks for one triple, then lets the player go on by its button.
    if (d.controls['UICanvas/Tutorial/btnFinish']?.interactable) {
      await tapControl('UICanvas/Tutorial/btnFinish');
      d = await untilDump('the tutorial to close', STEP_MS, d => !d.controls['UICanvas/Tutorial/btnFinish']);
      say(`level ${level}: the tutorial closed`);
      continue;
    }
    // While a card flies to the tank the board may show no free card for a moment.
    if (!d.game.listCard.some(c => c.canClick && !c.isRemoved))
      d = await untilDump(`a free card on level ${level}`, STEP_MS,
                          d => d.panels.includes('GameWin') || d.game.listCard.some(c => c.canClick && !c.isRemoved));
    if (d.panels.includes('GameWin')) continue;
    // The taps up to the next triple of an order that wins from here (searched anew each time, from the
    // board as the dump shows it); cards sent to the tank before the triple uncover the others.
    const plan = planToWin(d.game);
    expect(plan !== null, `level ${level}: no order of taps wins from here (tank ${d.game.collectionTank.listSeleted}, ` +
                          `${cardsLeft(d.game)} cards left)`);
    const ids = plan[0];
    const face = d.game.listCard.find(c => c.uniqueId === ids[ids.length - 1]).index;
    const triple = [...tankCards(d.game).filter(c => c.index === face).map(c => c.uniqueId),
                    ...ids.filter(id => d.game.listCard.find(c => c.uniqueId === id).index === face)];
    const before = cardsLeft(d.game);
    // The last triple wins, and the win saves the profile: the page's write-backs are counted from here.
    if (plan.length === 1) savesBeforeWin = await saved();
    // Each card leaves the board for the tank; the tank holds one more, or a triple has left it. A tap that
    // moves nothing (the tutorial takes its cards in its own order; a panel still opening) goes on to the
    // triple's next card, as a player would, up to MISSES such taps in all.
    const pending = [...ids];
    for (let misses = 0; pending.length;) {
      const id = pending[0];
      const tank = tankCards(d.game).length;
      await tapCanvas(centre(d.game.cardViews.find(v => v.id === id).rect));
      try {
        d = await untilDump(`card ${id} to reach the tank`, RETAP_MS,
                            d => d.game.listCard.find(c => c.uniqueId === id).isRemoved);
      } catch (e) {
        if (++misses > MISSES) throw e;
        say(`level ${level}: card ${id} did not move; the triple's next card first`);
        pending.push(pending.shift());
        d = await dump();
        continue;
      }
      pending.shift();
      const now = tankCards(d.game).length;
      expect(now === tank + 1 || now === tank - 2,
             `level ${level}: the tank held ${tank} cards and holds ${now} after card ${id}`);
    }
    // The triple goes: three cards fewer are left and none of the triple waits in the tank.
    d = await untilDump(`the triple ${triple.join(', ')} to leave the tank`, STEP_MS,
                        d => triple.every(id => !d.game.collectionTank.listSeleted.includes(id)));
    expect(cardsLeft(d.game) === before - 3,
           `level ${level}: ${before} cards were left before the triple ${triple.join(', ')} and ${cardsLeft(d.game)} after it`);
    say(`level ${level}: triple ${count} (taps ${ids.join(', ')}) matched, ${cardsLeft(d.game)} cards left`);
    if (level === 2 && count === 1) await shot('web-smoke-play');
    else await shot(`level${level}-triple${count}`);
    count++;
    if (cardsLeft(d.game) === 0)
      d = await untilDump(`the win panel of level ${level}`, STEP_MS, d => d.panels.includes('GameWin'));
  }
}

// A control of the home page tapped until `reached` holds of the dump; a popup the home page opened on its
// own (the daily reward of a new day's start) is closed by its close button first, as a player would.
async function fromHome(control, what, reached) {
  for (let tries = 0; ; tries++) {
    const d = await untilDump('the home page', STEP_MS, d => d.screen === 'home' || reached(d));
    if (reached(d)) return d;
    const close = Object.keys(d.controls).find(k => d.panels.some(p => k.startsWith(`UICanvas/${p}/`)) &&
                                                     k.endsWith('/btnClose') && d.controls[k].interactable);
    if (close) {
      say(`closing ${close}`);
      await tapCanvas(centre(d.controls[close]));
    } else {
      await tapControl(control);
    }
    try {
      return await untilDump(what, RETAP_MS, reached);
    } catch (e) {
      if (tries >= MISSES) throw e;
    }
  }
}

// Play on the home page opens the level.
const playFromHome = level => fromHome('UICanvas/Home/btnPlay', `level ${level}`,
                                       d => d.screen === 'play' && d.game?.CurrentMapId === level);

let failed = null;
try {
  await browser.emulatePhone();
  say(`opening ${url.href}`);
  await browser.navigate(url.href);
  await until('window.larkspire.ready', LOAD_MS, () => browser.evaluate('!!(window.larkspire && window.larkspire.ready)'));
  const storage = await browser.evaluate('window.larkspire.storage');
  expect(storage === 'indexeddb', `the data folder is kept in "${storage}", not in IndexedDB: a reload would lose it`);
  say('the page drew its first frame; the data folder is kept in IndexedDB');
  await shot('loading');

  let d = await untilDump('the home page', LOAD_MS,
                          d => d.screen === 'home' && d.controls['UICanvas/Home/btnPlay']?.interactable);
  expect(d.profile.MaxLevelUnlockted === 1, `a new profile has level 1 open, not ${d.profile.MaxLevelUnlockted}`);
  say(`the home page shows, ${d.profile.coint} coins`);
  await shot('web-smoke-home');

  await tapControl('UICanvas/Home/btnPlay');
  d = await playToWin(1);
  say('level 1 won');
  await shot('level1-win');

  await tapControl('UICanvas/GameWin/Body/btnNext');
  await untilDump('level 2', STEP_MS, d => d.screen === 'play' && d.game?.CurrentMapId === 2 && !d.panels.includes('GameWin'));
  d = await playToWin(2);
  const won = d.profile;
  say(`level 2 won, ${won.coint} coins`);
  await shot('web-smoke-win');
  expect(won.MaxLevelUnlockted >= 3, `winning level 2 opens level 3, but ${won.MaxLevelUnlockted} is the highest open`);
  // The level's end saves the profile; the page writes the data folder back to IndexedDB after it.
  await until('the data folder written back to IndexedDB', STEP_MS, async () => (await saved()) > savesBeforeWin);
  // SQLite keeps its lock in the process (exclusive locking): no shared-memory file beside the database, which
  // the browser's file system would only copy into IndexedDB for nothing.
  const files = await browser.evaluate('Module.FS.readdir("/data")');
  expect(!files.some(f => f.endsWith('-shm')), `the data folder holds SQLite's shared memory file: ${files.join(', ')}`);

  // The profile from IndexedDB: after a reload, and in a new tab on the same browser profile once the last
  // tab was closed.
  const profileKept = async (when, won) => {
    await until(`window.larkspire.ready ${when}`, LOAD_MS, () => browser.evaluate('!!(window.larkspire && window.larkspire.ready)'));
    const back = await untilDump(`the home page ${when}`, LOAD_MS, d => d.screen === 'home');
    for (const key of ['MaxLevelUnlockted', 'coint', 'listResult'])
      expect(JSON.stringify(back.profile[key]) === JSON.stringify(won[key]),
             `${when} the profile's ${key} is ${JSON.stringify(back.profile[key])}, not ${JSON.stringify(won[key])}`);
    say(`${when}: level ${back.profile.MaxLevelUnlockted} open, ${back.profile.coint} coins, ` +
        `${back.profile.listResult.length} results kept`);
  };
  await browser.reload();
  await profileKept('after a reload', won);
  await shot('web-smoke-reload');

  await playFromHome(3);
  const third = (await playToWin(3)).profile;
  // Closed at once, without waiting for the win's write-back: the closing page writes what changed to
  // IndexedDB itself.
  say(`level 3 won, ${third.coint} coins; the tab is closed at once`);
  await browser.replaceTab();
  await browser.emulatePhone();
  await browser.navigate(url.href);
  await profileKept('in a new tab after the closed one', third);

  // The level list: the data package holds no level pictures, so the game draws each from its level's map,
  // one a frame.
  await fromHome('UICanvas/Home/rootParrent/homeUI/Level', 'the pack list',
                 d => d.controls['UICanvas/PackSelection/Body/Scroll/Content/PackItem0']?.interactable);
  // (tapped again should the first tap come while the list still slides in)
  await fromHome('UICanvas/PackSelection/Body/Scroll/Content/PackItem0', 'the level list',
                 d => d.panels.includes('MapSelection'));
  const listed = Date.now();
  d = await untilDump('the level list with its 60 pictures', STEP_MS,
                      d => d.panelStates?.MapSelection?.pictures === 60);
  say(`the level list drew its 60 pictures in ${((Date.now() - listed) / 1000).toFixed(2)} s`);
  await shot('web-smoke-levels');
} catch (e) {
  failed = e;
  try { await shot('failure'); } catch { /* the page may be gone */ }
}
fs.mkdirSync(out, { recursive: true });
fs.writeFileSync(path.join(out, 'console.log'), browser.log.join('\n') + '\n');
await browser.close();
if (failed) {
  console.error(`smoke: FAILED: ${failed.message}`);
  console.error(`--- the page's console (${browser.log.length} lines) ---\n${browser.log.join('\n')}`);
  process.exit(1);
}
say(`passed; screenshots in ${out}`);
