// The page (web/shell.html) is built from these scripts, loaded in order
// before the game's own script: messages.js, downloads.js, versions.js,
// save_files.js, module.js. They share one record, `page`, which the game's
// platform scripts reach as Module.tappalooPage (its calls are listed in
// src/platform/web/storage.js). The service worker (sw.js) keeps them with
// the rest of a version's files.
//
// This one: the messages that stop the game or warn, over the page, in the
// game's own red, yellow and white.
const page = {
  stopped: false,
  // A clear stop instead of a black page; the first reason is the one
  // shown. buttons: [label, what it does] pairs.
  stop(id, title, text, log, buttons) {
    if (page.stopped) return;
    page.stopped = true;
    page.downloaded();
    document.getElementById('save-files').className = '';
    console.error(log);
    const box = page.box(id, title, text, buttons || []);
    document.body.appendChild(box);
  },
  box(id, title, text, buttons) {
    const box = document.createElement('div');
    box.id = id;
    box.className = 'refusal';
    box.innerHTML = '<h2></h2><p></p>';
    box.firstChild.textContent = title;
    box.lastChild.textContent = text;
    buttons.forEach((b) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = b[0];
      button.onclick = b[1];
      box.appendChild(button);
    });
    return box;
  },
  // A question over the page until it is answered: {answer, close}.
  ask(q) {
    console.warn(q.log);
    page.downloaded();
    let answered;
    const answer = new Promise((done) => { answered = done; });
    const box = page.box(q.id, q.title, q.text, q.buttons.map((b) => [b[0], () => { answered(b[1]); }]));
    document.body.appendChild(box);
    return { answer, close() { box.remove(); } };
  },
  notice(text, log) {
    console.warn(log);
    const box = document.createElement('div');
    box.id = 'notice';
    box.textContent = text;
    document.body.appendChild(box);
    setTimeout(() => { box.style.opacity = '0'; }, 8000);
    setTimeout(() => { box.remove(); }, 9500);
  },
  noWebGL() {
    page.stop('no-webgl', 'Grafik Başlatılamadı!',
      'Bu tarayıcı WebGL açamıyor. Donanım hızlandırmayı ya da WebGL\'i açın veya başka bir tarayıcı deneyin.',
      'HATA: WebGL baslatilamadi');
  },
  hasWebGL() {
    try {
      const c = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && (c.getContext('webgl2') || c.getContext('webgl')));
    } catch (e) { return false; }
  },
};
