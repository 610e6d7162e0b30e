// Reading the board from the state dump's `game` member, and placing canvas points on the page.

// The cards in the tank, in the order they came (listSeleted holds their ids).
export function tankCards(game) {
  return game.collectionTank.listSeleted.map(id => game.listCard.find(c => c.uniqueId === id));
}

// The cards not matched yet: those on the board and those waiting in the tank.
export function cardsLeft(game) {
  return game.listCard.filter(c => !c.isRemoved).length + game.collectionTank.listSeleted.length;
}

// Three cards' worth of taps that make a triple without filling the tank: the free cards of a face the
// tank already holds come first (fewest taps), then a face with three free cards; the cards the tutorial
// shows go before any other. Null when no face can be completed from the free cards.
export function pickTriple(game) {
  const free = game.listCard.filter(c => c.canClick && !c.isRemoved);
  const shownByTutorial = new Set(game.cardViews.filter(v => v.isShowBytuto).map(v => v.id));
  free.sort((a, b) => Number(shownByTutorial.has(b.uniqueId)) - Number(shownByTutorial.has(a.uniqueId)));
  const inTank = new Map();
  for (const c of tankCards(game)) inTank.set(c.index, (inTank.get(c.index) ?? 0) + 1);
  const room = 7 - game.collectionTank.listSeleted.length;
  const faces = [...new Set(free.map(c => c.index))];
  faces.sort((a, b) => (inTank.get(b) ?? 0) - (inTank.get(a) ?? 0));
  for (const face of faces) {
    const need = 3 - ((inTank.get(face) ?? 0) % 3);
    const cards = free.filter(c => c.index === face);
    if (cards.length >= need && need <= room) return cards.slice(0, need).map(c => c.uniqueId);
  }
  return null;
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

// When no face can be completed: one free card to send to the tank to uncover others, of the face the
// tank holds most of (so that it pairs), while the tank keeps room for two more triples' worth of play
// (at most four cards in it after the tap). Null when there is none or no room.
export function pickDig(game) {
  const tank = tankCards(game);
  if (tank.length >= 4) return null;
  const free = game.listCard.filter(c => c.canClick && !c.isRemoved);
  if (!free.length) return null;
  const held = face => tank.filter(c => c.index === face).length;
  free.sort((a, b) => held(b.index) - held(a.index));
  return free[0].uniqueId;
}

