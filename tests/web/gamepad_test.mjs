// A gamepad alone plays the page: a scripted pad in place of the browser's.
//   node gamepad_test.mjs ENGINE WEB_FOLDER ARTEFACTS_FOLDER
import {
  artefact, black, blowBubble, check, closePage, desktop, everywhere, expect, expectGameStarts, landed, near, playerBox,
  playerColor, playerLeft, run, screenshot, servedWith, waitForShot, waitUntil, watchFrames,
} from './support.mjs';

// The box { left, top, right, bottom } of every pixel of `color`, or null.
function colorBox(shot, color) {
  let box = null;
  for (let y = 0; y < shot.height; y++) {
    for (let x = 0; x < shot.width; x++) {
      if (!near(shot.at(x, y), color)) continue;
      box ??= { left: x, top: y, right: x, bottom: y };
      box = { left: Math.min(box.left, x), top: box.top, right: Math.max(box.right, x), bottom: y };
    }
  }
  return box;
}

// Screenshots until two in a row agree on what `read` finds; returns it.
async function stillAt(page, name, read) {
  let last;
  const now = await waitUntil(async () => {
    const [before, found] = [last, read(await screenshot(page, artefact(name)))];
    last = found;
    return { found, same: found !== null && JSON.stringify(found) === JSON.stringify(before) };
  }, (answer) => answer.same);
  return now.same ? now.found : null;
}

// A scripted pad with the standard mapping in place of the browser's pads,
// run before the page's scripts: window.fakePad.plug(connected), set({ axes,
// buttons }) by index, and pulse(...buttons), pressed for one read only.
function fakeGamepad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = { id: 'Scripted pad', index: 0, connected: false, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0], buttons };
  let pulsed = [];
  Navigator.prototype.getGamepads = function () {
    if (!pad.connected) return [null, null, null, null];
    const read = buttons.map((b, i) => (pulsed.includes(i) ? { pressed: true, touched: true, value: 1 } : { ...b }));
    pulsed = [];
    return [{ ...pad, timestamp: performance.now(), axes: [...pad.axes], buttons: read }, null, null, null];
  };
  window.fakePad = {
    plug(connected) {
      pad.connected = connected;
      // GamepadEvent's constructor takes no scripted pad.
      const event = new Event(connected ? 'gamepadconnected' : 'gamepaddisconnected');
      event.gamepad = { ...pad };
      window.dispatchEvent(event);
    },
    set({ axes = {}, buttons: held = {} }) {
      Object.assign(pad.axes, axes);
      for (const [i, value] of Object.entries(held)) buttons[i] = { pressed: value > 0.5, touched: value > 0, value };
    },
    pulse(...which) { pulsed = which; },
  };
}

await run(async ({ browser }) => {
  await check('a gamepad alone plays: starts, walks by stick and d-pad, jumps, aims and blows, restarts, stops unplugged', everywhere, async () => {
    const own = await servedWith(fakeGamepad);
    const page = await browser.open(own.url, desktop);
    try {
      await expectGameStarts(page, 'pad-intro');
      const pad = (method, ...args) => page.evaluate((m, a) => window.fakePad[m](...a), method, args);
      const zero = (values = {}) => Object.fromEntries(Object.keys(values).map((i) => [i, 0]));
      const whileHeld = async (held, name, reached) => {
        await pad('set', held);
        const shot = await waitForShot(page, name, reached);
        await pad('set', { axes: zero(held.axes), buttons: zero(held.buttons) });
        expect(reached(shot), `${JSON.stringify(held)} held: no ${name}`);
        return playerLeft(shot);
      };
      await pad('plug', true);
      const start = await whileHeld({ buttons: { 7: 1 } }, 'level 1', (s) => near(s.at(640, 675), black) && landed(s));
      const right = await whileHeld({ axes: { 0: 1 } }, 'walk right by stick', (s) => playerLeft(s) > start + 40);
      await whileHeld({ buttons: { 14: 1 } }, 'walk left by d-pad', (s) => playerLeft(s) >= 0 && playerLeft(s) < right - 20);

      const stood = playerBox(await waitForShot(page, 'pad-landed', landed));
      const above = { x: Math.round((stood.left + stood.right) / 2), y: stood.top - 10 };
      const jumped = await watchFrames(page, { ...above, width: 1, height: 1 }, playerColor);
      await pad('pulse', 0);
      expect(await waitUntil(jumped), 'a press of the south button seen by one poll did not jump');

      const white = (s) => colorBox(s, [255, 255, 255]);
      // Tilted 0.4, the aim moves 36 pixels a second: far from the edge when a slow screenshot comes.
      await whileHeld({ axes: { 2: 0.4 } }, 'aim moved right', (s) => white(s)?.left > 700);
      const aim = await stillAt(page, 'pad-aim', white);
      expect(aim, 'the aim did not stay still');
      // The aim's middle, as its cross's pixels give it, within a pixel or two.
      await blowBubble(page, 'pad-bubble', () => pad('pulse', 5), (aim.left + aim.right + 1) / 2, (aim.top + aim.bottom + 1) / 2, 2);

      await whileHeld({ buttons: { 3: 1 } }, 'restart', (s) => playerLeft(s) === start);
      await pad('set', { axes: { 0: 1 } });
      await waitForShot(page, 'pad-walking', (s) => playerLeft(s) > start + 20);
      await pad('plug', false);
      const unplugged = playerLeft(await screenshot(page));
      // Stopped within a few frames, not by the wall at the level's end.
      const stopped = await stillAt(page, 'pad-unplugged', playerBox);
      expect(stopped && stopped.left - unplugged <= 50 && stopped.right < 1260,
        `the walk went on after the pad was unplugged at x ${unplugged}: ${JSON.stringify(stopped)}`);
    } finally {
      await closePage(page);
      await own.close();
    }
  });
});
