// The page away from its server: opened from a file as the unzipped zip is,
// and, once visited, played again with the server gone.
//   node offline_test.mjs ENGINE WEB_FOLDER ARTEFACTS_FOLDER
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { serve } from '../../web/serve.mjs';
import { check, closePage, desktop, everywhere, expect, expectGameStarts, folder, run, waitUntil } from './support.mjs';

await run(async ({ browser }) => {
  await check("the build's web folder, opened from a file as the unzipped zip is, plays", everywhere, async () => {
    const page = await browser.open(pathToFileURL(join(folder, 'index.html')).href, desktop);
    await expectGameStarts(page, 'from-file');
    await closePage(page);
  });

  await check('once visited, two builds on one host, at / and /beta/, each play again with the server gone', everywhere, async () => {
    // The second build: the same files, kept under a cache name of its own.
    const beta = mkdtempSync(join(tmpdir(), 'driftmoor-beta-'));
    cpSync(folder, beta, { recursive: true });
    const worker = readFileSync(join(beta, 'sw.js'), 'utf8');
    const betaWorker = worker.replace(/[0-9a-f]{16}'/, "beta'");
    expect(betaWorker !== worker, 'no cache hash found in sw.js');
    writeFileSync(join(beta, 'sw.js'), betaWorker);
    const own = await serve({ '/': folder, '/beta/': beta });
    const pages = [];
    try {
      for (const path of ['', 'beta/']) {
        const page = await browser.open(own.url + path, desktop);
        pages.push(page);
        await expectGameStarts(page, `online-${path ? 'beta' : 'root'}`);
        // Kept once the page's own worker, its files cached, controls it.
        const kept = await waitUntil(() => page.evaluate(() =>
          navigator.serviceWorker.controller?.scriptURL === new URL('sw.js', location.href).href));
        expect(kept, `no service worker of its own keeps /${path}`);
      }
      own.close();
      own.closeAllConnections();
      for (const [i, page] of pages.entries()) {
        await page.reload();
        await expectGameStarts(page, `offline-${i ? 'beta' : 'root'}`);
      }
    } finally {
      own.close();
      for (const page of pages) await closePage(page);
      rmSync(beta, { recursive: true, force: true });
    }
  });
});
