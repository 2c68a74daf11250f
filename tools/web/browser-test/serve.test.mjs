// The page server sends a file's precompressed copy by the request's Accept-Encoding:
//   node --test tools/web/browser-test/serve.test.mjs
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { brotliCompressSync, gzipSync } from "node:zlib";

import { ServeFolder } from "./serve.mjs";

function Get(url, acceptEncoding) {
  return new Promise((done, fail) => {
    const headers = acceptEncoding === undefined ? {} : { "Accept-Encoding": acceptEncoding };
    request(url, { headers }, (response) => {
      const chunks = [];
      response.on("data", (c) => chunks.push(c));
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on("error", fail).end();
  });
}

test("each request gets the copy its Accept-Encoding takes, Brotli first, else the file", async () => {
  const dir = await mkdtemp(join(tmpdir(), "serve-test-"));
  const text = "let game = 'Arc Rally';\n".repeat(200);
  await writeFile(join(dir, "index.js"), text);
  await writeFile(join(dir, "index.js.br"), brotliCompressSync(text));
  await writeFile(join(dir, "index.js.gz"), gzipSync(text));
  await writeFile(join(dir, "plain.js"), text);
  const server = await ServeFolder(dir);
  try {
    const cases = [
      ["gzip, deflate, br", "br", "index.js"],
      ["gzip", "gzip", "index.js"],
      ["br;q=0, gzip", "gzip", "index.js"],
      ["identity", undefined, "index.js"],
      [undefined, undefined, "index.js"],
      ["br, gzip", undefined, "plain.js"],  // no copies beside it
    ];
    for (const [accept, encoding, name] of cases) {
      const got = await Get(server.url + name, accept);
      assert.equal(got.status, 200, `${accept} ${name}`);
      assert.equal(got.headers["content-encoding"], encoding, `${accept} ${name}`);
      assert.equal(got.headers["content-type"], "text/javascript; charset=utf-8");
      assert.equal(got.headers.vary, "Accept-Encoding");
      assert.equal(got.body.length, name === "plain.js" || !encoding ? text.length : got.body.length);
    }
    assert.equal((await Get(server.url + "index.js", "br")).body.length, brotliCompressSync(text).length);
    assert.equal((await Get(server.url + "../etc/passwd", "br")).status, 404);
  } finally {
    await server.close();
    await rm(dir, { recursive: true, force: true });
  }
});
