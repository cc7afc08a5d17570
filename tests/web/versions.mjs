// A site as a host keeps it across updates, for the scenarios that deploy a
// new version over a player's page: a folder served by a road of its own
// holding index.html, sw.js and the manifest of the version deployed last,
// beside the folders of the versions the host keeps. The newer version is a
// real one, laid out by the build's own scripts/lib/web-version: the built
// version's files with one song's bytes changed (as a re-encoded song would
// be) and its script told the new song's digest, so every address of it is
// new and no file of it is the old version's at an old address.
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { tempFolder } from './site.mjs';
import { ctx, inVersion } from './context.mjs';

const layOut = fileURLToPath(new URL('../../scripts/lib/web-version', import.meta.url));
const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
// The song whose bytes differ between the two versions.
export const CHANGED_SONG = 'bg9.mp3';

// The built version, and the newer one (made once a run): {name, dir}, dir
// holding its three shared files and its folder.
let newer = null;
export const built = () => ({ name: ctx.version, dir: ctx.webDir });
export function newerVersion() {
  if (newer) return newer;
  const work = tempFolder('web-newer');
  const files = path.join(work, 'files');
  fs.cpSync(ctx.versionDir, files, { recursive: true });
  const song = path.join(files, 'songs', CHANGED_SONG);
  const before = fs.readFileSync(song), after = Buffer.from(before);
  after[after.length >> 1] ^= 0x40;
  fs.writeFileSync(song, after);
  const script = path.join(files, 'index.js');
  fs.writeFileSync(script, fs.readFileSync(script, 'utf8').replace(sha256(before), sha256(after)));
  // The page as built, naming its files from beside it.
  const page = path.join(work, 'page.html');
  fs.writeFileSync(page, fs.readFileSync(path.join(ctx.webDir, 'index.html'), 'utf8')
    .split(`${ctx.version}/`).join(''));
  const dir = path.join(work, 'site');
  const name = execFileSync(layOut, [files, page, dir], { encoding: 'utf8' }).trim();
  newer = { name, dir };
  return newer;
}

// A host's site: deploy(version, {keep}) uploads a version (its folder, then
// its three shared files, as README tells hosts to) and, unless keep, takes
// the other versions' folders away. What the host answers for a missing
// file: a 404, or (missingIsPage) its own index page.
export function hostedSite() {
  const dir = tempFolder('web-site');
  const site = {
    dir,
    missingIsPage: false,
    deploy(version, { keep = false } = {}) {
      const folder = path.join(dir, version.name);
      if (!fs.existsSync(folder)) fs.symlinkSync(path.resolve(version.dir, version.name), folder);
      for (const f of ['index.html', 'sw.js', 'manifest.webmanifest']) {
        fs.copyFileSync(path.join(version.dir, f), path.join(dir, f));
      }
      if (keep) return;
      for (const n of fs.readdirSync(dir)) {
        if (/^v-[0-9a-f]+$/.test(n) && n !== version.name) fs.unlinkSync(path.join(dir, n));
      }
    },
    // What the road answers before its files: a file the host does not have.
    answer(req, res, name, file) {
      if (!inVersion(name) || (file && fs.existsSync(file))) return false;
      if (site.missingIsPage) {
        res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
        res.end('<!doctype html><title>Tappaloo</title><p>Sayfa bulunamadı</p>');
      } else {
        res.writeHead(404);
        res.end();
      }
      return true;
    },
    end() { fs.rmSync(dir, { recursive: true, force: true }); },
  };
  return site;
}

// The version a tab's page plays ('' while none runs).
export const versionOf = (tab) => tab.eval(() => (window.Module && Module.tappalooPage
  ? Module.tappalooPage.version : '')).catch(() => '');
