// The smoke test's choice of taps and its placing of canvas points on the page (node --test).
import assert from 'node:assert/strict';
import test from 'node:test';
import { cardsLeft, pickDig, pickTriple, toPage } from './board.mjs';

// A board from a short description: cards as [id, face, free], the tank's ids, the cards the tutorial shows.
function game(cards, tank = [], tutorial = []) {
  return {
    listCard: cards.map(([uniqueId, index, canClick]) => ({ uniqueId, index, canClick, isRemoved: tank.includes(uniqueId) })),
    collectionTank: { listSeleted: tank },
    cardViews: cards.map(([id]) => ({ id, isShowBytuto: tutorial.includes(id) })),
  };
}

test('the taps complete a face from the free cards, the tank and the tutorial first', () => {
  const cases = [
    { name: 'three free of a face', g: game([[0, 1, true], [1, 2, true], [2, 1, true], [3, 1, true]]), want: [0, 2, 3] },
    { name: 'covered cards do not count', g: game([[0, 1, true], [1, 1, false], [2, 1, true]]), want: null },
    { name: 'the tank\'s face before a fresh one',
      g: game([[0, 5, true], [1, 5, true], [2, 5, true], [3, 7, true], [4, 7, false], [5, 7, true]], [4]), want: [3, 5] },
    { name: 'two in the tank need one',
      g: game([[0, 3, false], [1, 3, false], [2, 3, true], [3, 4, true], [4, 4, true], [5, 4, true]], [0, 1]), want: [2] },
    { name: 'the tutorial\'s cards go first',
      g: game([[0, 1, true], [1, 1, true], [2, 1, true], [3, 1, true]], [], [3, 2, 1]), want: [1, 2, 3] },
    { name: 'no room left in the tank',
      g: game([[0, 1, false], [1, 2, false], [2, 3, false], [3, 4, false], [4, 5, false], [5, 6, false],
               [6, 9, true], [7, 9, true], [8, 9, true]], [0, 1, 2, 3, 4, 5]), want: null },
  ];
  for (const c of cases) {
    const got = pickTriple(c.g);
    assert.deepEqual(got && [...got].sort((a, b) => a - b), c.want, c.name);
  }
});

test('the cards left count the tank and not the matched', () => {
  const g = game([[0, 1, false], [1, 1, false], [2, 2, true], [3, 2, true]], [1]);
  g.listCard[0].isRemoved = true;  // matched: neither on the board nor in the tank
  assert.equal(cardsLeft(g), 3);
});

test('canvas points land on the page where the game draws them', () => {
  const cases = [
    // 390 x 844 CSS pixels: the width limits the fit (390 / 1080), the canvas runs past 1920 downwards.
    { rect: { left: 0, top: 0, width: 390, height: 844 }, point: { x: 1080, y: 1920 }, want: { x: 390, y: 1920 * 390 / 1080 } },
    // A wide page: the height limits it; an offset element.
    { rect: { left: 10, top: 20, width: 1000, height: 960 }, point: { x: 540, y: 960 }, want: { x: 10 + 270, y: 20 + 480 } },
    { rect: { left: 0, top: 0, width: 540, height: 960 }, point: { x: 0, y: 0 }, want: { x: 0, y: 0 } },
  ];
  for (const c of cases) {
    const got = toPage(c.point, c.rect);
    assert.ok(Math.abs(got.x - c.want.x) < 1e-9 && Math.abs(got.y - c.want.y) < 1e-9,
              `${JSON.stringify(c.point)} in ${JSON.stringify(c.rect)}: ${JSON.stringify(got)}, not ${JSON.stringify(c.want)}`);
  }
});

test('with no triple to make, one card digs: of the tank\'s face, and only while the tank has room', () => {
  const cases = [
    { name: 'pairs with the tank', g: game([[0, 1, false], [1, 2, true], [2, 1, true]], [0]), want: 2 },
    { name: 'any free card into an empty tank', g: game([[0, 1, true], [1, 2, false]]), want: 0 },
    { name: 'four in the tank: no more digging',
      g: game([[0, 1, false], [1, 2, false], [2, 3, false], [3, 4, false], [4, 1, true]], [0, 1, 2, 3]), want: null },
    { name: 'nothing free', g: game([[0, 1, false]]), want: null },
  ];
  for (const c of cases) assert.equal(pickDig(c.g), c.want, c.name);
});
