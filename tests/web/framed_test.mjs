// The page where portals show it: in a frame of another site's page, with
// itch.io's attributes or none, and in the portal's own full screen; and
// served where the host refuses the Gamepad API.
//   node framed_test.mjs ENGINE WEB_FOLDER ARTEFACTS_FOLDER
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import pngjs from 'pngjs';
import {
  artefact, check, chromiumOnly, clickElement, click, closePage, desktop, engine, everywhere, expect, folder, near,
  playerColor, playerLeft, pressCanvas, run, screenshot, startLevelOne, waitForShot, waitUntil, walkedPast,
  atGame, black, framesPass,
} from './support.mjs';
import { serve } from '../../web/serve.mjs';

// The page around the game, and the outline the game has while it has the keys.
const pageColor = [32, 42, 54];
const focusOutline = [127, 178, 229];
const itch = 'allow="autoplay; fullscreen *; gamepad; gyroscope; accelerometer" allowfullscreen scrolling="no" frameborder="0"';

// A tall article on another site (localhost, where the game is on
// 127.0.0.1) with the game's frame in its middle, and a button that puts the
// frame in full screen as a portal's does.
async function hostPage(url, width, height, attributes) {
  const dir = mkdtempSync(join(tmpdir(), 'driftmoor-host-'));
  writeFileSync(join(dir, 'index.html'), `<!doctype html><meta charset="utf-8"><title>An article</title>
<body style="margin:0"><p style="height:1200px">An article.</p>
<button id="full" onclick="document.getElementById('game').requestFullscreen()">Fullscreen</button><br>
<iframe id="game" src="${url}" width="${width}" height="${height}" ${attributes}></iframe>
<p style="height:3000px">More of it.</p>`);
  const server = await serve(dir);
  return {
    url: server.url.replace('127.0.0.1', 'localhost'),
    async close() { await server.close(); rmSync(dir, { recursive: true, force: true }); },
  };
}

// The host's page with the game's canvas found in its frame by the pixels
// that are not the page's dark colour, on the frame's middle row and column.
function framed(page) {
  const frameBox = () => page.evaluate(() => {
    const f = document.getElementById('game'), r = f.getBoundingClientRect();
    return { x: Math.round(r.x + f.clientLeft), y: Math.round(r.y + f.clientTop), width: f.clientWidth, height: f.clientHeight };
  });
  let inFrame;
  const framedPage = {
    ...page,
    async canvasBox() {
      const frame = await frameBox();
      return { ...inFrame, x: frame.x + inFrame.x, y: frame.y + inFrame.y };
    },
    async measure() {
      const frame = await frameBox();
      const image = pngjs.PNG.sync.read(await page.screenshot());
      const lit = (x, y) => {
        const i = ((frame.y + y) * image.width + frame.x + x) * 4;
        const color = [...image.data.subarray(i, i + 3)];
        return !near(color, pageColor) && !near(color, focusOutline);
      };
      const span = (length, at) => {
        const inside = [];
        for (let n = 0; n < length; n++) if (at(n)) inside.push(n);
        return inside.length ? [inside[0], inside.at(-1) + 1 - inside[0]] : [0, 0];
      };
      const [x, width] = span(frame.width, (n) => lit(n, frame.height >> 1));
      const [y, height] = span(frame.height, (n) => lit(frame.width >> 1, n));
      inFrame = { x, y, width, height };
      return { frame, box: inFrame };
    },
    // The canvas takes at least 95% of the largest 16:9 the frame holds.
    async expectFills(what) {
      const fits = ({ frame, box }) => {
        const most = Math.min(frame.width, (frame.height * 16) / 9);
        // 16:9 too, as the white of a frame still loading is not.
        return box.width >= 0.95 * most && Math.abs(box.height - (box.width * 9) / 16) <= 2;
      };
      const found = await waitUntil(() => framedPage.measure(), fits);
      expect(fits(found), `${what}: the game is ${found.box.width} x ${found.box.height} in a ${found.frame.width} x ${found.frame.height} frame`);
    },
  };
  return framedPage;
}

const hostScroll = (page) => page.evaluate(() => window.scrollY);

await run(async ({ browser, server }) => {
  await check("in another site's frame: the game fills it, waits for a click, plays, and leaves the host page still", everywhere, async () => {
    const host = await hostPage(server.url, 960, 540, itch);
    const page = framed(await browser.open(host.url, desktop));
    await page.evaluate(() => document.getElementById('game').scrollIntoView({ block: 'center' }));
    await page.expectFills('960 x 540');
    await waitForShot(page, 'intro', (shot) => near(atGame(shot, 35, 35), playerColor));
    // Until the player clicks the game, the keys are the host page's.
    let at = await hostScroll(page);
    await page.press('ArrowDown');
    expect(await waitUntil(() => hostScroll(page), (y) => y > at) > at, 'the game took the keys before a click');
    await page.evaluate(() => document.getElementById('game').scrollIntoView({ block: 'center' }));
    await startLevelOne(page, click);
    const start = playerLeft(await screenshot(page));
    await page.keyDown('d');
    await walkedPast(page, 'framed-walking', start);
    await page.keyUp('d');
    at = await hostScroll(page);
    for (const key of ['PageDown', 'End', 'PageUp', 'Home', ' ', 'ArrowDown']) await page.press(key);
    await framesPass(page);
    expect(await hostScroll(page) === at, `the host page scrolled from ${at} to ${await hostScroll(page)}`);
    if (page.raw) {
      // The game has no use for the wheel: over the game it scrolls the host.
      const { x, y, width } = await page.canvasBox();
      await page.raw.mouse.move(x + width / 2, y + 20);
      await page.raw.mouse.wheel({ deltaY: 100 });
      expect(await waitUntil(() => hostScroll(page), (y) => y !== at) !== at, 'the wheel over the game did not scroll the host');
      await page.evaluate(() => document.getElementById('game').scrollIntoView({ block: 'center' }));
    }
    await page.evaluate(() => {
      Object.assign(document.getElementById('game'), { width: 1280, height: 740 });
      document.getElementById('game').scrollIntoView({ block: 'center' });
    });
    await page.expectFills('1280 x 740');
    await clickElement(page, '#full');
    await waitUntil(() => page.evaluate(() => !!document.fullscreenElement));
    await page.expectFills("the portal's full screen");
    const level = (shot) => near(atGame(shot, 640, 675), black) && playerLeft(shot) >= 0;
    expect(level(await waitForShot(page, 'framed-full-screen', level)), 'full screen does not show level 1');
    await page.evaluate(() => document.exitFullscreen());
    await closePage(page);
    await host.close();

    const bare = await hostPage(server.url, 1280, 740, '');
    const plain = framed(await browser.open(bare.url, desktop));
    await plain.evaluate(() => document.getElementById('game').scrollIntoView({ block: 'center' }));
    await plain.expectFills('a bare 1280 x 740 frame');
    await startLevelOne(plain, click);
    await closePage(plain);
    await bare.close();
  });

  await check('served where the host refuses the Gamepad API: the game starts and walks', chromiumOnly, async () => {
    const refusing = await serve(folder, { headers: { 'Permissions-Policy': 'gamepad=()' } });
    const page = await browser.open(refusing.url, desktop);
    await startLevelOne(page, click);
    const start = playerLeft(await screenshot(page));
    await page.keyDown('d');
    await walkedPast(page, 'refused-walking', start);
    await page.keyUp('d');
    await closePage(page);
    refusing.close();
  });
});
