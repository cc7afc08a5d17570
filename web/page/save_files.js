// The save as a file the player keeps: downloaded byte for byte, or brought
// back (checked by the game before it replaces anything), from the controls
// in the top band and from the damaged save's ways on. Part of the page (see
// messages.js).
Object.assign(page, {
  downloadSave() {
    // Without the game's own script (its files did not come whole), the save
    // as the browser's database holds it.
    const storage = window.Module && Module.tappalooStorage;
    const stored = window.tappalooFiles ? tappalooFiles.storedSave() : Promise.resolve(null);
    (storage && storage.newestSave ? storage.newestSave() : stored).then((bytes) => {
      if (!bytes) {
        page.notice('Henüz bir kayıt yok: önce biraz oynayın.', 'UYARI: indirilecek kayit yok');
        return;
      }
      page.keepFile(bytes, 'tappaloo-save');
    });
  },
  // Bytes handed to the browser as a download, named for the day.
  keepFile(bytes, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name + '-' + new Date().toISOString().slice(0, 10) + '.txt';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => { URL.revokeObjectURL(link.href); }, 60000);
  },
  // A damaged save kept aside in the browser: its bytes offered beside the
  // save controls ("Bozuk kaydı indir").
  offerDamagedCopy(bytes) {
    const button = document.getElementById('save-damaged-copy');
    button.onclick = () => { page.keepFile(bytes, 'tappaloo-bozuk-kayit'); };
    button.hidden = false;
  },
  // The height of the game's top band, where a press means nothing to the
  // game: the save controls stay inside it.
  placeTopBand(height) {
    document.documentElement.style.setProperty('--top-band', height + 'px');
  },
  // The browser's file picker for a save file (uploadSave takes what is picked).
  pickSave() {
    document.getElementById('save-file').click();
  },
  uploadSave(file) {
    if (!file) return;
    const refused = (why) => {
      page.notice('Kayıt yüklenemedi: ' + why, 'UYARI: kayit dosyasi reddedildi: ' + file.name);
    };
    // Larger than any save: refused unread.
    if (file.size > Module.tappalooStorage.maxSaveBytes) {
      refused('Bu dosya bir Tappaloo kaydı olamayacak kadar büyük. Şu anki kaydınız olduğu gibi duruyor.');
      return;
    }
    file.arrayBuffer().then((buffer) => Module.tappalooStorage.replaceSave(new Uint8Array(buffer))).then((result) => {
      if (!result.ok) { refused(result.why); return; }
      page.notice('Kayıt yüklendi: oyun bu kayıttan yeniden başlıyor.', 'kayit dosyasi yuklendi: ' + file.name);
      location.reload();
    }, (e) => { refused(String(e)); });
  },
});
document.getElementById('save-download').onclick = page.downloadSave;
document.getElementById('save-upload').onclick = page.pickSave;
document.getElementById('save-file').onchange = () => {
  const input = document.getElementById('save-file');
  const file = input.files && input.files[0];
  page.uploadSave(file);
  input.value = '';
};
