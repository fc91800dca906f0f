// The browser build's figures, measured in the system's headless Chromium at 540 × 960 with software
// WebGL 2: download size (raw and gzip), time from navigation to the first drawn frame (first visit and
// reload), and frame times while the bot sprays a vehicle (the median over the frames with its finger down
// and the spray tool out).
//   node tests/web/measure.mjs [BUILD_FOLDER] [LEVELS] [POLICY] [VEHICLE]   (default: 5 levels of the perfect
//   bot on a new profile, watching the rewarded videos and choosing the Mercedes_GLA, a sprayed vehicle, as
//   soon as it affords it: from level 4 on)
// Exits 1 when no spraying frame was measured.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

import { chromium } from "playwright-core";

import { serveFolder } from "./serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.argv[2] ?? path.join(here, "../../build/web"));
const levels = Number(process.argv[3] ?? 5);
const policy = process.argv[4] ?? "perfect";
const vehicle = process.argv[5] ?? "Mercedes_GLA";
const executablePath = process.env.CHROMIUM ?? execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();

const download = {};
for (const file of ["index.html", "velmora.js", "velmora.wasm", "velmora.data"]) {
  const bytes = readFileSync(path.join(webDir, file));
  download[file] = { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
}
download.total = Object.values(download).reduce((t, f) => ({ raw: t.raw + f.raw, gzip: t.gzip + f.gzip }), { raw: 0, gzip: 0 });

const server = await serveFolder(webDir);
const browser = await chromium.launch({
  executablePath,
  headless: false,
  args: ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding"],
});
// The page's functions exist before its module has started: until then they throw, which is not yet.
const firstFrameDrawn = () => {
  try {
    return window.velmoraFrameStats && window.velmoraFrameStats().firstFrameMs > 0;
  } catch {
    return false;
  }
};
try {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  await page.goto(`${server.url}/?bot=${policy}&levels=${levels}&seed=1&vehicle=${vehicle}&ads=1`);
  await page.waitForFunction(firstFrameDrawn, null, { timeout: 60_000 });
  const firstVisitMs = (await page.evaluate(() => window.velmoraFrameStats())).firstFrameMs;
  const deadline = Date.now() + 15 * 60 * 1000;
  while (!lines.some((l) => l.startsWith("velmora: bot done")) && Date.now() < deadline) await page.waitForTimeout(500);
  const played = await page.evaluate(() => window.velmoraFrameStats());
  await page.reload();
  await page.waitForFunction(firstFrameDrawn, null, { timeout: 60_000 });
  const reloadMs = (await page.evaluate(() => window.velmoraFrameStats())).firstFrameMs;
  console.log(JSON.stringify({ download, firstVisitMs, reloadMs, levels: lines.filter((l) => l.startsWith("velmora: level")),
    vehicles: lines.filter((l) => l.startsWith("velmora: vehicle")),
    sprayFrames: played.sprayFrames, sprayMedianMs: played.sprayMedianMs,
    sprayFps: played.sprayMedianMs > 0 ? Math.round(10000 / played.sprayMedianMs) / 10 : 0,
    sprayMeanMs: played.sprayMeanMs, sprayWorstMs: played.sprayWorstMs,
    colourStepFrames: played.colourFrames, colourStepMeanMs: played.colourMeanMs }, null, 2));
  if (!played.sprayFrames) {
    console.error("measure: the bot sprayed no vehicle; no frame time while spraying");
    process.exitCode = 1;
  }
} finally {
  await browser.close();
  await server.close();
}
