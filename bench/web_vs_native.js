#!/usr/bin/env node
// The CPU cost of a frame in the browser (the web build in Debian's Chromium, WebGL 2 on
// SwiftShader) beside the native headless build, on the same scene, frames, frame time, seed
// and picture size; and the page's first download and time to its first drawn frame.
//   node bench/web_vs_native.js [FRAMES] [--runs N] [--cores LIST] [--count-gl]
//     (after scripts/build and scripts/build --web; SOLAR_NATIVE names another native program,
//     SOLAR_PAGE_DIR another built page, to measure two builds)
// Compared: the "update" (input, behaviours, tasks: our code alone) and the "render submit"
// (the draw list and the GL calls, in which the two GL implementations differ: Mesa's llvmpipe
// does part of its drawing in those calls, Chromium only queues them for its GPU process), each
// as the mean of the later half of the frames (the same frames on both sides, summed, so that
// the clocks' steps average out) and as the median.
//
// Each run starts the native program and the page at the same time, each on cores of its own:
// of the cores in LIST (taskset's form; by default the first five this process may use) the
// first two take the native program (its frame thread and llvmpipe's), the third the page's
// renderer process (where the program runs), the rest the browser and its GPU process. The
// page is served cross-origin isolated, so that its clock reads in microseconds. The figures
// of every run are printed, then each ratio's median over the runs and its spread.
// --count-gl loads the page once more with every WebGL call counted, and prints the calls a
// frame of the later half, by name.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { execFileSync, spawn } = require('node:child_process');
const support = require('../web/tests/support.js');

const scene = 'Solar/Scenes/Main';
const kFigures = [
  ['update', 'later half\'s update mean'],
  ['render submit', 'render submit mean'],
  ['update median', 'update median'],
  ['render submit median', 'render submit median'],
];

function parseArguments(argv) {
  const options = { frames: 600, runs: 3, cores: null, countGl: false };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    if (arg === '--runs') options.runs = Number(argv[++i]);
    else if (arg === '--cores') options.cores = argv[++i];
    else if (arg === '--count-gl') options.countGl = true;
    else if (/^[0-9]+$/.test(arg)) options.frames = Number(arg);
    else throw new Error(`unknown argument ${arg}`);
  }
  if (!(options.runs >= 1)) throw new Error('--runs needs a count of at least 1');
  return options;
}

// taskset's list ("0-2,5") as numbers.
function expandCores(list) {
  const cores = [];
  for (const part of list.split(',')) {
    const [first, last = first] = part.split('-').map(Number);
    for (let core = first; core <= last; ++core) cores.push(core);
  }
  return cores;
}

function allowedCores() {
  const status = fs.readFileSync('/proc/self/status', 'utf8');
  return expandCores(/Cpus_allowed_list:\s*(\S+)/.exec(status)[1]);
}

// The cores of each side: native, the page's renderer, the rest of the browser.
function assignCores(list) {
  const cores = list ? expandCores(list) : allowedCores().slice(0, 5);
  if (cores.length < 4) throw new Error(`four cores or more are needed, got ${cores.join(',')}`);
  return {
    native: cores.slice(0, 2).join(','),
    renderer: String(cores[2]),
    browser: cores.slice(3).join(','),
  };
}

// The page otherwise starts at the wall clock's date (a headless run at the epoch) and with its
// sound on (a headless run without): both sides are given the same.
function commonArguments(frames) {
  return ['--frames', String(frames), '--dt', '0.0166667', '--seed', '1', '--date',
          '2027-01-01T00:00Z', '--mute', '--stats'];
}

function figure(statsLine, name) {
  const match = new RegExp(`${name} ([0-9.]+) ms`).exec(statsLine || '');
  if (!match) throw new Error(`no "${name}" figure in: ${statsLine}`);
  return Number(match[1]);
}

function runNative(frames, cores) {
  const program = process.env.SOLAR_NATIVE || path.resolve(__dirname, '../build/solar');
  const child = spawn('taskset', ['-c', cores, program, '--headless', '--scene', scene,
                                  '--size', '1280x720', ...commonArguments(frames)]);
  let output = '';
  child.stdout.on('data', (chunk) => { output += chunk; });
  child.stderr.resume();
  return new Promise((resolve, reject) => {
    child.on('error', reject);
    child.on('close', (code) => {
      const line = output.split('\n').find((l) => l.startsWith('stats: '));
      if (code !== 0 || !line) reject(new Error(`the native run ended with ${code}: ${output}`));
      else resolve(line);
    });
  });
}

// Processes descended from this one whose command line holds `flag`.
function descendantsWith(flag) {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) {
      // gone meanwhile
    }
  }
  const found = [];
  for (const pid of parents.keys()) {
    let up = parents.get(pid);
    while (up !== undefined && up !== process.pid && up > 1) up = parents.get(up);
    if (up !== process.pid) continue;
    try {
      if (fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(flag)) found.push(pid);
    } catch (e) {
      // gone meanwhile
    }
  }
  return found;
}

