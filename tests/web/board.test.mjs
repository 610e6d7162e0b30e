// The smoke test's choice of taps and its placing of canvas points on the page (node --test).
import assert from 'node:assert/strict';
import test from 'node:test';
import { cardsLeft, covers, planToWin, toPage } from './board.mjs';

// A board from a short description: cards as [id, face, x, y, layer], the tank's ids, the cards the tutorial
// shows. A card in the tank is off the board.
function game(cards, tank = [], tutorial = []) {
  return {
    listCard: cards.map(([uniqueId, index, x, y, layer]) =>
      ({ uniqueId, index, position: { x, y }, layer, isRemoved: tank.includes(uniqueId) })),
    collectionTank: { listSeleted: tank },
    cardViews: cards.map(([id]) => ({ id, isShowBytuto: tutorial.includes(id) })),
  };
}

// Plays the taps by the game's rules, apart from the planner: each tap must be of a free card on the board,
// and a card that fills the tank's last slot without a triple loses; answers the cards left at the end, or
// fails at the first wrong tap.
function replay(g, groups) {
  const board = new Map(g.listCard.filter(c => !c.isRemoved).map(c => [c.uniqueId, c]));
  const tank = g.collectionTank.listSeleted.map(id => g.listCard.find(c => c.uniqueId === id).index);
  for (const group of groups) {
    group.forEach((id, n) => {
      const card = board.get(id);
      assert.ok(card, `card ${id} is not on the board`);
      assert.ok(![...board.values()].some(o => covers(o, card)), `card ${id} is covered when tapped`);
      board.delete(id);
      tank.push(card.index);
      const same = tank.filter(f => f === card.index).length;
      if (same === 3) for (let k = 0; k < 3; k++) tank.splice(tank.indexOf(card.index), 1);
      assert.ok(tank.length < 7, `the tank fills at card ${id}`);
      assert.equal(same === 3, n === group.length - 1, `card ${id}: a group ends exactly at its triple`);
    });
  }
  return board.size + tank.length;
}

// Level 2's deal as the desktop game dealt it with --seed 5: [id, face, x, y, layer].
const level2 = [[0,12,0,0,0],[1,9,2,0,0],[2,8,4,0,0],[3,8,6,0,0],[4,8,8,0,0],[5,12,0,2,0],[6,9,2,2,0],[7,8,4,2,0],
  [8,12,6,2,0],[9,8,8,2,0],[10,8,0,4,0],[11,11,2,4,0],[12,12,4,4,0],[13,11,6,4,0],[14,11,8,4,0],[15,11,0,6,0],
  [16,12,8,6,0],[17,6,0,8,0],[18,6,8,8,0],[19,11,0,10,0],[20,11,8,10,0],[21,6,0,12,0],[22,12,8,12,0],[23,5,1,0,1],
  [24,9,3,0,1],[25,5,5,0,1],[26,12,7,0,1],[27,12,3,2,1],[28,5,5,2,1],[29,9,1,4,1],[30,12,3,4,1],[31,9,5,4,1],
  [32,9,7,4,1]];

test('the plan wins by the rules whenever a win exists, and says when none does', () => {
  const cases = [
    { name: 'three free of a face', g: game([[0, 1, 0, 0, 0], [1, 1, 4, 0, 0], [2, 1, 8, 0, 0]]), first: [0, 1, 2] },
    { name: 'the tank\'s pair is finished first',
      g: game([[0, 5, 0, 0, 0], [1, 5, 4, 0, 0], [2, 5, 8, 0, 0], [3, 7, 12, 0, 0], [4, 7, 16, 0, 0], [5, 7, 20, 0, 0]], [3, 4]),
      first: [5] },
    { name: 'a covered face is dug out',
      g: game([[0, 1, 0, 0, 0], [1, 1, 4, 0, 0], [2, 1, 8, 0, 0], [3, 2, 1, 1, 1], [4, 2, 12, 0, 0], [5, 2, 16, 0, 0]]) },
    { name: 'the tutorial\'s cards go first',
      g: game([[0, 1, 0, 0, 0], [1, 1, 4, 0, 0], [2, 1, 8, 0, 0], [3, 1, 12, 0, 0], [4, 1, 16, 0, 0], [5, 1, 20, 0, 0]],
              [], [3, 4, 5]), first: [3, 4, 5] },
    // Three faces waiting in the tank, their other cards partly under a second layer.
    { name: 'the tank kept from filling',
      g: game([[0, 1, 0, 0, 0], [1, 1, 4, 0, 0], [2, 2, 8, 0, 0], [3, 2, 12, 0, 0], [4, 3, 16, 0, 0], [5, 3, 20, 0, 0],
               [6, 1, 24, 0, 0], [7, 2, 0, 1, 1], [8, 3, 24, 1, 1]], [0, 2, 4]) },
    { name: 'no room left in the tank',
      g: game([[0, 1, 0, 0, 0], [1, 2, 4, 0, 0], [2, 3, 8, 0, 0], [3, 4, 12, 0, 0], [4, 5, 16, 0, 0], [5, 6, 20, 0, 0],
               [6, 9, 24, 0, 0], [7, 9, 28, 0, 0], [8, 9, 32, 0, 0], [9, 7, 24, 1, 1]], [0, 1, 2, 3, 4, 5]), none: true },
    { name: 'level 2 as the game deals it', g: game(level2) },
  ];
  for (const c of cases) {
    const plan = planToWin(c.g);
    if (c.none) {
      assert.equal(plan, null, c.name);
      continue;
    }
    assert.ok(plan, `${c.name}: no plan`);
    assert.equal(replay(c.g, plan), 0, `${c.name}: cards are left after the plan`);
    if (c.first) assert.deepEqual([...plan[0]].sort((a, b) => a - b), c.first, c.name);
  }
});

test('one card lies over another only from a higher layer within one grid unit', () => {
  const at = (x, y, layer) => ({ position: { x, y }, layer });
  const cases = [
    [at(1, 1, 1), at(0, 0, 0), true], [at(-1, 1, 2), at(0, 0, 0), true], [at(2, 0, 1), at(0, 0, 0), false],
    [at(0, 0, 0), at(0, 0, 0), false], [at(0, 0, 0), at(0, 0, 1), false], [at(0, 2, 1), at(0, 0, 0), false],
  ];
  for (const [a, b, want] of cases) assert.equal(covers(a, b), want, `${JSON.stringify(a)} over ${JSON.stringify(b)}`);
});

test('the cards left count the tank and not the matched', () => {
  const g = game([[0, 1, 0, 0, 0], [1, 1, 4, 0, 0], [2, 2, 8, 0, 0], [3, 2, 12, 0, 0]], [1]);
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
