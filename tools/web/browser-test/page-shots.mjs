// Screenshots of the page in headless Chromium on several screen shapes, in English and Swedish:
// the title, the main menu, the course selector and a race waiting at its start arrow. Prints the
// canvas's size on the page and its drawing buffer for each shape.
//   node page-shots.mjs APP_DIR OUT_DIR
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { ARGS, FindChromium } from "./phone.mjs";
import { ServeFolder } from "./serve.mjs";

const SHAPES = [
  { name: "412x915", width: 412, height: 915, scale: 2.625, phone: true },
  { name: "360x800", width: 360, height: 800, scale: 3, phone: true },
  { name: "390x844", width: 390, height: 844, scale: 3, phone: true },
  { name: "1280x720", width: 1280, height: 720, scale: 1, phone: false },
];

const [appDir, outDir] = process.argv.slice(2);
if (!appDir || !outDir) {
  console.error("usage: node page-shots.mjs APP_DIR OUT_DIR");
  process.exit(2);
}

function Inspect(page, path) {
  return page.evaluate((p) => JSON.parse(Module.ccall("ArcWebInspect", "string", ["string"], [p])), path);
}

async function Open(page, url) {
  const first = page.waitForEvent("console", { predicate: (m) => m.text() === "arc-web: first frame", timeout: 60000 });
  await page.goto(url);
  await first;
}

async function Tap(page, shape, path) {
  const target = await Inspect(page, path);
  if (!target.found || !target.active) throw new Error(`${path} is not on the screen`);
  const box = await page.locator("#canvas").boundingBox();
  const x = box.x + target.x * box.width;
  const y = box.y + target.y * box.height;
  if (shape.phone) await page.touchscreen.tap(x, y); else await page.mouse.click(x, y);
}

async function Until(page, predicate, arg) {
  await page.waitForFunction(predicate, arg, { timeout: 20000 });
}

const Gone = (p) => !JSON.parse(Module.ccall("ArcWebInspect", "string", ["string"], [p])).found;
const Shown = (p) => JSON.parse(Module.ccall("ArcWebInspect", "string", ["string"], [p])).active === true;

async function Shots(browser, url, shape, language) {
  const context = await browser.newContext({
    viewport: { width: shape.width, height: shape.height }, deviceScaleFactor: shape.scale,
    hasTouch: shape.phone, isMobile: shape.phone,
  });
  const page = await context.newPage();
  const shot = (what) => page.screenshot({ path: join(outDir, `${shape.name}-${language}-${what}.png`) });
  try {
    if (language === "sv") {
      await Open(page, `${url}?scene=UiLayoutTest&mute`);
      await Tap(page, shape, "Svenska");
      await page.waitForTimeout(500);
    }
    await Open(page, `${url}?mute`);
    const sizes = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return { css: [r.x, r.y, r.width, r.height], buffer: [Module.canvas.width, Module.canvas.height] };
    });
    console.log(shape.name, language, JSON.stringify(sizes));
    await Tap(page, shape, "SplashButton");
    await Until(page, Shown, "VersionText");
    await Until(page, Gone, "LoadingIndicator");
    await page.waitForTimeout(700);
    await shot("title");
    await Tap(page, shape, "StartButton");
    await Until(page, Gone, "StartButton");
    await page.waitForTimeout(1500);
    await shot("menu");
    await Open(page, `${url}?scene=CourseSelector&mute`);
    await page.waitForTimeout(1500);
    await shot("selector");
    await Open(page, `${url}?course=Palm%20Island%201&mute`);
    await page.waitForTimeout(1500);
    await Tap(page, shape, "StopStartButton");  // skips the look over the course
    await page.waitForTimeout(2000);
    await shot("race");
  } catch (error) {
    console.log(shape.name, language, "stopped:", String(error).split("\n")[0]);
    await shot("stopped").catch(() => {});
  } finally {
    await context.close();
  }
}

mkdirSync(outDir, { recursive: true });
const server = await ServeFolder(appDir);
const browser = await chromium.launch({ executablePath: FindChromium(), headless: true, args: ARGS, chromiumSandbox: false });
try {
  for (const shape of SHAPES) for (const language of ["en", "sv"]) await Shots(browser, server.url, shape, language);
} finally {
  await browser.close();
  await server.close();
}
