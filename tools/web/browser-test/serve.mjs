// A static file server for a built browser app, on the loopback address only.
//   node serve.mjs APP_DIR [PORT]     serves until stopped on PORT, or the first free port of the
//                                     twenty from PORT on (PORT 0 or absent: any free port)
// or imported: ServeFolder(dir) resolves to { url, close }.
// A file with a precompressed copy beside it (NAME.br, NAME.gz: tools/web/build-game.sh makes
// them) is sent as that copy when the request's Accept-Encoding takes it, Brotli first.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
};

function FileFor(root, url) {
  const path = decodeURIComponent(new URL(url, "http://127.0.0.1").pathname);
  const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
  return file === root || file.startsWith(root + sep) ? file : null;
}

// The encodings the request accepts (q=0 refuses one), by name.
function Accepted(header) {
  const accepted = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// The precompressed copy to send and its encoding, or the file itself.
async function BodyFor(file, acceptEncoding) {
  const accepted = Accepted(acceptEncoding);
  for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (!accepted.has(encoding) && !accepted.has("*")) continue;
    try {
      return { body: await readFile(file + suffix), encoding };
    } catch {
      // no such copy: the next one, or the file as it is
    }
  }
  return { body: await readFile(file), encoding: null };
}

export function ServeFolder(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer(async (request, response) => {
    const file = FileFor(root, request.url);
    try {
      if (!file) throw new Error("outside the app folder");
      const { body, encoding } = await BodyFor(file, request.headers["accept-encoding"]);
      const headers = {
        "Content-Type": TYPES[extname(file)] || "application/octet-stream",
        "Cache-Control": "no-store",
        Vary: "Accept-Encoding",
      };
      if (encoding) headers["Content-Encoding"] = encoding;
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found\n");
    }
  });
  return new Promise((resolveServer, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      resolveServer({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

// ServeFolder on the first port of `first`, first + 1, ... that is free.
async function ServeOnFirstFreePort(dir, first, tries = 20) {
  for (let port = first; ; ++port) {
    try {
      return await ServeFolder(dir, port);
    } catch (error) {
      if (error.code !== "EADDRINUSE" || port >= first + tries - 1) throw error;
    }
  }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error("usage: node serve.mjs APP_DIR [PORT]");
    process.exit(2);
  }
  const first = Number(port || 0);
  const { url } = first > 0 ? await ServeOnFirstFreePort(dir, first) : await ServeFolder(dir, 0);
  console.log(`serving ${resolve(dir)} at ${url}  (Ctrl+C stops)`);
}