// Moves every renderer process of the browser, and each of its threads, to the core, as they
// appear; returns the function that stops watching.
function pinRenderers(core) {
  const pinned = new Set();
  const pin = () => {
    for (const pid of descendantsWith('--type=renderer')) {
      if (pinned.has(pid)) continue;
      try {
        execFileSync('taskset', ['-a', '-p', '-c', core, String(pid)], { stdio: 'ignore' });
        pinned.add(pid);
      } catch (e) {
        // gone meanwhile
      }
    }
  };
  pin();
  const timer = setInterval(pin, 100);
  return () => clearInterval(timer);
}

// Counts every call of a WebGL 2 context by name; window.glCounts holds the counts at the
// start of the later half of the frames and at the end.
function countGlCalls(frames) {
  const counts = {};
  const proto = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const descriptor = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof descriptor.value !== 'function' || name === 'constructor') continue;
    const original = descriptor.value;
    proto[name] = function counted(...args) {
      counts[name] = (counts[name] || 0) + 1;
      return original.apply(this, args);
    };
  }
  window.glCounts = { half: null, end: null };
  const half = Math.floor(frames / 2);
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    const frame = window.solar && window.solar.frame ? window.solar.frame() : -1;
    if (frame === half && !window.glCounts.half) window.glCounts.half = { ...counts };
    callback(time);
    window.glCounts.end = { ...counts };
  });
}

async function runWeb(frames, cores, { countGl = false } = {}) {
  const server = await support.serve({ isolated: true });
  const browser = await support.launch({ cores: cores ? cores.browser : null });
  const stopPinning = cores ? pinRenderers(cores.renderer) : () => {};
  try {
    const page = await support.openPage(browser, { viewport: { width: 1280, height: 720 } });
    if (countGl) await page.addInitScript(countGlCalls, frames);
    let stats = null;
    page.on('console', (message) => {
      if (message.text().startsWith('stats: ')) stats = message.text();
    });
    const args = encodeURIComponent(commonArguments(frames).join(' '));
    await page.goto(`${server.address}?scene=${encodeURIComponent(scene)}&args=${args}`);
    await page.waitForFunction(() => window.solar && window.solar.finished, null,
                               { timeout: 1200000, polling: 500 });
    const facts = await page.evaluate(() => ({
      firstFrameMs: window.solar.firstFrameMs, downloadBytes: window.solar.downloadBytes,
      isolated: window.crossOriginIsolated, glCounts: window.glCounts,
    }));
    return { stats, ...facts };
  } finally {
    stopPinning();
    await browser.close();
    await server.close();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function printGlCounts(web, frames) {
  const { half, end } = web.glCounts || {};
  if (!half || !end) throw new Error('the page did not count its WebGL calls');
  const perFrame = (name) => (end[name] - (half[name] || 0)) / (frames - Math.floor(frames / 2));
  const names = Object.keys(end).filter((name) => perFrame(name) > 0);
  names.sort((a, b) => perFrame(b) - perFrame(a));
  const total = names.reduce((sum, name) => sum + perFrame(name), 0);
  console.log(`WebGL calls a frame in the later half: ${total.toFixed(1)}`);
  for (const name of names) console.log(`  ${perFrame(name).toFixed(1).padStart(7)} ${name}`);
}

(async () => {
  const options = parseArguments(process.argv.slice(2));
  const cores = assignCores(options.cores);
  console.log(`cores: native ${cores.native}, page renderer ${cores.renderer}, ` +
              `browser ${cores.browser}; ${options.frames} frames, ${options.runs} runs`);
  const ratios = Object.fromEntries(kFigures.map(([label]) => [label, []]));
  let last = null;
  for (let run = 1; run <= options.runs; ++run) {
    const [native, web] = await Promise.all([runNative(options.frames, cores.native),
                                             runWeb(options.frames, cores)]);
    if (!web.isolated) throw new Error('the page was not cross-origin isolated');
    console.log(`run ${run} native: ${native}`);
    console.log(`run ${run} web:    ${web.stats}`);
    const parts = [];
    for (const [label, name] of kFigures) {
      const n = figure(native, name);
      const w = figure(web.stats, name);
      ratios[label].push(w / n);
      parts.push(`${label} ${n.toFixed(3)} / ${w.toFixed(3)} ms = ${(w / n).toFixed(2)}`);
    }
    console.log(`run ${run} native / web: ${parts.join('; ')}`);
    last = web;
  }
  for (const [label] of kFigures) {
    const values = ratios[label];
    console.log(`${label}, web / native over ${values.length} runs: median ` +
                `${median(values).toFixed(2)}, from ${Math.min(...values).toFixed(2)} to ` +
                `${Math.max(...values).toFixed(2)} (${values.map((v) => v.toFixed(2)).join(' ')})`);
  }
  const plan = JSON.parse(fs.readFileSync(path.join(support.pageDir, 'download.json')));
  const firstBytes = Object.values(plan.files).reduce((sum, bytes) => sum + bytes, 0);
  console.log(`first download ${(firstBytes / 1e6).toFixed(2)} MB (the page, the code and the ` +
              `first resources; ${(last.downloadBytes / 1e6).toFixed(2)} MB of it behind the ` +
              `progress bar), first frame drawn ${Math.round(last.firstFrameMs)} ms after the ` +
              'page was opened');
  if (options.countGl) printGlCounts(await runWeb(options.frames, null, { countGl: true }),
                                     options.frames);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
