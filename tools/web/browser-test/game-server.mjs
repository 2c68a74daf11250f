// A real arcrally-server on loopback for the browser test: SQLite in a scratch folder, a free
// port, and the page's origin allowed (CORS). StartGameServer(binary, origin) resolves to
// { url, close }; close stops it and removes the folder.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export function StartGameServer(binary, origin) {
  const dataDir = mkdtempSync(join(tmpdir(), "arc-web-server-"));
  const child = spawn(binary, ["--port", "0", "--data-dir", dataDir, "--allow-origin", origin],
    { stdio: ["ignore", "pipe", "inherit"] });
  const exited = new Promise((done) => child.once("exit", done));
  const close = async () => {
    if (child.exitCode === null) child.kill("SIGTERM");
    await exited;
    rmSync(dataDir, { recursive: true, force: true });
  };
  return new Promise((resolve, reject) => {
    let out = "";
    const timer = setTimeout(() => fail(new Error("arcrally-server did not start within 20 s")), 20000);
    const fail = (error) => { clearTimeout(timer); close().then(() => reject(error)); };
    child.once("error", fail);
    const ended = (code) => fail(new Error(`arcrally-server ended (${code}): ${out}`));
    child.once("exit", ended);
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const m = out.match(/listening on (http:\/\/[^\s]+)/);
      if (!m) return;
      clearTimeout(timer);
      child.removeListener("exit", ended);
      child.stdout.resume();
      resolve({ url: m[1], close });
    });
  });
}
