// What the browser checks share: the engine and folder they test, the
// desktop's colours, a check's bookkeeping, and the page helpers.
//   node SUBJECT_test.mjs ENGINE WEB_FOLDER ARTEFACTS_FOLDER
// ENGINE is chromium, firefox or webkit (see engines.mjs); each check names
// the engines it runs in.
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import pngjs from 'pngjs';
import { engineNames, launch } from './engines.mjs';
export { desktop } from './engines.mjs';
import { serve } from '../../web/serve.mjs';

export const [engine, folder, artefacts] = process.argv.slice(2);
mkdirSync(artefacts, { recursive: true });
// The subject, from the script's name, for the artefacts' names.
const subject = basename(process.argv[1]).replace(/_test\.mjs$/, '');

export const everywhere = engineNames;
export const byTouch = ['chromium', 'firefox'];
export const chromiumOnly = ['chromium'];
// Where a script can run before the page's own: the pacing checks count and drive its frames.
export const scriptsFirst = ['chromium', 'firefox'];
// Headless Chromium shows full screen in the window it has.
export const fullScreenKeepsWindow = ['chromium'];

// The desktop's colours; a bubble over the background within 1 per channel.
export const background = [245, 245, 245];
export const playerColor = [0, 228, 48];
export const black = [0, 0, 0];
export const goalColor = [0, 121, 241];
export const bubbleOverBackground = [141, 219, 249];

let passed = 0;
let failed = 0;
export async function check(name, engines, body) {
  if (!engines.includes(engine)) return;
  const started = Date.now();
  try {
    await body();
    passed++;
    console.log(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed++;
    console.log(`FAIL  ${name}: ${error.message}`);
  }
}

export function expect(condition, message) {
  if (!condition) throw new Error(message);
}

export function near(color, expected, tolerance = 0) {
  return color.every((c, i) => Math.abs(c - expected[i]) <= tolerance);
}

export function expectColor(shot, x, y, expected, what) {
  const color = shot.at(x, y);
  expect(near(color, expected), `${what} at (${x}, ${y}) is ${color}, not ${expected}`);
}

// Asks `probe` until its answer holds, for at most `seconds`, a limit that
// only catches a hang; returns the last answer.
export async function waitUntil(probe, holds = (answer) => answer, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const answer = await probe();
    if (holds(answer) || Date.now() > deadline) return answer;
    await sleep(50);
  }
}

// Lets `count` of the page's frames go by, for checks that something did not happen.
export function framesPass(page, count = 10) {
  return page.evaluate(async (count) => {
    for (let i = 0; i < count; i++) await new Promise(requestAnimationFrame);
  }, count);
}

// Where the canvas is in the window, for clicks and screenshots; a page
// whose canvas is in another site's frame says where itself.
export function canvasBox(page) {
  if (page.canvasBox) return page.canvasBox();
  return page.evaluate(() => {
    const { x, y, width, height } = document.getElementById('canvas').getBoundingClientRect();
    return { x, y, width, height };
  });
}

// The canvas as the window shows it, the window kept as `file` when given.
export async function screenshot(page, file) {
  const box = await canvasBox(page);
  const png = await page.screenshot();
  if (file) writeFileSync(file, png);
  const image = pngjs.PNG.sync.read(png);
  const [left, top] = [Math.round(box.x), Math.round(box.y)];
  const at = (x, y) => {
    const i = ((top + y) * image.width + left + x) * 4;
    return [...image.data.subarray(i, i + 3)];
  };
  return { width: Math.round(box.width), height: Math.round(box.height), at };
}

// Errors of the pages closed so far.
const pageErrors = [];
export async function closePage(page) {
  pageErrors.push(...(await page.errors()));
  await page.close();
}

export function artefact(name) {
  return join(artefacts, `web-${engine}-${subject}-${name}.png`);
}

// Screenshots until `ready` holds of one; the last is kept as `name`.
export function waitForShot(page, name, ready, seconds = 20) {
  return waitUntil(() => screenshot(page, artefact(name)), ready, seconds);
}

// null while the page is between documents (a reload). A page in another
// site's frame cannot be read: its picture tells instead.
export function statusText(page) {
  if (page.canvasBox) return '';
  return page.evaluate(() => document.getElementById('status').textContent).catch(() => null);
}

export function waitForStatus(page, pattern, seconds = 20) {
  return waitUntil(() => statusText(page), (text) => pattern.test(text), seconds);
}

