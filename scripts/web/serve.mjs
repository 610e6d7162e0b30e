#!/usr/bin/env node
// Serves the web build (build/web) to this machine and to phones on the same network.
//
// usage: node scripts/web/serve.mjs [--dir DIR] [--port PORT] [--host HOST]
//   DIR   the folder to serve (default build/web beside this script's repository)
//   PORT  the port (default 8080; 0 takes a free one)
//   HOST  the address to listen on (default 0.0.0.0, every interface, so a phone can reach it)
//
// The first line printed is "serving DIR at http://127.0.0.1:PORT/" (scripts/web/smoke.sh reads the
// port from it), then one line per LAN address. Responses are compressed (brotli, else gzip) when the
// browser accepts it: the folder's files are packed once at the start and kept in memory while they are
// unchanged (a rebuilt file is packed again at its first request). index.html is never cached by the
// browser, so a rebuilt game is picked up by a reload; the other files are revalidated.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.map': 'application/json; charset=utf-8',
};
// Pictures are compressed already: packing them again only costs time.
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.css', '.svg', '.txt', '.map']);

function parseArgs(argv) {
  const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
  const opts = { dir: path.join(root, 'build', 'web'), port: 8080, host: '0.0.0.0' };
  for (let i = 0; i < argv.length; i++) {
    const value = argv[i + 1];
    if (argv[i] === '--dir' && value) opts.dir = path.resolve(value);
    else if (argv[i] === '--port' && value && /^\d+$/.test(value) && Number(value) < 65536) opts.port = Number(value);
    else if (argv[i] === '--host' && value) opts.host = value;
    else {
      console.error(`serve.mjs: unknown or incomplete argument "${argv[i]}"\n` +
                    'usage: node scripts/web/serve.mjs [--dir DIR] [--port PORT] [--host HOST]');
      process.exit(2);
    }
    i++;
  }
  return opts;
}

// The file a request names, or null when the path leaves the served folder or is not a plain file.
export function resolveRequest(dir, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  if (decoded.endsWith('/')) decoded += 'index.html';
  const file = path.resolve(dir, '.' + path.posix.normalize('/' + decoded));
  if (file !== dir && !file.startsWith(dir + path.sep)) return null;
  return file;
}

// Picks the encoding to send from an Accept-Encoding header: brotli, then gzip, else none.
export function pickEncoding(header) {
  const accepted = new Map();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const q = params.map(p => p.trim()).find(p => p.startsWith('q='));
    accepted.set(name, q ? Number(q.slice(2)) : 1);
  }
  const ok = name => (accepted.get(name) ?? accepted.get('*') ?? 0) > 0;
  if (ok('br')) return 'br';
  if (ok('gzip')) return 'gzip';
  return null;
}

const packed = new Map();  // file + encoding -> { mtimeMs, size, body }

function compressed(file, stat, encoding) {
  const key = file + '\0' + encoding;
  const hit = packed.get(key);
  if (hit && hit.mtimeMs === stat.mtimeMs && hit.size === stat.size) return hit.body;
  const raw = fs.readFileSync(file);
  const body = encoding === 'br'
    ? zlib.brotliCompressSync(raw, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9,
                                               [zlib.constants.BROTLI_PARAM_SIZE_HINT]: raw.length } })
    : zlib.gzipSync(raw, { level: 9 });
  packed.set(key, { mtimeMs: stat.mtimeMs, size: stat.size, body });
  return body;
}

export function handler(dir) {
  return (req, res) => {
    const started = process.hrtime.bigint();
    const done = (status, extra = '') => {
      const ms = Number(process.hrtime.bigint() - started) / 1e6;
      console.log(`${req.method} ${req.url} ${status}${extra} ${ms.toFixed(0)} ms`);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return done(405);
    }
    const file = resolveRequest(dir, req.url || '/');
    let stat = null;
    try {
      stat = file && fs.statSync(file);
    } catch {
      stat = null;
    }
    if (!stat || !stat.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
      return done(404);
    }
    const ext = path.extname(file).toLowerCase();
    const headers = {
      'Content-Type': MIME[ext] || 'application/octet-stream',
      // index.html names the script, and the script the wasm and data: a page always fetched anew
      // picks up a new build; the rest is revalidated by its validator.
      'Cache-Control': ext === '.html' ? 'no-store' : 'no-cache',
      'Last-Modified': stat.mtime.toUTCString(),
      'X-Content-Type-Options': 'nosniff',
      Vary: 'Accept-Encoding',
    };
    if (ext !== '.html' && req.headers['if-modified-since'] &&
        Math.floor(stat.mtimeMs / 1000) <= Date.parse(req.headers['if-modified-since']) / 1000) {
      res.writeHead(304, headers).end();
      return done(304);
    }
    const encoding = COMPRESSIBLE.has(ext) ? pickEncoding(req.headers['accept-encoding']) : null;
    let body;
    try {
      body = encoding ? compressed(file, stat, encoding) : fs.readFileSync(file);
    } catch (e) {
      res.writeHead(500, { 'Content-Type': 'text/plain; charset=utf-8' }).end('cannot read the file\n');
      return done(500, ` (${e.code || e.message})`);
    }
    if (encoding) headers['Content-Encoding'] = encoding;
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
    done(200, encoding ? ` ${encoding} ${stat.size} -> ${body.length}` : ` ${stat.size}`);
  };
}

export function lanAddresses() {
  const out = [];
  for (const list of Object.values(os.networkInterfaces()))
    for (const a of list || [])
      if (!a.internal && a.family === 'IPv4') out.push(a.address);
  return out;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const opts = parseArgs(process.argv.slice(2));
  if (!fs.existsSync(path.join(opts.dir, 'index.html'))) {
    console.error(`serve.mjs: ${opts.dir} has no index.html: build the web version first (scripts/build-web.sh)`);
    process.exit(1);
  }
  // Packed before the first request, so that no page load waits for it (the data package takes seconds).
  for (const name of fs.readdirSync(opts.dir)) {
    const file = path.join(opts.dir, name);
    const stat = fs.statSync(file);
    if (stat.isFile() && COMPRESSIBLE.has(path.extname(name).toLowerCase()))
      for (const encoding of ['br', 'gzip']) compressed(file, stat, encoding);
  }
  const server = http.createServer(handler(opts.dir));
  server.on('error', e => {
    console.error(`serve.mjs: cannot listen on ${opts.host}:${opts.port}: ${e.message}`);
    process.exit(1);
  });
  server.listen(opts.port, opts.host, () => {
    const { port } = server.address();
    const local = opts.host === '0.0.0.0' || opts.host === '::' ? '127.0.0.1' : opts.host;
    console.log(`serving ${opts.dir} at http://${local}:${port}/`);
    if (opts.host === '0.0.0.0' || opts.host === '::')
      for (const a of lanAddresses()) console.log(`  from a phone on the same network: http://${a}:${port}/`);
    console.log(`  open it here with: xdg-open http://${local}:${port}/   (or: chromium http://${local}:${port}/)`);
    console.log('  Ctrl-C stops the server');
  });
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(0));
}
