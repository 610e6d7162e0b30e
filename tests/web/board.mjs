// Reading the board from the state dump's `game` member, and placing canvas points on the page.

// The cards in the tank, in the order they came (listSeleted holds their ids).
export function tankCards(game) {
  return game.collectionTank.listSeleted.map(id => game.listCard.find(c => c.uniqueId === id));
}

// The cards not matched yet: those on the board and those waiting in the tank.
export function cardsLeft(game) {
  return game.listCard.filter(c => !c.isRemoved).length + game.collectionTank.listSeleted.length;
}

// The tank's slots: a card that would fill the last one without making a triple loses the level.
const SLOTS = 7;

// Whether card a lies over card b, as the game's cover rule has it: a higher layer, at most one grid unit
// away in x and in y.
export function covers(a, b) {
  return a.layer > b.layer && Math.abs(a.position.x - b.position.x) <= 1 && Math.abs(a.position.y - b.position.y) <= 1;
}

// The taps that win the level from the board and tank of the dump, found by a search over the cards still on
// the board, in groups: each group's taps end with the one that completes a triple (cards sent to the tank
// before it uncover the others). The cards the tutorial shows are tried first, then those of the faces the
// tank holds most of, then those covering most. Null when no order of taps wins within `budget` boards.
export function planToWin(game, budget = 200000) {
  const cards = game.listCard;
  const shownByTutorial = new Set(game.cardViews.filter(v => v.isShowBytuto).map(v => v.id));
  const onBoard = cards.map(c => !c.isRemoved);
  const over = cards.map(b => cards.flatMap((a, j) => (covers(a, b) ? [j] : [])));
  const under = cards.map(a => cards.flatMap((b, j) => (covers(a, b) ? [j] : [])));
  const tank = new Map();
  for (const c of tankCards(game)) tank.set(c.index, ((tank.get(c.index) ?? 0) + 1) % 3);
  let held = [...tank.values()].reduce((a, b) => a + b, 0);
  const lost = new Set();
  const taps = [];
  const rank = i => [shownByTutorial.has(cards[i].uniqueId) ? 1 : 0, tank.get(cards[i].index) ?? 0, under[i].length];
  const before = (i, j) => {
    const a = rank(i), b = rank(j);
    return b[0] - a[0] || b[1] - a[1] || b[2] - a[2];
  };

  function search() {
    if (!onBoard.includes(true)) return true;
    const key = onBoard.map(Number).join('');
    if (lost.has(key) || --budget < 0) return false;
    const free = cards.flatMap((c, i) => (onBoard[i] && over[i].every(j => !onBoard[j]) ? [i] : [])).sort(before);
    for (const i of free) {
      const face = cards[i].index, had = tank.get(face) ?? 0;
      const triple = had === 2;
      if (!triple && held + 1 >= SLOTS) continue;
      onBoard[i] = false;
      tank.set(face, triple ? 0 : had + 1);
      held += triple ? -2 : 1;
      taps.push(i);
      if (search()) return true;
      taps.pop();
      held -= triple ? -2 : 1;
      tank.set(face, had);
      onBoard[i] = true;
    }
    lost.add(key);
    return false;
  }
  const start = new Map(tank);
  if (!search()) return null;

  // Cut into groups at the taps that complete a triple.
  const groups = [];
  const count = start;
  let group = [];
  for (const i of taps) {
    const face = cards[i].index, n = ((count.get(face) ?? 0) + 1) % 3;
    count.set(face, n);
    group.push(cards[i].uniqueId);
    if (n === 0) {
      groups.push(group);
      group = [];
    }
  }
  return groups;
}

// The middle of a rectangle {x, y, w, h}.
export function centre(r) {
  return { x: r.x + r.w / 2, y: r.y + r.h / 2 };
}

// A point of the game's canvas on the page. The game's canvas units are the reference 1080 x 1920 scaled
// uniformly to fit the drawing surface (the shorter fit wins), from its top-left corner; the page shows
// the surface in the element's client rectangle (CSS pixels).
export function toPage(point, rect) {
  const s = Math.min(rect.width / 1080, rect.height / 1920);
  return { x: rect.left + point.x * s, y: rect.top + point.y * s };
}
