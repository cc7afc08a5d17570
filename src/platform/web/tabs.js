// One tab at a time on the save (part of the browser's storage script;
// storage.js has the states and the calls). A starting tab takes a Web Lock
// (or, where a browser has none, asks the tabs on a channel); where another
// tab plays, the player is asked, and "Burada oyna" has that tab save and
// stop, or takes the game from it after a while (it may be frozen or gone).
// The database's owner fences the old tab off from then on.
//
// Messages between tabs (BroadcastChannel CHANNEL), each {type, from: tab}:
// | type  | sent by                               | the receiver does                       | when none answers                       |
// |-------|---------------------------------------|-----------------------------------------|-----------------------------------------|
// | who   | a starting tab, where there are no     | the tab holding the game answers here   | after 300 ms the starting tab plays     |
// |       | Web Locks                              |                                         |                                         |
// | here  | the tab holding the game               | the starting tab knows the game is open | -                                       |
// |       |                                        | elsewhere and asks the player           |                                         |
// | give  | a tab whose player chose "Burada oyna" | the tab holding the game saves, stops   | after HANDOVER_MS the asking tab takes  |
// |       |                                        | (moved), and says given once its save   | the game (steals the lock)              |
// |       |                                        | is stored                               |                                         |
// | given | the tab that handed the game over      | the asking tab claims at once           | -                                       |

function heard(message) {
  const m = message.data || {};
  if (m.from === me) return;
  if (m.type === 'who' && holdsTheGame()) store.channel.postMessage({ type: 'here', from: me });
  else if (m.type === 'here' && store.waitingForHere) store.waitingForHere();
  else if (m.type === 'give' && holdsTheGame()) handOver();
  else if (m.type === 'given' && store.waitingForGiven) store.waitingForGiven();
}
// A Web Lock: 'taken', 'busy', or 'refused' (a browser blocking site data).
function lock(options) {
  return new Promise((done) => {
    let granted = false;
    try {
      navigator.locks.request(LOCK, options, (held) => {
        if (!held) {
          done('busy');
          return undefined;
        }
        granted = true;
        done('taken');
        return new Promise((release) => { store.releaseLock = release; });
      }).catch(() => {
        if (granted) become('moved', 'kilit baska sekmeye gecti');
        else done('refused');
      });
    } catch (e) {
      done('refused');
    }
  });
}
// Without locks: another tab playing answers on the channel.
function askAround() {
  if (!store.channel) return Promise.resolve('taken');
  return new Promise((done) => {
    let answered = false;
    store.waitingForHere = () => {
      if (!answered) { answered = true; store.waitingForHere = null; done('busy'); }
    };
    store.channel.postMessage({ type: 'who', from: me });
    setTimeout(() => {
      if (!answered) { answered = true; store.waitingForHere = null; done('taken'); }
    }, 300);
  });
}
// Asks the tab playing to save and stop; it may be frozen or gone.
function handedOver() {
  if (!store.channel) return later(300);
  return new Promise((done) => {
    const timer = setTimeout(done, HANDOVER_MS);
    store.waitingForGiven = () => { clearTimeout(timer); store.waitingForGiven = null; done(); };
    store.channel.postMessage({ type: 'give', from: me });
  });
}
function claimAmongTabs() {
  try {
    store.channel = new BroadcastChannel(CHANNEL);
    store.channel.onmessage = heard;
  } catch (e) {
    store.channel = null;
  }
  let locks = null;
  try { locks = navigator.locks || null; } catch (e) { locks = null; }
  const first = locks ? lock({ ifAvailable: true }) : askAround();
  return first.then((state) => {
    if (state === 'refused') {
      locks = null;
      return askAround();
    }
    return state;
  }).then((state) => {
    if (state !== 'busy') return undefined;
    const asked = page().ask({
      id: 'already-open', title: 'Oyun Zaten Açık!',
      text: 'Tappaloo bu tarayıcıda başka bir sekmede açık. Burada oynarsanız oyun ' +
            'o sekmede kaydedilip kapanır ve buradan devam eder.',
      buttons: [['Burada oyna', 'here']],
      log: 'HATA: oyun zaten acik: bu tarayicida baska bir sekme Tappaloo oynuyor',
    });
    return asked.answer.then(() => {
      asked.close();
      return handedOver();
    }).then(() => (locks ? lock({ steal: true }) : undefined));
  });
}
// Another tab asked for the game: save now, say so once it is stored, stop.
function handOver() {
  leave();
  const last = store.settled;
  become('moved', 'baska bir sekme oyunu istedi');
  last.then(() => {
    if (store.channel) store.channel.postMessage({ type: 'given', from: me });
  });
}