// The player's box in the shot's pixels: found on a 5-pixel grid, its
// edges followed exactly.
export function playerBox(shot) {
  const player = (x, y) => near(shot.at(x, y), playerColor);
  for (let y = 0; y < shot.height; y += 5) {
    for (let x = 0; x < shot.width; x += 5) {
      if (!player(x, y)) continue;
      let [left, right, top, bottom] = [x, x, y, y];
      while (left > 0 && player(left - 1, y)) left--;
      while (right + 1 < shot.width && player(right + 1, y)) right++;
      while (top > 0 && player(x, top - 1)) top--;
      while (bottom + 1 < shot.height && player(x, bottom + 1)) bottom++;
      return { left, right, top, bottom };
    }
  }
  return null;
}

// Watches the frames the game draws from now on, each read back in the page
// as it is drawn, for one that shows `color` (within `tolerance`) in the
// game's rectangle { x, y, width, height }: under load, screenshots can come
// further apart than a jump or a rising bubble lasts. Resolves to a probe
// that answers null until then, and then that frame as a shot in game
// pixels, black outside the rectangle, with the page's time it was drawn.
// The page reads after the game has drawn; read before, a frame is blank
// and never matches.
let watches = 0;
export async function watchFrames(page, rect, color, tolerance = 0) {
  const id = watches++;
  await page.evaluate((id, { x, y, width, height }, color, tolerance) => {
    const gl = document.getElementById('canvas').getContext('webgl');
    const pixels = new Uint8Array(width * height * 4);
    window.driftmoorFrames ??= {};
    const look = (time) => {
      gl.readPixels(x, 720 - y - height, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      for (let i = 0; i < pixels.length; i += 4) {
        if (!color.every((c, k) => Math.abs(pixels[i + k] - c) <= tolerance)) continue;
        let text = '';
        for (let j = 0; j < pixels.length; j += 0x8000) text += String.fromCharCode(...pixels.subarray(j, j + 0x8000));
        window.driftmoorFrames[id] = { time, pixels: btoa(text) };
        return;
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }, id, rect, color, tolerance);
  return async () => {
    const frame = await page.evaluate((id) => window.driftmoorFrames[id] ?? null, id);
    if (!frame) return null;
    const pixels = Buffer.from(frame.pixels, 'base64');
    const at = (x, y) => {
      if (x < rect.x || x >= rect.x + rect.width || y < rect.y || y >= rect.y + rect.height) return [0, 0, 0];
      const i = ((rect.y + rect.height - 1 - y) * rect.width + x - rect.x) * 4; // rows bottom up
      return [...pixels.subarray(i, i + 3)];
    };
    return { width: 1280, height: 720, at, time: frame.time };
  };
}

// Left edge of the player, -1 where it is not shown.
export function playerLeft(shot) {
  return playerBox(shot)?.left ?? -1;
}

// Screenshots while the player walks until it is right of `from` (in game
// pixels); returns where it got to.
export async function walkedPast(page, name, from) {
  const left = (shot) => playerLeft(shot) / (shot.width / 1280);
  return left(await waitForShot(page, name, (shot) => left(shot) > from));
}

// The player stands on level 1's floor: its lowest row, in game pixels, is
// the one above the floor's top at 670.
export function landed(shot) {
  const player = playerBox(shot);
  const scale = shot.width / 1280;
  return player !== null && Math.abs((player.bottom + 1) / scale - 670) <= 1 / scale;
}

// The bubble's middle in a frame, from its disc over the background between
// columns `from` and `to`: exact across, while it rises it is above where it
// was made.
export function bubbleAt(frame, from, to) {
  let left = Infinity, right = -1, top = Infinity, bottom = -1;
  for (let y = 0; y < frame.height; y++) {
    for (let x = from; x < to; x++) {
      if (!near(frame.at(x, y), bubbleOverBackground, 2)) continue;
      left = Math.min(left, x); right = Math.max(right, x);
      top = Math.min(top, y); bottom = Math.max(bottom, y);
    }
  }
  return right < 0 ? null : { x: (left + right + 1) / 2, y: (top + bottom + 1) / 2 };
}

// Presses (clicks or taps) near game point (x, y) and expects its bubble
// where pressed: its middle within `across` CSS pixels, and no lower than the
// point, in the first frame that shows it. Returns that frame (the columns
// near the point, as watchFrames gives them).
export async function blowBubble(page, name, press, x, y, across = 1) {
  const at = await pointAt(page, x, y);
  const from = Math.max(0, Math.round(at.game.x) - 80), to = Math.min(1280, Math.round(at.game.x) + 80);
  const frame = await watchFrames(page, { x: from, y: 0, width: to - from, height: 720 }, bubbleOverBackground, 2);
  await press(page, at);
  const shot = await waitUntil(frame);
  const bubble = shot && bubbleAt(shot, from, to);
  if (!bubble) await screenshot(page, artefact(name));
  expect(bubble, `no bubble near x ${at.game.x}`);
  const scale = (await canvasBox(page)).width / 1280;
  const off = (bubble.x - at.game.x) * scale;
  expect(Math.abs(off) <= across, `bubble made at x ${bubble.x.toFixed(1)}, ${off.toFixed(1)} CSS pixels from ${at.game.x}`);
  expect(bubble.y <= at.game.y + 1 / scale, `bubble at y ${bubble.y.toFixed(1)}, below ${at.game.y}`);
  return shot;
}


// Where a pointer lands near game point (x, y): on a whole CSS pixel, as
// emscripten hands raylib whole pixels; `game` is the game point under it.
export async function pointAt(page, x, y) {
  const box = await canvasBox(page);
  const [px, py] = [Math.round(box.x + (x * box.width) / 1280), Math.round(box.y + (y * box.height) / 720)];
  return { x: px, y: py, game: { x: ((px - box.x) * 1280) / box.width, y: ((py - box.y) * 720) / box.height } };
}

// Ways to press at a point from pointAt.
export const click = (page, at) => page.click(at.x, at.y);
export const tap = async (page, at) => (await page.touch(at.x, at.y)).lift();

// Presses near game point (x, y).
export async function pressCanvas(page, press, x, y) {
  await press(page, await pointAt(page, x, y));
}

export async function clickElement(page, selector) {
  const [x, y] = await page.evaluate((selector) => {
    const r = document.querySelector(selector).getBoundingClientRect();
    return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];
  }, selector);
  await page.click(x, y);
}

// The game's pixel (x, y) in a screenshot of the canvas at any size.
export function atGame(shot, x, y) {
  const scale = shot.width / 1280;
  return shot.at(Math.round(x * scale), Math.round(y * scale));
}

// The game runs: no message, and the intro's player in its place.
export async function expectGameStarts(page, name) {
  const text = await waitForStatus(page, /^$/);
  expect(text === '', `status still says "${text}"`);
  const shot = await waitForShot(page, name, (s) => near(atGame(s, 35, 35), playerColor));
  expect(near(atGame(shot, 35, 35), playerColor), `the intro's player sample is ${atGame(shot, 35, 35)}`);
}

export async function startLevelOne(page, press) {
  await expectGameStarts(page, 'intro-scaled');
  await pressCanvas(page, press, 640, 400);
  const ready = (s) => near(atGame(s, 640, 675), black) && landed(s);
  expect(ready(await waitForShot(page, 'level1-scaled', ready)), 'level 1 did not start with the player on its floor');
}

// A copy of the folder, served by a server of its own, whose page runs
// `scripts` before its own in a script tag: WebKit's driver runs none before a page.
export async function servedWith(...scripts) {
  const copy = mkdtempSync(join(tmpdir(), 'driftmoor-scripted-'));
  cpSync(folder, copy, { recursive: true });
  const index = readFileSync(join(copy, 'index.html'), 'utf8');
  writeFileSync(join(copy, 'index.html'), index.replace('<head>', `<head>${scripts.map((s) => `<script>(${s})()</script>`).join('')}`));
  const own = await serve(copy);
  return { url: own.url, async close() { await own.close(); rmSync(copy, { recursive: true, force: true }); } };
}

// Runs one subject's checks, `checks({ browser, server })`, in the engine,
// with the folder served; then checks that no page they closed had a script
// error. Exits with 0 only if every check that ran passed, and some did.
export async function run(checks) {
  const server = await serve(folder);
  const browser = await launch(engine);
  try {
    await checks({ browser, server });
    await check('no script errors on any page', everywhere, async () => {
      expect(pageErrors.length === 0, pageErrors.join('; '));
    });
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${passed} passed, ${failed} failed in ${engine}`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
}
