// The page in Debian's Chromium: every scene loads without console errors, and the explorer
// answers the mouse on a desktop and the fingers on a phone.
'use strict';

const assert = require('node:assert/strict');
const { after, before, describe, test } = require('node:test');
const support = require('./support.js');

// One row per scene: the address's scene and the progress message that says it is ready
// (null: ready at the first drawn frame). A new scene is one more row.
const kScenes = [
  { name: 'explorer', scene: 'Solar/Scenes/Main', ready: 'Wellcome passengers!' },
];

const kDesktop = { viewport: { width: 1280, height: 720 } };
const kPhone = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/124.0 Mobile Safari/537.36',
};

let server;
let browser;

before(async () => {
  server = await support.serve();
  browser = await support.launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

async function openScene(options, scene) {
  const page = await support.openPage(browser, options);
  await page.goto(`${server.address}?scene=${encodeURIComponent(scene)}`);
  await page.waitForFunction(() => window.solar && (window.solar.firstFrameMs !== null ||
                                                     window.solar.problem !== null),
                             null, { timeout: 60000 });
  const problem = await page.evaluate(() => window.solar.problem);
  assert.equal(problem, null, `the page shows a problem: ${problem}`);
  return page;
}

async function ship(page) {
  return support.shipOf(await page.evaluate(() => window.solar.state()));
}

// The body's position from the state's body line.
async function bodyPosition(page, name) {
  const state = await page.evaluate(() => window.solar.state());
  const line = state.split('\n').find((l) => l.startsWith(`body ${name} `));
  assert.ok(line, `no body ${name} in the state`);
  return line.match(/pos=([^ ]+)/)[1].split(',').map(Number);
}

// Degrees between the directions from the target to the ship before and after.
function turnedDegrees(shipBefore, targetBefore, shipAfter, targetAfter) {
  const a = shipBefore.map((v, i) => v - targetBefore[i]);
  const b = shipAfter.map((v, i) => v - targetAfter[i]);
  const dot = a.reduce((sum, v, i) => sum + v * b[i], 0);
  const length = (v) => Math.hypot(...v);
  return Math.acos(Math.max(-1, Math.min(1, dot / (length(a) * length(b))))) * 180 / Math.PI;
}

async function waitForShip(page, predicate, what) {
  const deadline = Date.now() + 15000;
  let last = null;
  while (Date.now() < deadline) {
    last = await ship(page);
    if (last && predicate(last)) return last;
    await page.waitForTimeout(200);
  }
  assert.fail(`${what}; the ship is ${JSON.stringify(last)}`);
}

async function orbitCheck(page, target, drag) {
  const shipBefore = (await ship(page)).pos;
  const targetBefore = await bodyPosition(page, target);
  await drag();
  await page.waitForTimeout(300);
  const after = await ship(page);
  assert.equal(after.target, target);
  const turned = turnedDegrees(shipBefore, targetBefore, after.pos,
                               await bodyPosition(page, target));
  assert.ok(turned > 5, `a drag turned the view by only ${turned.toFixed(2)} degrees`);
}

describe('the page', { concurrency: true }, () => {
  describe('every scene loads', { concurrency: false }, () => {
    for (const row of kScenes) {
      test(row.name, async () => {
        const page = await openScene(kDesktop, row.scene);
        if (row.ready) await support.waitForMessage(page, row.ready);
        await page.waitForTimeout(1000);
        assert.deepEqual(page.problems, [], `missing files: ${server.missing.join(' ')}`);
        await page.context().close();
      });
    }
  });

  describe('the explorer on a desktop', { concurrency: false }, () => {
    let page;
    before(async () => {
      page = await openScene(kDesktop, 'Solar/Scenes/Main');
      await support.waitForMessage(page, 'Wellcome passengers!');
    });
    after(async () => {
      if (page) await page.context().close();
    });

    test('draws the system', async () => {
      await page.waitForTimeout(1500);
      await page.screenshot({ path: support.screenshotPath('desktop-explorer.png') });
      assert.equal((await ship(page)).target, 'Earth');
      assert.ok(await page.evaluate(() => window.solar.downloadBytes) > 0);
    });

    test('a click on the Moon flies there', async () => {
      const moon = await support.screenPoint(page, 'Moon');
      assert.ok(moon, 'the Moon is not on the screen');
      await page.mouse.click(moon.x, moon.y);
      await waitForShip(page, (s) => s.target === 'Moon', 'the ship did not take the Moon');
      assert.deepEqual(page.problems, []);
    });

    test('a drag orbits', async () => {
      await orbitCheck(page, 'Moon', async () => {
        await page.mouse.move(300, 500);
        await page.mouse.down();
        for (let i = 1; i <= 20; ++i) {
          await page.mouse.move(300 + i * 30, 500);
          await page.waitForTimeout(40);
        }
        await page.mouse.up();
      });
    });

    test('the wheel zooms', async () => {
      const before = (await ship(page)).zoom;
      await page.mouse.move(640, 200);
      for (let i = 0; i < 5; ++i) {
        await page.mouse.wheel(0, 100);
        await page.waitForTimeout(50);
      }
      await waitForShip(page, (s) => Math.abs(s.zoom - before) > 0.01, 'the wheel did not zoom');
    });

  });

  describe('the explorer on a phone', { concurrency: false }, () => {
    let page;
    let cdp;
    // Fingers through the browser's own touch input, as a phone's screen sends them.
    const touch = (type, points) =>
      cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const fingers = (...xy) => xy.map(([x, y], id) => ({ x, y, id }));

    before(async () => {
      page = await openScene(kPhone, 'Solar/Scenes/Main');
      cdp = await page.context().newCDPSession(page);
      await support.waitForMessage(page, 'Wellcome passengers!');
    });
    after(async () => {
      if (page) await page.context().close();
    });

    test('draws the system at the phone\'s pixels', async () => {
      await page.waitForTimeout(1500);
      await page.screenshot({ path: support.screenshotPath('phone-explorer.png') });
      const size = await page.evaluate(() => [canvas.width, canvas.height]);
      assert.deepEqual(size, [780, 1688]);
    });

    test('a tap on a control works it', async () => {
      const button = await support.screenPoint(page, 'FreeFlightButton');
      assert.ok(button, 'no free flight button on the screen');
      await page.touchscreen.tap(button.x, button.y);
      await waitForShip(page, (s) => s.free, 'the tap did not switch free flight on');
      await page.touchscreen.tap(button.x, button.y);
      await waitForShip(page, (s) => !s.free, 'the second tap did not switch it off');
      // The ship flies back onto its orbit.
      await page.waitForTimeout(1500);
    });

    test('a tap on the Moon flies there', async () => {
      const moon = await support.screenPoint(page, 'Moon');
      assert.ok(moon, 'the Moon is not on the screen');
      await page.touchscreen.tap(moon.x, moon.y);
      await waitForShip(page, (s) => s.target === 'Moon', 'the ship did not take the Moon');
      assert.deepEqual(page.problems, []);
    });

    test('one finger orbits', async () => {
      await orbitCheck(page, 'Moon', async () => {
        await touch('touchStart', fingers([60, 600]));
        for (let i = 1; i <= 20; ++i) {
          await touch('touchMove', fingers([60 + i * 13, 600]));
          await page.waitForTimeout(40);
        }
        await touch('touchEnd', []);
      });
    });

    test('two fingers pinch to zoom', async () => {
      const before = (await ship(page)).zoom;
      await touch('touchStart', fingers([195, 420], [195, 460]));
      for (let i = 1; i <= 10; ++i) {
        await touch('touchMove', fingers([195, 420 - i * 15], [195, 460 + i * 15]));
        await page.waitForTimeout(40);
      }
      await touch('touchEnd', []);
      await waitForShip(page, (s) => Math.abs(s.zoom - before) > 0.01, 'the pinch did not zoom');
    });

  });
});

test('without WebGL 2 the page says so', async () => {
  const plain = await support.launch({ webgl: false });
  try {
    const page = await support.openPage(plain, kDesktop);
    await page.goto(server.address);
    await page.waitForSelector('#problem:not([hidden])', { timeout: 15000 });
    assert.match(await page.textContent('#problem-text'), /WebGL 2/);
    assert.equal(await page.evaluate(() => typeof window.Module), 'undefined');
  } finally {
    await plain.close();
  }
});
