// What the browser tests share: a static server for the page on the loopback address, Debian's
// Chromium (headless, WebGL 2 on SwiftShader), and pages whose console errors are collected.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const os = require('node:os');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');

const pageDir = process.env.SOLAR_PAGE_DIR || path.resolve(__dirname, '../../build-web');
const outputDir = process.env.SOLAR_TEST_OUTPUT || path.resolve(pageDir, 'test-output');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.md': 'text/markdown; charset=utf-8',
};

// Serves a page's folder (pageDir unless `root` says) on 127.0.0.1 at a free port, only files
// inside it, at `prefix` (a path ending in "/"; anything else is not found). setRoot() serves
// another folder at the same address, as a static host does after an upload; cut(true) cuts the
// connection of every request (listed in `refused`) until cut(false). `isolated` serves the
// page cross-origin isolated (COOP and COEP), whose clock (performance.now()) then reads in
// microseconds rather than in Chromium's steps of 0.1 ms.
function serve({ root = pageDir, prefix = '/', isolated = false } = {}) {
  const served = [];
  const missing = [];
  const refused = [];
  let folder = root;
  let isCut = false;
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    if (isCut) {
      refused.push(url.pathname);
      request.socket.destroy();
      return;
    }
    // What a browser asks for by itself on pages that name no icon (download.json).
    if (url.pathname === '/favicon.ico') {
      response.writeHead(204).end();
      return;
    }
    if (!url.pathname.startsWith(prefix)) {
      missing.push(url.pathname);
      response.writeHead(404).end();
      return;
    }
    const relative = decodeURIComponent(url.pathname.slice(prefix.length));
    const file = path.join(folder, path.normalize('/' + relative));
    const inside = file.startsWith(folder + path.sep);
    const target = inside && fs.existsSync(file) && fs.statSync(file).isDirectory()
      ? path.join(file, 'index.html') : file;
    if (!inside && relative !== '') {
      response.writeHead(403).end();
      return;
    }
    const resolved = relative === '' ? path.join(folder, 'index.html') : target;
    fs.readFile(resolved, (error, bytes) => {
      if (error) {
        missing.push(url.pathname);
        response.writeHead(404).end();
        return;
      }
      served.push({ path: url.pathname, bytes: bytes.length });
      const isolation = isolated ? {
        'Cross-Origin-Opener-Policy': 'same-origin',
        'Cross-Origin-Embedder-Policy': 'require-corp',
      } : {};
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(resolved)] || 'application/octet-stream',
        'Content-Length': bytes.length,
        ...isolation,
      });
      response.end(bytes);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const origin = `http://127.0.0.1:${server.address().port}`;
      resolve({
        address: origin + prefix, served, missing, refused,
        setRoot: (dir) => { folder = dir; },
        cut: (yes) => { isCut = yes; },
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) {
      // not this one
    }
  }
  throw new Error('no Chromium on PATH: run scripts/setup');
}

function chromiumArgs(webgl) {
  const args = [
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-dev-shm-usage',
  ];
  if (webgl) {
    args.push('--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist');
  } else {
    args.push('--disable-gpu', '--disable-webgl', '--disable-webgl2');
  }
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// The machine's network is closed: Chromium is told not to reach out on its own. `cores`
// (taskset's list, such as "4,5") keeps the browser and every process it starts on those cores.
async function launch({ webgl = true, cores = null } = {}) {
  return chromium.launch({ executablePath: cores ? pinnedChromium(cores) : chromiumPath(),
                           headless: true, args: chromiumArgs(webgl) });
}

// A start script that runs Chromium under taskset, as Playwright takes one program to start.
function pinnedChromium(cores) {
  if (!/^[0-9,-]+$/.test(cores)) throw new Error(`not a list of cores: ${cores}`);
  const script = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'solar-')),
                           'chromium');
  fs.writeFileSync(script, `#!/bin/sh\nexec taskset -c ${cores} ${chromiumPath()} "$@"\n`,
                   { mode: 0o755 });
  return script;
}

// A browser with a profile of its own in `userDataDir` (not a private window, which Chromium
// never offers to install a page from), as one context.
async function launchProfile(userDataDir, options = {}) {
  return chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath(), headless: true, args: chromiumArgs(true), ...options,
  });
}

// A page with its console errors and uncaught exceptions collected in page.problems.
async function openPage(browser, options) {
  const context = await browser.newContext(options);
  return watchPage(await context.newPage());
}

// Collects the page's console errors and uncaught exceptions in page.problems.
function watchPage(page) {
  // SwiftShader on a busy two-core machine draws a frame in a good part of a second.
  page.setDefaultTimeout(120000);
  page.problems = [];
  // The addresses of the loads the browser reported as failed, in order.
  page.failedLoads = [];
  page.on('console', (message) => {
    if (message.type() !== 'error') return;
    page.problems.push(message.text());
    if (message.text().startsWith('Failed to load resource')) {
      page.failedLoads.push(message.location().url || '');
    }
  });
  page.on('pageerror', (error) => page.problems.push(String(error)));
  return page;
}

// Waits until the program has shown the progress message.
async function waitForMessage(page, text, timeout = 180000) {
  await page.waitForFunction(
    (t) => window.solar && window.solar.messages().some((m) => m.endsWith(': ' + t)),
    text, { timeout, polling: 250 });
}

// The ship's line of the state: target, position and zoom.
function shipOf(state) {
  const line = state.split('\n').find((l) => l.startsWith('ship '));
  if (!line) return null;
  const fields = Object.fromEntries(line.slice(5).split(' ').map((f) => f.split('=')));
  return {
    target: fields.target,
    pos: fields.pos.split(',').map(Number),
    zoom: Number(fields.zoom),
    free: fields.free === '1',
  };
}

// The named object's pixel on the canvas in CSS pixels from the top left, or null.
async function screenPoint(page, name) {
  return page.evaluate((n) => window.solar.screenPoint(n), name);
}

function screenshotPath(name) {
  fs.mkdirSync(outputDir, { recursive: true });
  return path.join(outputDir, name);
}

module.exports = {
  pageDir, serve, launch, launchProfile, openPage, watchPage, waitForMessage, shipOf, screenPoint,
  screenshotPath,
};
