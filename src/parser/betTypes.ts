// Bet types this program does not take: the ordinary numbers (平特, 正码), combinations (二中二,
// 连肖), tails, heads and sums (尾, 头, 合), odd/even and big/small, and colours (红波). Their
// numbers and amounts look like a special-number bet's, so a line that names one would book
// the wrong stake; it books nothing, and the bookmaker settles it by hand. 特码, 特 and 特肖
// name the special number itself and stay read.

// Both scripts. A word that holds another comes first, so that the longer one is named.
const WORDS = [
  '自选不中', '自選不中', '七色波', '半单双', '半單雙', '二中二', '三中三', '三中二', '二全中', '三全中', '四全中',
  '二连肖', '三连肖', '四连肖', '五连肖', '二連肖', '三連肖', '四連肖', '五連肖', '二连尾', '三连尾', '二連尾', '三連尾',
  '平特肖', '平特尾', '平特', '平码', '平碼', '平肖', '正码', '正碼', '正特', '正肖', '特碰', '连肖', '連肖', '合肖',
  '连码', '連碼', '连尾', '連尾', '不中', '过关', '過關', '单双', '單雙', '大小', '红波', '紅波', '绿波', '綠波',
  '蓝波', '藍波', '半波', '尾数', '尾數', '头数', '頭數', '合数', '合數', '特合', '特尾', '特头', '特頭', '特大',
  '特小', '特单', '特單', '特双', '特雙', '家禽', '野兽', '野獸',
];

// 尾, 头 and 合 stand as a bet type right next to a number or to odd/even (「尾2/30」, 「2尾各10」,
// 「合单」); elsewhere they are ordinary words (「合计」, 「猪头」).
const NEXT_TO = '0-9０-９零〇一二三四五六七八九单單双雙';
const ONE_CHARACTER = `[尾头頭合](?=[${NEXT_TO}])|(?<=[${NEXT_TO}])[尾头頭合]`;
// Standing alone before a colon, as the head of the bets after it (「小：5 14 15各2」, 「大单：20/5」),
// these name a type too; inside a name they do not (「老大：」).
const HEADING = '(?<!\\S)(?:[大小][单單双雙]|[尾头頭合单單双雙大小波])(?=[ \\t\u3000]*[:：])';

const FIND = new RegExp(`${WORDS.join('|')}|${ONE_CHARACTER}|${HEADING}`);

// The first characters of the types: a line that holds none (most bet lines) holds no type, and
// one walk of it costs less than the search for the types.
const FIRST_CHARACTERS = new Uint8Array(0x10000);
for (const word of [...WORDS, ...'尾头頭合单單双雙大小波']) FIRST_CHARACTERS[word.charCodeAt(0)] = 1;

function mayHoldType(line: string): boolean {
  for (let i = 0; i < line.length; i++) if (FIRST_CHARACTERS[line.charCodeAt(i)] === 1) return true;
  return false;
}

/** The first bet type the program does not take named in the line, or null. */
export function unsupportedBetTypeIn(line: string): string | null {
  return mayHoldType(line) ? (FIND.exec(line)?.[0] ?? null) : null;
}
