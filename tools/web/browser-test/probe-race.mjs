// scratch probe (not committed)
import { LaunchPhone } from "./phone.mjs";
import { ServeFolder } from "./serve.mjs";
const [appDir, out] = process.argv.slice(2);
const server = await ServeFolder(appDir);
const phone = await LaunchPhone();
const page = await phone.context.newPage();
const Inspect = (p) => page.evaluate((q) => JSON.parse(Module.ccall("ArcWebInspect", "string", ["string"], [q])), p);
async function TapAt(path) {
  const t = await Inspect(path); const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + t.x * box.width, box.y + t.y * box.height);
}
await page.goto(`${server.url}?scene=MainMenu&mute`);
await page.waitForTimeout(3000);
await page.screenshot({ path: out + "-menu0.png" });
await page.waitForTimeout(3000);
await page.screenshot({ path: out + "-menu1.png" });
await page.goto(`${server.url}?course=Palm%20Island%201&mute`);
await page.waitForTimeout(3000);
const box = await page.locator("#canvas").boundingBox();
await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
await page.waitForTimeout(4000);
await page.screenshot({ path: out + "-ready.png" });
await TapAt("StopStartButton");
await page.waitForTimeout(4300);
const cdp = await phone.context.newCDPSession(page);
const pt = [{ x: box.x + box.width / 2, y: box.y + box.height / 2 }];
await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: pt });
await page.waitForTimeout(120);
await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
await page.waitForTimeout(1500);
await page.screenshot({ path: out + "-stopped.png" });
console.log(JSON.stringify(await Inspect("Car")));
await phone.close(); await server.close();
