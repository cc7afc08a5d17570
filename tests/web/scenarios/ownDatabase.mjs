// The save's own database: named for the game; a save an earlier version
// kept in the shared /data database is moved into it and played; a file the
// game refuses stays there, unread and unchanged.
import { cannot, check } from '../context.mjs';
import { look, playing, storage } from '../page.mjs';

async function ownDatabase(d, h) {
  const { blank, makeSaveOf } = h;
  await blank();
  const names = await d.eval(storage.names);
  if (names === null) cannot('the database name', 'indexedDB.databases() is missing');
  else check("the save's database is named for the game", names.includes('tappaloo-save') && !names.includes('/data'),
             JSON.stringify(names));

  await blank();
  await d.eval(storage.plantEarlier, Array.from(makeSaveOf(4242)));
  check('the main screen with an earlier save', await playing(d));
  check('the earlier save plays', (await h.score(look(d))) === 4242, `got ${await h.score(look(d))}`);
  await blank();
  check('and is stored in the game\'s own database', h.decode(await d.eval(storage.read), 'score') === 4242);
  const foreign = Array.from(Buffer.from('another game\'s file\n'));
  await d.eval(storage.plantEarlier, foreign);
  check('the main screen beside a foreign file', await playing(d));
  check('a foreign file is not loaded', (await look(d).readSave()) === null);
  await blank();
  check('and stays as it was', JSON.stringify(await d.eval(storage.readEarlier)) === JSON.stringify(foreign));
}

// The storage script's own choices of database: the same in every engine.
export default { name: 'ownDatabase', run: ownDatabase, also: 'keeps', engines: ['chromium'] };
