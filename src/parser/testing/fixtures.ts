// Inputs shared by the tests and the benchmarks.

// One customer message per entry: every format, with names, notes and blank lines between.
const MESSAGES: readonly string[] = [
  '张三：\n01.02.03各100\n5,10,15各50米',
  '李四\n43/200\n18/950米',
  '王五：10.1500米\n49.25.5米',
  '14、15、38各2米\n49、48、47各25.5',
  '01 02 03各100\n20 25各200米',
  '生肖龙各50\n生肖虎100米',
  '龙100 马200',
  '包马200\n包马羊鸡各40元',
  '包牛羊龙狗各号10米\n马各号50元',
  '猪蛇兔20一肖',
  '（备注）谢谢老板',
  '',
  '赵六\n01-02/03，04各 数 5 米',
  '龙马各50',
];

/** A paste of about `lines` lines in mixed formats. */
export function realisticPaste(lines: number): string {
  const out: string[] = [];
  for (let i = 0; out.length < lines; i++) out.push(...MESSAGES[i % MESSAGES.length].split('\n'));
  return out.slice(0, lines).join('\n');
}

/** Inputs on which a backtracking search of the written patterns takes super-linear time. */
export const PATHOLOGICAL_INPUTS: ReadonlyArray<{ name: string; text: string }> = [
  { name: '10,000 characters of 1、 repeated', text: '1、'.repeat(5000) },
  { name: '10,000 characters of 1、 repeated, then a hongkong bet', text: `${'1、'.repeat(5000)}\n1、2各10` },
  { name: '20,000 characters of digits and separators without 各', text: '01.02 03,04/05-06 '.repeat(1112).slice(0, 20000) },
  { name: '20,000 digits without 各', text: '1'.repeat(20000) },
  { name: '20,000-character line of signs without 各', text: '龙马蛇'.repeat(6667).slice(0, 20000) },
  { name: '20,000-character line with one sign and no 各', text: `龙${'ab 12 '.repeat(3333)}`.slice(0, 20000) },
  { name: 'long prefix before 一肖', text: `${'谢'.repeat(20000)}猪20一肖` },
  { name: 'long prefix without an amount before 一肖', text: `${'猪'.repeat(20000)}一肖` },
  // The slowest shapes of chat lines: runs of 改 (a correction word only between amounts),
  // runs of white space (where cut bets are shown again), times and notations set apart.
  { name: '20,000 characters of 改', text: '改'.repeat(20000) },
  { name: '20,000 characters of 改 between two bets', text: `43/200${'改'.repeat(19988)}43/300` },
  { name: 'a time, 20,000 spaces and a word', text: `12:30${' '.repeat(20000)}谢谢` },
  { name: 'a slash, 20,000 spaces and a magnitude', text: `/${' '.repeat(20000)}1千` },
  { name: 'a bet, 20,000 spaces and a bet', text: `43/200${' '.repeat(20000)}01.02各100` },
  { name: '取, 20,000 spaces and a bet', text: `取${' '.repeat(20000)}43/200` },
  { name: 'a name, 20,000 tabs and a word', text: `张三${'\t'.repeat(20000)}谢谢` },
  { name: '3,400 times on one line', text: '12:30 '.repeat(3400) },
  { name: '3,400 distinct times and dates on one line', text: Array.from({ length: 3400 }, (_, i) => (i % 2 === 0 ? `${Math.floor(i / 120) % 24}:${String((i / 2) % 60).padStart(2, '0')}` : `2026-${(i % 12) + 1}-${(i % 28) + 1}`)).join(' ').slice(0, 20000) },
  { name: '2,800 notations on one line', text: '01.02各1千 '.repeat(2800).slice(0, 20000) },
  { name: '4,000 spoken amounts on one line', text: '01各1块五 '.repeat(4000).slice(0, 20000) },
  { name: '4,000 mentions on one line', text: '@阿狗 '.repeat(4000).slice(0, 20000) },
  { name: '20,000 characters of Chinese numerals', text: '一二三四五六七八九十'.repeat(2000) },
];

/** A plain line of bets of about `length` characters: what the slowest shapes are measured against. */
export function plainLine(length: number): string {
  return '01.02各100 43/200 龙100 '.repeat(Math.ceil(length / 20)).slice(0, length);
}
