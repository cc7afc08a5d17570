// Nothing of the page lies over the play area while the game plays: every
// point of a 20-pixel grid below the top band is the canvas, at three sizes,
// and the save controls show inside the band.
import { WIDTH, HEIGHT } from '../site.mjs';
import { check, shot, url } from '../context.mjs';

async function playArea(d, h) {
  try {
    for (const [width, height] of [[1280, 720], [800, 600], [844, 390]]) {
      await d.pageSize(width, height);
      await d.goto(url('play'));
      if (!check(`the main screen at ${width} x ${height}`, await h.mainScreen())) continue;
      const found = await d.eval(() => {
        const canvas = document.getElementById('canvas');
        const others = [];
        for (let y = 150; y < innerHeight; y += 20) {
          for (let x = 10; x < innerWidth; x += 20) {
            const e = document.elementFromPoint(x, y);
            if (e !== canvas) others.push(`${x},${y}: ${e ? e.id || e.tagName : 'nothing'}`);
          }
        }
        const controls = document.getElementById('save-files').getBoundingClientRect();
        return { others, controls: [controls.top, controls.bottom, controls.width] };
      });
      check(`every point below the top band is the game's at ${width} x ${height}`,
            found.others.length === 0, `${found.others.length}: ${found.others.slice(0, 8).join('; ')}`);
      check(`the save controls show inside the top band at ${width} x ${height}`,
            found.controls[2] > 0 && found.controls[0] >= 0 && found.controls[1] <= 140, JSON.stringify(found.controls));
      await d.screenshot(shot(`play-area-${width}x${height}`));
    }
  } finally {
    await d.pageSize(WIDTH, HEIGHT);
  }
}

export default { name: 'playArea', run: playArea };
