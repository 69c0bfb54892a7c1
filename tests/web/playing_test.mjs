// Playing the page in the desktop window, one page played on from check to
// check: the page loads, the intro's pixels, level 1, walking and jumping,
// the frames' pacing, bubbles, the canvas's keys and menu, and the game's end.
//   node playing_test.mjs ENGINE WEB_FOLDER ARTEFACTS_FOLDER
import { countRefreshes, drivenRefreshes, refreshTimes } from './chromium.mjs';
import {
  artefact, background, black, blowBubble, bubbleOverBackground, check, click, clickElement, closePage, desktop, engine,
  everywhere, expect, expectColor, expectGameStarts, framesPass, goalColor, landed, near, playerBox, playerColor,
  playerLeft, pressCanvas, run, screenshot, scriptsFirst, waitForShot, waitForStatus, waitUntil, walkedPast,
  watchFrames,
} from './support.mjs';

await run(async ({ browser, server }) => {
  const page = await browser.open(server.url, { ...desktop, before: scriptsFirst.includes(engine) ? countRefreshes : undefined });

  await check('the page loads: title, version, no message once the game runs', everywhere, async () => {
    const [title, version] = await page.evaluate(() => [document.title, document.getElementById('version').textContent]);
    expect(title === 'Driftmoor', `title "${title}"`);
    expect(/^Driftmoor \d+\.\d+\.\d+$/.test(version), `version line "${version}"`);
    const text = await waitForStatus(page, /^$/);
    expect(text === '', `status still says "${text}"`);
    // Served, the WebAssembly streams from its own file, never from the file page's copy.
    const fetched = await page.evaluate(() => performance.getEntriesByType('resource').map((r) => r.name.split('/').pop()));
    expect(fetched.includes('driftmoor.wasm') && !fetched.includes('driftmoor-wasm.js'), `fetched ${fetched.join(', ')}`);
  });

  await check('intro screen: the desktop colours, the page behind never shows through', everywhere, async () => {
    const shot = await waitForShot(page, 'intro', (s) => near(s.at(35, 35), playerColor));
    expect(shot.width === 1280, `the canvas shows ${shot.width} wide, not 1:1`);
    expectColor(shot, 1200, 700, background, 'background');
    expectColor(shot, 35, 35, playerColor, 'player sample');
    expectColor(shot, 35, 82, black, 'platform sample');
    const bubble = shot.at(35, 275);
    expect(near(bubble, bubbleOverBackground, 1), `legend bubble is ${bubble}, desktop ${bubbleOverBackground}`);
  });

  await check('a click starts level 1', everywhere, async () => {
    await pressCanvas(page, click, 640, 400);
    const shot = await waitForShot(page, 'level1', (s) => near(s.at(640, 675), black) && landed(s));
    expectColor(shot, 640, 675, black, 'floor');
    expect(landed(shot), 'the player never landed on the floor');
    expectColor(shot, 1105, 75, goalColor, 'goal');
    expectColor(shot, 640, 400, background, 'background');
  });

  await check('D held walks right, Space jumps', everywhere, async () => {
    const start = playerLeft(await screenshot(page));
    await page.keyDown('d');
    await walkedPast(page, 'walking', start);
    await page.keyUp('d');
    await framesPass(page);
    const end = playerLeft(await screenshot(page, artefact('walked')));
    // Steps of 5 pixels a frame; how many depends on the machine's speed.
    expect(start >= 0 && end - start >= 5 && (end - start) % 5 === 0, `from x ${start} to ${end}`);
    const stood = playerBox(await waitForShot(page, 'landed-again', landed));
    const above = { x: Math.round((stood.left + stood.right) / 2), y: stood.top - 10 };
    const jumped = await watchFrames(page, { ...above, width: 1, height: 1 }, playerColor);
    await page.keyDown(' ');
    const seen = await waitUntil(jumped);
    await page.keyUp(' ');
    expect(seen, `Space: the player never showed at (${above.x}, ${above.y}), above where it stood`);
  });

  await check('in play no refresh holds more game frames than its gap holds, nor more than four', scriptsFirst, async () => {
    // The first with a clear also holds raylib's as the window opens. Each
    // count is of the refresh before it, whose own gap is the one before that.
    const [all, times] = await page.evaluate(() => [window.refreshes, window.refreshTimes]);
    const first = all.findIndex((frames) => frames > 0) + 2;
    expect(all.length - first > 60, `only ${all.length - first} animation frames`);
    for (let i = Math.max(first, 3); i < all.length; i++) {
      // Either of the two gaps next to it, should the page's callback come first.
      const gap = Math.max(times[i - 1] - times[i - 2], times[i] - times[i - 1]);
      const most = Math.min(4, Math.ceil(gap / (1000 / 60)));
      expect(all[i] <= most, `a refresh ${gap.toFixed(1)} ms after the one before held ${all[i]} game frames`);
    }
  });

  await check('driven refreshes: 60 game frames a second at 30, 50, 60 and 120 Hz, and no burst after a stall', scriptsFirst, async () => {
    const driven = await browser.open(server.url, { ...desktop, before: drivenRefreshes });
    await waitForStatus(driven, /^$/);
    const drive = (times) => driven.evaluate((t) => window.driveRefreshes(t), times);
    let start = 1000;
    for (const [count, hz, frames, least, most] of [[240, 120, 120, 0, 1], [120, 60, 120, 1, 1], [240, 30, 480, 2, 2], [300, 50, 360, 1, 2]]) {
      // The display's rate is learnt from its first refreshes.
      await drive(refreshTimes(20, hz, start, 0.5));
      const drawn = await drive(refreshTimes(count, hz, start + 20000 / hz, 0.5));
      start += (count + 20) * 1000 / hz + 1000;
      const total = drawn.reduce((a, b) => a + b, 0);
      const [low, high] = [Math.min(...drawn), Math.max(...drawn)];
      expect(Math.abs(total - frames) <= 2 && low >= least && high <= most,
        `${count} refreshes at ${hz} Hz drew ${total} frames, ${low} to ${high} in one`);
    }
    // 50 Hz still, then one refresh 500 ms late.
    const stalled = await drive([start - 1000 + 500]);
    expect(stalled[0] <= 2, `a refresh 500 ms late drew ${stalled[0]} frames`);
    await closePage(driven);
  });

  await check('a click blows its bubble where clicked, in the desktop colour on a dark page', everywhere, async () => {
    const pageColor = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    expect(pageColor !== 'rgb(255, 255, 255)', `the page is white (${pageColor})`);
    // In a column the player, wherever it walked to, is not in.
    const x = playerLeft(await screenshot(page)) < 640 ? 900 : 300;
    const shot = await blowBubble(page, 'bubble', click, x, 500);
    // The bubble's column: its disc over the background, whole, above the floor.
    const inside = [];
    for (let y = 150; y < 660; y++) if (!near(shot.at(x, y), background)) inside.push(y);
    expect(inside.length >= 95 && inside.length <= 101, `${inside.length} pixels of bubble in its column`);
    for (const y of inside) {
      const color = shot.at(x, y);
      expect(near(color, bubbleOverBackground, 1), `bubble at (${x}, ${y}) is ${color}`);
    }
  });

  await check('no context menu on the canvas', everywhere, async () => {
    const shown = await page.evaluate(() => document.getElementById('canvas')
      .dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })));
    expect(!shown, 'the context menu was not prevented');
  });

  await check('Space and arrows scroll the page only when the canvas has no focus', everywhere, async () => {
    // The page fits its window; a host's page around it may not.
    const scrollable = await page.evaluate(() => {
      document.body.insertAdjacentHTML('beforeend', '<div id="tall" style="height:2000px"></div>');
      return document.documentElement.scrollHeight > window.innerHeight;
    });
    expect(scrollable, 'the page is too short to scroll');
    await pressCanvas(page, click, 640, 300);
    for (const key of [' ', 'ArrowDown', 'ArrowRight']) await page.press(key);
    await framesPass(page);
    expect((await page.evaluate(() => window.scrollY)) === 0, 'the page scrolled while the canvas had focus');
    await page.evaluate(() => document.getElementById('canvas').blur());
    await page.press(' ');
    const scrolled = await waitUntil(() => page.evaluate(() => window.scrollY), (y) => y > 0);
    expect(scrolled > 0, 'Space did not scroll the page without focus');
    await page.evaluate(() => { window.scrollTo(0, 0); document.getElementById('tall').remove(); });
  });

  await check('Escape ends the game, and "Play again" starts it afresh at the intro', everywhere, async () => {
    await pressCanvas(page, click, 640, 300);
    await page.press('Escape');
    const text = await waitForStatus(page, /ended/);
    expect(text === 'The game has ended.', `status says "${text}"`);
    await screenshot(page, artefact('ended'));
    const focused = await page.evaluate(() => document.activeElement.textContent);
    expect(focused === 'Play again', `the focus is on "${focused}"`);
    await clickElement(page, '#again');
    await expectGameStarts(page, 'played-again');
  });

  await closePage(page);
});
