// Start-up's pictures decoded in a worker beside the page's thread, the very
// pixels the game decodes itself: with ?check-decoding the game decodes each
// picture the worker gave it again and compares every byte. Where the worker
// cannot run, the game decodes them all itself and plays as before.
import { check, inVersion, url } from '../context.mjs';

// /noworker/: a browser without Web Workers. /nodecoder/: the pictures'
// decoder missing its wasm.
const roads = {
  noworker: { head: 'window.Worker = undefined;' },
  nodecoder: { answer: (req, res, name) => inVersion(name) === 'decoder.wasm' && (res.writeHead(404), res.end(), true) },
};

async function decoding(d, h) {
  const outcome = () => d.eval(() => {
    const c = Module.tappalooDecoding;
    return { started: c.started, checked: c.checked.length,
             frames: c.checked.reduce((n, p) => n + p.frames, 0),
             differing: c.checked.filter((p) => !p.same).map((p) => p.path) };
  });
  await d.goto(url('play') + '&check-decoding');
  check('the main screen with every picture decoded in the worker', await h.mainScreen());
  const c = await outcome();
  check('every start-up picture came from the worker, byte for byte the game\'s own decoding',
        c.started > 40 && c.checked === c.started && c.frames > c.checked && c.differing.length === 0,
        JSON.stringify(c));
  for (const road of ['noworker', 'nodecoder']) {
    await d.goto(url(road) + '&check-decoding');
    const shown = await h.mainScreen();
    const none = await outcome();
    check(`${road === 'noworker' ? 'without Web Workers' : 'with the decoder missing'}, the game decodes every picture itself`,
          shown && none.checked === 0, JSON.stringify(none));
  }
}

export default { name: 'decoding', run: decoding, roads };
