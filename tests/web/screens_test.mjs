// The page on screens of every size: a laptop's and smaller windows, full
// screen, and a phone by touch, landscape and upright.
//   node screens_test.mjs ENGINE WEB_FOLDER ARTEFACTS_FOLDER
import {
  blowBubble, byTouch, canvasBox, check, click, clickElement, closePage, engine, everywhere, expect,
  fullScreenKeepsWindow, playerBox, playerColor, run, screenshot, startLevelOne, tap, waitUntil, watchFrames,
} from './support.mjs';

// The canvas lies wholly in the window, unscrolled, once the page has
// fitted it after a resize.
async function expectWholeCanvas(page, what) {
  const fit = await waitUntil(() => page.evaluate(() => {
    const { x, y, width, height } = document.getElementById('canvas').getBoundingClientRect();
    const whole = x >= 0 && y >= 0 && x + width <= innerWidth && y + height <= innerHeight && scrollY === 0;
    return { whole, text: `canvas ${width} x ${height} at (${x}, ${y}) in ${innerWidth} x ${innerHeight} scrolled ${scrollY}` };
  }), (fit) => fit.whole);
  expect(fit.whole, `${what}: ${fit.text}`);
}

// Boxes of the touch buttons by name, those not shown left out.
function touchButtons(page) {
  return page.evaluate(() => Object.fromEntries([...document.querySelectorAll('.pad button')]
    .filter((b) => b.offsetWidth > 0)
    .map((b) => { const r = b.getBoundingClientRect(); return [b.ariaLabel, { x: r.x, y: r.y, width: r.width, height: r.height }]; })));
}

await run(async ({ browser, server }) => {
  await check('laptop and small windows: the whole canvas shows, a click blows its bubble where it is', everywhere, async () => {
    const laptop = await browser.open(server.url, { width: 1536, height: 730 });
    expect(Object.keys(await touchButtons(laptop)).length === 0, 'touch buttons on a desktop');
    await expectWholeCanvas(laptop, '1536 x 730');
    await startLevelOne(laptop, click);
    await blowBubble(laptop, 'laptop-bubble', click, 900, 500);
    for (const [width, height] of [[1280, 600], [1024, 600]]) {
      await laptop.resize(width, height);
      await expectWholeCanvas(laptop, `${width} x ${height}`);
    }
    await clickElement(laptop, '#fullscreen');
    // Full screen is on once the window covers the screen and the game spans
    // its width or height, but for the page's rounding to whole and centred
    // pixels. The window grows in steps, some of which the game spans too.
    const spans = await waitUntil(() => laptop.evaluate((keepsWindow) => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      const covers = keepsWindow || (innerWidth === screen.width && innerHeight === screen.height);
      return !!document.fullscreenElement && covers && (innerWidth - r.width <= 2 || innerHeight - r.height <= 2);
    }, fullScreenKeepsWindow.includes(engine)));
    expect(spans, 'full screen did not come on');
    await expectWholeCanvas(laptop, 'full screen');
    const focus = await laptop.evaluate(() => document.activeElement.id);
    expect(focus === 'canvas', `in full screen the focus is on "${focus}"`);
    await blowBubble(laptop, 'fullscreen-bubble', click, 400, 450);
    await closePage(laptop);
  });

  await check('a phone by touch: the whole canvas shows, taps and held buttons act where and as they should', byTouch, async () => {
    const phone = { width: 844, height: 390, touch: true };
    // As on an iPhone, which cannot show a page full screen.
    const noFullScreen = () => Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
    const page = await browser.open(server.url, { ...phone, before: noFullScreen });
    expect(await page.evaluate(() => document.getElementById('fullscreen').hidden), 'a full screen button that cannot work');
    await expectWholeCanvas(page, '844 x 390');
    const box = await canvasBox(page);
    const buttons = await touchButtons(page);
    for (const name of ['Walk left', 'Walk right', 'Jump', 'Restart area']) {
      const b = buttons[name];
      expect(b && b.width >= 48 && b.height >= 48, `${name}: ${JSON.stringify(b)}`);
      expect(b.x >= box.x + box.width || b.x + b.width <= box.x, `${name} over the game`);
    }
    await startLevelOne(page, tap);
    await blowBubble(page, 'phone-bubble', tap, 900, 500);

    // Held, "Walk right" walks, through a tap on the game, and on after the
    // tap lifts: it reaches a point ahead in a frame drawn after the lift.
    const scale = box.width / 1280;
    const player = playerBox(await screenshot(page));
    const ahead = (x) => ({ x, y: Math.round((player.top + player.bottom) / 2 / scale), width: 1, height: 1 });
    const walking = await watchFrames(page, ahead(Math.round(player.right / scale) + 10), playerColor);
    const reached = await watchFrames(page, ahead(1200), playerColor);
    await page.evaluate(() => addEventListener('touchend', (event) => { window.driftmoorLifted = event.timeStamp; }, { once: true, capture: true }));
    const button = buttons['Walk right'];
    const walk = await page.touch(Math.round(button.x + button.width / 2), Math.round(button.y + button.height / 2));
    expect(await waitUntil(walking), 'holding "Walk right" does not walk');
    await blowBubble(page, 'phone-walk-bubble', tap, 300, 450);
    const there = await waitUntil(reached);
    await walk.lift();
    const lifted = await page.evaluate(() => window.driftmoorLifted);
    expect(there && there.time > lifted, there ? `at x 1200 ${(lifted - there.time).toFixed(0)} ms before the tap lifted`
      : 'walking stopped once the tap lifted');
    // Cancelled, a touch on the game or a button neither focuses, zooms,
    // scrolls, selects nor opens a menu.
    const kept = await page.evaluate(() => [...document.querySelectorAll('#canvas, .pad button')].filter((target) =>
      target.dispatchEvent(new TouchEvent('touchstart', { bubbles: true, cancelable: true }))).map((t) => t.ariaLabel));
    expect(kept.length === 0, `touches left to the browser on ${kept.join(', ')}`);

    await page.resize(667, 375);
    await expectWholeCanvas(page, '667 x 375');
    await page.resize(390, 844);
    const portrait = await waitUntil(() => canvasBox(page), (b) => b.width === 390);
    expect(portrait.x === 0 && portrait.width === 390, `portrait canvas ${portrait.width} wide at x ${portrait.x}`);
    const below = Object.values(await touchButtons(page)).every((b) => b.y >= portrait.y + portrait.height);
    expect(below, 'in portrait the buttons are not below the game');
    await closePage(page);
  });
});
