// Time to the game's first frame in headless Chromium as a phone, each run in a new profile
// (nothing cached: a first visit), the builds given taking turns; prints each build's runs and
// median. Hold the browser to two cores for the figure a phone-class machine sees:
//   taskset -c 0,1 node first-frame.mjs [--runs N] APP_DIR [APP_DIR ...]
import { LaunchPhone } from "./phone.mjs";
import { ServeFolder } from "./serve.mjs";

const args = process.argv.slice(2);
let runs = 7;
if (args[0] === "--runs") {
  runs = Number(args[1]);
  args.splice(0, 2);
}
if (args.length === 0 || !(runs > 0)) {
  console.error("usage: node first-frame.mjs [--runs N] APP_DIR [APP_DIR ...]");
  process.exit(2);
}

// One first visit: navigation to the console line the game prints after its first frame.
async function FirstVisit(url) {
  const phone = await LaunchPhone();
  try {
    const page = await phone.context.newPage();
    const frame = page.waitForEvent("console", { predicate: (m) => m.text() === "arc-web: first frame", timeout: 60000 });
    await page.goto(url);
    await frame;
    return await page.evaluate(() => ({ ...window.arcRally }));
  } finally {
    await phone.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const servers = await Promise.all(args.map((dir) => ServeFolder(dir)));
const results = args.map(() => ({ firstFrameMs: [], started: [] }));
try {
  for (let run = 0; run < runs; ++run) {
    for (let i = 0; i < args.length; ++i) {
      const status = await FirstVisit(servers[i].url);
      results[i].firstFrameMs.push(Math.round(status.firstFrameMs));
      results[i].started.push(Math.round(status.started));
    }
  }
} finally {
  await Promise.all(servers.map((s) => s.close()));
}
args.forEach((dir, i) => {
  const r = results[i];
  console.log(`${dir}: first frame median ${median(r.firstFrameMs)} ms (runs ${r.firstFrameMs.join(", ")}); ` +
    `main() median ${median(r.started)} ms`);
});
