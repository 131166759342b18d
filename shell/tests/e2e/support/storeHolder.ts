// Another process that holds the day store's file for writing (`BEGIN EXCLUSIVE` in the sqlite3
// command line), so each store call waits there until it lets go, or fails as busy.
import { spawn } from 'node:child_process';

export interface StoreHolder {
  /** Lets go of the file; answers once the holder has ended. */
  release(): Promise<void>;
}

export async function holdStore(file: string): Promise<StoreHolder> {
  const holder = spawn('sqlite3', [file], { stdio: ['pipe', 'pipe', 'ignore'] });
  const ended = new Promise<void>((ok) => holder.once('exit', () => ok()));
  const held = new Promise<void>((ok) => holder.stdout.on('data', (d: Buffer) => d.toString().includes('held') && ok()));
  holder.stdin.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
  await held;
  return {
    release: () => {
      holder.stdin.end('ROLLBACK;\n.quit\n');
      return ended;
    },
  };
}
