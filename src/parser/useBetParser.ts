// The bet entry panel's parser state: a thin hook over NewBetParser.
import { useCallback, useMemo, useState } from 'react';
import type { ParsedBet, ValidationError } from '../types';
import { parserText as t } from '../strings/parser';
import { NewBetParser } from './NewBetParser';

export interface BetParserState {
  bets: ParsedBet[];
  errors: ValidationError[];
  isValid: boolean;
  parseBetsFromInput: (text: string) => Promise<void>;
  clearBets: () => void;
  addBet: (bet: ParsedBet) => void;
  removeBet: (index: number) => void;
  updateBet: (index: number, bet: ParsedBet) => void;
}

export function useBetParser(): BetParserState {
  const parser = useMemo(() => new NewBetParser(), []);
  const [bets, setBets] = useState<ParsedBet[]>([]);
  const [errors, setErrors] = useState<ValidationError[]>([]);

  const parseBetsFromInput = useCallback(async (text: string) => {
    try {
      const result = await parser.parseBets(text);
      // New lists every time, so a panel watching them sees every parse.
      setBets([...result.bets]);
      setErrors([...(result.errors ?? [])]);
    } catch (error) {
      console.error('[useBetParser] 解析错误:', error);
      setErrors([{ field: 'general', message: t.parseFailedGeneral }]);
      setBets([]);
    }
  }, [parser]);

  const clearBets = useCallback(() => {
    setBets([]);
    setErrors([]);
  }, []);
  const addBet = useCallback((bet: ParsedBet) => setBets((list) => [...list, bet]), []);
  const removeBet = useCallback((index: number) => setBets((list) => list.filter((_, i) => i !== index)), []);
  const updateBet = useCallback(
    (index: number, bet: ParsedBet) => setBets((list) => list.map((old, i) => (i === index ? bet : old))),
    [],
  );

  return { bets, errors, isValid: errors.length === 0, parseBetsFromInput, clearBets, addBet, removeBet, updateBet };
}
