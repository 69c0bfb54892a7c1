// The page's frame pacing (platform/browser_pacing.js), driven under Node by
// refreshes at 30, 50, 60, 120 and 144 Hz with jitter: 60 game steps a
// second, never more in one refresh than its gap holds (at most four), and no
// burst after a stall. The browser test drives the real page at four rates.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import vm from 'node:vm';

const period = 1000 / 60;
const settle = () => new Promise((resolve) => setImmediate(resolve));

// The library as emscripten links it, with the frame wait's callbacks queued.
function loadPacing() {
  const refreshes = [];
  const context = vm.createContext({
    LibraryManager: { library: {} },
    mergeInto: (library, functions) => Object.assign(library, functions),
    Asyncify: { handleAsync: (run) => run() },
    Module: { canvas: { addEventListener() {} } },
    requestAnimationFrame: (callback) => refreshes.push(callback),
  });
  vm.runInContext(readFileSync(new URL('../../platform/browser_pacing.js', import.meta.url), 'utf8'), context);
  vm.runInContext('var displayPace = null;', context);
  return { wait: context.LibraryManager.library.WaitForDisplayRefresh, refreshes };
}

// The steps the game takes at each refresh of a display whose gaps are given.
async function stepsAtRefreshes(gaps) {
  const { wait, refreshes } = loadPacing();
  let steps = 0;
  let running = true;
  (async () => { while (running) { await wait(period); steps++; } })();
  const counts = [];
  let time = 1000;
  for (const gap of gaps) {
    await settle();
    time += gap;
    const before = steps;
    for (const refresh of refreshes.splice(0)) refresh(time);
    await settle();
    counts.push(steps - before);
  }
  running = false;
  return counts;
}

const jitter = (i) => 0.4 * Math.sin(i * 2.3);
const mostAt = (hz) => Math.min(4, Math.ceil(1000 / hz / period - 0.02));
const seconds = 20;
for (const hz of [30, 50, 60, 120, 144]) {
  const gaps = Array.from({ length: hz * seconds }, (_, i) => 1000 / hz + jitter(i));
  const counts = await stepsAtRefreshes(gaps);
  const total = counts.reduce((sum, count) => sum + count, 0);
  assert.ok(Math.abs(total - 60 * seconds) <= 2, `${hz} Hz: ${total} steps in ${seconds} s`);
  assert.ok(Math.max(...counts) <= mostAt(hz), `${hz} Hz: a refresh took ${Math.max(...counts)} steps`);
  console.log(`ok    ${hz} Hz: ${total} steps in ${seconds} s, at most ${Math.max(...counts)} a refresh`);
}

// A stalled refresh (a slow frame, a hidden tab) takes no more steps than
// any other: none to catch up.
for (const hz of [30, 50]) {
  const gaps = [...Array(hz).fill(1000 / hz), 500, ...Array(hz).fill(1000 / hz)];
  const counts = await stepsAtRefreshes(gaps);
  assert.ok(counts[hz] <= mostAt(hz), `${hz} Hz: ${counts[hz]} steps at the refresh after a stall`);
  console.log(`ok    ${hz} Hz: ${counts[hz]} steps at the refresh after a 500 ms stall`);
}
