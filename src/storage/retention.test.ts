import { describe, expect, it } from 'vitest';
import { expiredDays } from './retention';
import type { DaySummary } from './retention';

const at = (iso: string) => Date.parse(iso);
/** `count` consecutive UTC days from `first` (YYYY-MM-DD). */
function days(first: string, count: number): string[] {
  const start = Date.parse(`${first}T00:00:00.000Z`);
  return Array.from({ length: count }, (_, i) => new Date(start + i * 86_400_000).toISOString().slice(0, 10));
}
/** Days that hold bets, each last written at noon of its own day. */
const worked = (dates: string[]): DaySummary[] =>
  dates.map((date) => ({ date, empty: false, updatedAt: at(`${date}T12:00:00.000Z`) }));
/** Days written with nothing in them (an older page wrote one for every date the clock showed). */
const empty = (dates: string[]): DaySummary[] => dates.map((date) => ({ date, empty: true, updatedAt: at(`${date}T12:00:00.000Z`) }));
const writtenAt = (date: string, iso: string): DaySummary => ({ date, empty: false, updatedAt: at(iso) });

const WEEK_AND_A_DAY = worked(days('2025-01-24', 8)); // 24 to 31 January
const LAST_WEEK = worked(days('2025-01-25', 7)); // 25 to 31 January
const NOW = '2025-01-31T10:00:00.000Z';
const NONE = new Set<string>();

describe('expiredDays', () => {
  it.each<[string, DaySummary[], string, Set<string>, string[]]>([
    ['clock correct: the day before the last seven goes', WEEK_AND_A_DAY, NOW, NONE, ['2025-01-24']],
    ['clock correct, at 00:00 UTC the seventh day back still stays', WEEK_AND_A_DAY, '2025-01-31T00:00:00.000Z', NONE, []],
    ['a day ahead: no more than with the clock correct', WEEK_AND_A_DAY, '2025-02-01T10:00:00.000Z', NONE, ['2025-01-24']],
    // The day such a clock opens is a newer day too, once it holds something.
    ['a day ahead, with a day worked on there', [...WEEK_AND_A_DAY, ...worked(['2025-02-01'])], '2025-02-01T10:00:00.000Z', NONE, ['2025-01-25', '2025-01-24']],
    ['a year ahead, five days and the day it opened', [...worked(days('2025-01-27', 5)), ...worked(['2026-01-31'])], '2026-01-31T10:00:00.000Z', NONE, []],
    ['a year ahead, eight days', WEEK_AND_A_DAY, '2026-01-31T10:00:00.000Z', NONE, ['2025-01-24']],
    ['gaps: old days stay while fewer than seven newer ones exist', worked(['2025-01-01', '2025-01-05', '2025-01-10', '2025-01-20', '2025-01-31']), NOW, NONE, []],
    ['gaps: past the seven newest, old days go', worked([...days('2025-01-01', 10), '2025-01-31']), NOW, NONE, ['2025-01-04', '2025-01-03', '2025-01-02', '2025-01-01']],
    ['gaps: seven newer days, however far back, let an old day go', worked([...days('2025-01-10', 7), '2025-01-31']), NOW, NONE, ['2025-01-10']],
    ['texts that are not dates are never removed and count for nothing', worked(['notes', '2025-1-2', '2025-02-30', '', 'x', 'y', 'z', '2025-01-01', '2025-01-31']), NOW, NONE, []],
    // Empty days are no newer days.
    ['seven empty days a clock jumped through push no day out', [...WEEK_AND_A_DAY, ...empty(days('2026-02-01', 7))], '2026-02-07T10:00:00.000Z', NONE, ['2025-01-24']],
    ['an empty day among the seven newest leaves the day before them', [...worked(['2025-01-24']), ...LAST_WEEK.filter((d) => d.date !== '2025-01-28'), ...empty(['2025-01-28'])], NOW, NONE, []],
    ['an empty day before the seven newest goes as any other', [...empty(['2025-01-24']), ...LAST_WEEK], NOW, NONE, ['2025-01-24']],
    // A day this run put bets in stays, whatever its date.
    ['a day worked on in this run stays', WEEK_AND_A_DAY, NOW, new Set(['2025-01-24']), []],
    ['bets saved with the clock far behind, in this run', [...worked(['2000-01-01']), ...LAST_WEEK], NOW, new Set(['2000-01-01']), []],
    ['bets saved with the clock far behind, in an earlier run', [...worked(['2000-01-01']), ...LAST_WEEK], NOW, NONE, ['2000-01-01']],
    // Written after its own day (the page wrote it again once the clock was corrected): seven days from that write.
    ['a day written again after its date, a day ago', [writtenAt('2000-01-01', '2025-01-30T10:00:00.000Z'), ...LAST_WEEK], NOW, NONE, []],
    ['a day written again after its date, exactly seven days ago', [writtenAt('2000-01-01', '2025-01-24T10:00:00.000Z'), ...LAST_WEEK], NOW, NONE, []],
    ['a day written again after its date, more than seven days ago', [writtenAt('2000-01-01', '2025-01-24T09:59:59.999Z'), ...LAST_WEEK], NOW, NONE, ['2000-01-01']],
    ['a write in the minute after its midnight is the ordinary one', [writtenAt('2025-01-24', '2025-01-25T00:00:59.000Z'), ...LAST_WEEK], NOW, NONE, ['2025-01-24']],
    ['a day whose last write is unknown', [{ date: '2025-01-24', empty: false, updatedAt: null }, ...LAST_WEEK], NOW, NONE, ['2025-01-24']],
  ])('%s', (_, stored, now, kept, expected) => {
    expect(expiredDays(stored, at(now), kept)).toEqual(expected);
  });
});
