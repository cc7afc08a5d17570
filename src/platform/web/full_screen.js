// F11's full screen in the browser: the whole page, through the page's
// Fullscreen API (the canvas fills the page as always, so its size and its
// backing store follow the screen's through the page's resize). The game
// asks during the frame after the key, still inside the key's user
// activation; a browser that refuses says so on the console only.
//
// | call                        | from -> to   | promise                                   |
// |-----------------------------|--------------|-------------------------------------------|
// | tappalooFullScreen.toggle() | game -> here | the page enters full screen, or leaves it |
Module.tappalooFullScreen = {
  toggle() {
    const doc = document;
    const failed = (e) => { console.warn('tam ekran degismedi: ' + e); };
    try {
      let asked;
      if (doc.fullscreenElement || doc.webkitFullscreenElement) {
        asked = (doc.exitFullscreen || doc.webkitExitFullscreen).call(doc);
      } else {
        const page = doc.documentElement;
        const ask = page.requestFullscreen || page.webkitRequestFullscreen;
        if (!ask) { failed('bu tarayicida yok'); return; }
        asked = ask.call(page);
      }
      if (asked && asked.catch) asked.catch(failed);
    } catch (e) { failed(e); }
  },
};
