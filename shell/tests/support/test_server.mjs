// A scriptable HTTP/HTTPS server for the shell's unit and end-to-end tests. Listens on 127.0.0.1
// only, prints "LISTENING <port>" when ready, and answers from a route table:
//   node test_server.mjs [--cert C --key K] [--routes routes.json] [--log requests.jsonl]
// A route: { status, headers, body | bodyBase64 | bodyFile, chunks: [sizes], chunkDelayMs,
//            stallBeforeHead, stallAfterHead, headLineEveryMs, headLines, redirect }. headLineEveryMs
// sends the status line, then one more header line at that interval; after headLines lines (if
// given) the head ends with an empty body, so a client that waits does not wait for ever. Built in: /redirect/<n> (a chain of n
// redirects ending in "final"), /echo (the request's headers as JSON). An absolute request target
// (a proxy request) is answered "proxied <target>".
import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';

const args = process.argv.slice(2);
const opt = (name) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : undefined;
};
const certFile = opt('--cert');
const keyFile = opt('--key');
const routesFile = opt('--routes');
const logFile = opt('--log');
const loadRoutes = () => (routesFile && fs.existsSync(routesFile) ? JSON.parse(fs.readFileSync(routesFile, 'utf8')) : {});

function bodyOf(route) {
  if (route.bodyFile) return fs.readFileSync(route.bodyFile);
  if (route.bodyBase64 !== undefined) return Buffer.from(route.bodyBase64, 'base64');
  return Buffer.from(route.body ?? '', 'utf8');
}

function handle(req, res) {
  if (logFile) fs.appendFileSync(logFile, JSON.stringify({ method: req.method, url: req.url, headers: req.headers }) + '\n');
  if (/^https?:\/\//.test(req.url)) {
    res.writeHead(200, { 'content-type': 'text/plain', 'x-proxied': '1' });
    res.end(`proxied ${req.url}`);
    return;
  }
  const path = req.url.split('?')[0];
  const chain = /^\/redirect\/(\d+)$/.exec(path);
  if (chain) {
    const n = Number(chain[1]);
    if (n === 0) {
      res.writeHead(200, { 'content-type': 'text/plain' });
      res.end('final');
    } else {
      res.writeHead(302, { location: `/redirect/${n - 1}` });
      res.end();
    }
    return;
  }
  if (path === '/echo') {
    res.writeHead(200, { 'content-type': 'application/json' });
    res.end(JSON.stringify(req.headers));
    return;
  }
  const route = loadRoutes()[path];
  if (!route) {
    res.writeHead(404, { 'content-type': 'text/html' });
    res.end('<html>no such page</html>');
    return;
  }
  if (route.stallBeforeHead) return;  // accept and say nothing
  if (route.headLineEveryMs) {
    const socket = req.socket;
    socket.write(`HTTP/1.1 ${route.status ?? 200} OK\r\n`);
    let line = 0;
    const timer = setInterval(() => {
      socket.write(`x-wait-${line++}: ${'w'.repeat(16)}\r\n`);
      if (line !== route.headLines) return;
      clearInterval(timer);
      socket.end('content-length: 0\r\nconnection: close\r\n\r\n');
    }, route.headLineEveryMs);
    socket.on('close', () => clearInterval(timer));
    return;
  }
  if (route.redirect) {
    res.writeHead(route.status ?? 302, { location: route.redirect });
    res.end();
    return;
  }
  const body = bodyOf(route);
  const headers = { ...(route.headers ?? {}) };
  if (!route.chunks && !('content-length' in headers) && !route.noLength) headers['content-length'] = String(body.length);
  res.writeHead(route.status ?? 200, headers);
  if (route.stallAfterHead) {
    res.flushHeaders();
    return;
  }
  if (!route.chunks) {
    res.end(body);
    return;
  }
  let offset = 0;
  const sizes = [...route.chunks];
  const next = () => {
    if (sizes.length === 0 || offset >= body.length) {
      res.end();
      return;
    }
    const size = sizes.shift();
    res.write(body.subarray(offset, offset + size));
    offset += size;
    setTimeout(next, route.chunkDelayMs ?? 50);
  };
  next();
}

const server = certFile
  ? https.createServer({ cert: fs.readFileSync(certFile), key: fs.readFileSync(keyFile) }, handle)
  : http.createServer(handle);
server.listen(0, '127.0.0.1', () => {
  process.stdout.write(`LISTENING ${server.address().port}\n`);
});
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
