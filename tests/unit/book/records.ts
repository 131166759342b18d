// Tiny record factories for the book's tests (not part of the page bundle: only tests import it).
import type { AdjustmentRecord, ParsedBet } from '../../../src/types';

let serial = 0;

export function bet(number: number, amount: number): ParsedBet {
  serial += 1;
  return { id: `bet_1700000000000_t${serial}`, number, amount, odds: 48, type: 'each', timestamp: 1700000000000 };
}

export function adjustment(number: number, adjustmentAmount: number): AdjustmentRecord {
  serial += 1;
  return { id: `adjustment-${number}-1700000000000-t${serial}`, number, adjustmentAmount, timestamp: 1700000000000 };
}
