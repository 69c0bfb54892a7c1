// The page's life beyond play: a WebGL context lost and restored or lost for
// good, and loading that fails.
//   node page_life_test.mjs ENGINE WEB_FOLDER ARTEFACTS_FOLDER
import { countRefreshes } from './chromium.mjs';
import {
  artefact, background, blowBubble, bubbleOverBackground, check, chromiumOnly, click, clickElement, closePage, desktop,
  everywhere, expect, expectGameStarts, near, playerBox, run, screenshot, servedWith, startLevelOne, waitForStatus,
  walkedPast,
} from './support.mjs';

await run(async ({ browser, server }) => {
  await check('a lost WebGL context: nothing drawn while lost, then play goes on where it was, in its colours', everywhere, async () => {
    const own = await servedWith(countRefreshes);
    const page = await browser.open(own.url, desktop);
    try {
      await startLevelOne(page, click);
      // The bubble before the loss, in a column of its own: it rises on after the restore.
      await blowBubble(page, 'bubble-before-loss', click, 300, 500);
      const x = 900;
      const before = playerBox(await screenshot(page));
      const drawn = await page.evaluate(async () => {
        window.lossTest = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
        const lost = new Promise((done) => document.getElementById('canvas').addEventListener('webglcontextlost', done, { once: true }));
        window.lossTest.loseContext();
        await lost;
        const frames = window.gameFrames;
        for (let i = 0; i < 30; i++) await new Promise(requestAnimationFrame);
        return window.gameFrames - frames;
      });
      expect(drawn === 0, `${drawn} frames drawn while the context was lost`);
      await page.evaluate(async () => {
        const frames = window.gameFrames;
        window.lossTest.restoreContext();
        while (window.gameFrames < frames + 2) await new Promise(requestAnimationFrame);
      });
      const after = playerBox(await screenshot(page, artefact('restored')));
      expect(after && after.left === before.left, `the player was at x ${before.left}, is at ${after && after.left}`);
      // A bubble still translucent over the background: blending is back.
      const bubble = await blowBubble(page, 'bubble-after-loss', click, x, 500);
      const inside = [];
      for (let y = 150; y < 660; y++) if (!near(bubble.at(x, y), background)) inside.push(bubble.at(x, y));
      expect(inside.length > 0 && inside.every((c) => near(c, bubbleOverBackground, 1)), `the bubble after the loss is ${inside[0]}`);
      const start = after.left;
      await page.keyDown('d');
      await walkedPast(page, 'walking-after-loss', start);
      await page.keyUp('d');
    } finally {
      await closePage(page);
      await own.close();
    }
  });

  await check('a WebGL context lost for good: the page says so and offers a reload, which plays again', chromiumOnly, async () => {
    const lost = await browser.open(server.url, desktop);
    try {
      await expectGameStarts(lost, 'before-lost-for-good');
      await lost.evaluate(() => document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context').loseContext());
      const text = await waitForStatus(lost, /lost/);
      expect(/^The game's graphics were lost\. Reload to play again; if the game does not show, /.test(text), `status says "${text}"`);
      const focused = await lost.evaluate(() => document.activeElement.id);
      expect(focused === 'reload', `the focus is on "${focused}", not the Reload button`);
      await clickElement(lost, '#reload');
      await expectGameStarts(lost, 'reloaded-after-loss');
    } finally {
      await closePage(lost);
    }
  });

  await check('where loading fails the page says so', chromiumOnly, async () => {
    const noWasm = await browser.open(server.url, { ...desktop, before: () => { delete window.WebAssembly; } });
    const without = await waitForStatus(noWasm, /could not/);
    expect(/WebAssembly/.test(without), `without WebAssembly: "${without}"`);
    await noWasm.close();
    // The game's script or WebAssembly missing, or the script cut short as by a broken download.
    const script = await (await fetch(new URL('driftmoor.js', server.url))).text();
    const losses = [['driftmoor.js', 'missing', null], ['driftmoor.js', 'cut short', script.slice(0, script.length >> 1)],
      ['driftmoor.wasm', 'missing', null]];
    for (const [file, what, body] of losses) {
      const lost = await browser.open(server.url, desktop);
      await lost.raw.setBypassServiceWorker(true);
      await lost.raw.setRequestInterception(true);
      lost.raw.on('request', (r) => (!r.url().endsWith(file) ? r.continue()
        : r.respond(body === null ? { status: 404, body: '' } : { status: 200, contentType: 'text/javascript', body })));
      await lost.reload();
      const text = await waitForStatus(lost, /could not/);
      expect(/could not/.test(text), `${file} ${what}: "${text}"`);
      await lost.close();
    }
  });
});
