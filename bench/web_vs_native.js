#!/usr/bin/env node
// The CPU cost of a frame in the browser (the web build in Debian's Chromium, WebGL 2 on
// SwiftShader) beside the native headless build, on the same scene, frames, frame time, seed
// and picture size; and the page's first download and time to its first drawn frame.
//   node bench/web_vs_native.js [FRAMES]     (after scripts/build and scripts/build --web)
// Compared: the median "update" (input, behaviours, tasks: our code alone) and "render submit"
// (the draw list and the GL calls, in which the two GL implementations differ: Mesa's llvmpipe
// does part of its drawing in those calls, Chromium only queues them for its GPU process).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const support = require('../web/tests/support.js');

const frames = Number(process.argv[2] || 600);
const scene = 'Solar/Scenes/Main';
const common = ['--frames', String(frames), '--dt', '0.0166667', '--seed', '1', '--stats'];

function median(statsLine, what) {
  const match = new RegExp(`${what} median ([0-9.]+) ms`).exec(statsLine || '');
  if (!match) throw new Error(`no ${what} figure in: ${statsLine}`);
  return Number(match[1]);
}

function runNative() {
  const program = path.resolve(__dirname, '../build/solar');
  const output = execFileSync(program, ['--headless', '--scene', scene, '--size', '1280x720',
                                        ...common]).toString();
  return output.split('\n').find((line) => line.startsWith('stats: '));
}

async function runWeb() {
  const server = await support.serve();
  const browser = await support.launch();
  try {
    const page = await support.openPage(browser, { viewport: { width: 1280, height: 720 } });
    let stats = null;
    page.on('console', (message) => {
      if (message.text().startsWith('stats: ')) stats = message.text();
    });
    const args = encodeURIComponent(common.join(' '));
    await page.goto(`${server.address}?scene=${encodeURIComponent(scene)}&args=${args}`);
    await page.waitForFunction(() => window.solar && window.solar.finished, null,
                               { timeout: 600000, polling: 500 });
    const page_ = await page.evaluate(() => ({
      firstFrameMs: window.solar.firstFrameMs, downloadBytes: window.solar.downloadBytes,
    }));
    return { stats, ...page_ };
  } finally {
    await browser.close();
    await server.close();
  }
}

(async () => {
  const native = runNative();
  const web = await runWeb();
  console.log(`native: ${native}`);
  console.log(`web:    ${web.stats}`);
  for (const what of ['update', 'render submit']) {
    const n = median(native, what);
    const w = median(web.stats, what);
    console.log(`${what} per frame, median of ${frames} frames: native ${n.toFixed(2)} ms, ` +
                `web ${w.toFixed(2)} ms, web/native ${(w / n).toFixed(2)}`);
  }
  const plan = JSON.parse(fs.readFileSync(path.join(support.pageDir, 'download.json')));
  const firstBytes = Object.values(plan.files).reduce((sum, bytes) => sum + bytes, 0);
  console.log(`first download ${(firstBytes / 1e6).toFixed(2)} MB (the page, the code and the ` +
              `first resources; ${(web.downloadBytes / 1e6).toFixed(2)} MB of it behind the ` +
              `progress bar), first frame drawn ${Math.round(web.firstFrameMs)} ms after the ` +
              'page was opened');
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
