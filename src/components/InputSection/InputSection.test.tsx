// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import * as React from 'react';
import type { ParsedBet, ValidationError } from '../../types';
import { ToastProvider } from '../ui/toast';

// The parser's state is steered by the test; everything else of the parser module is real.
const parserState = vi.hoisted(() => ({
  set: null as null | ((s: { bets: ParsedBet[]; errors: ValidationError[] }) => void),
}));
vi.mock('../../parser', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../../parser')>();
  const useBetParser = () => {
    const [state, setState] = React.useState<{ bets: ParsedBet[]; errors: ValidationError[] }>({
      bets: [],
      errors: [],
    });
    parserState.set = setState;
    return {
      ...state,
      isValid: state.errors.length === 0,
      parseBetsFromInput: async () => {},
      clearBets: () => setState({ bets: [], errors: [] }),
    };
  };
  return { ...actual, useBetParser };
});

const { InputSection } = await import('./InputSection');

afterEach(cleanup);

const bet = (number: number): ParsedBet => ({ id: `bet_${number}`, number, amount: 10, odds: 48, type: 'slash', timestamp: 0 });

function renderPanel(props: Partial<React.ComponentProps<typeof InputSection>> = {}) {
  const handlers = {
    onBetsUpdate: vi.fn(),
    onOddsChange: vi.fn(),
    onSimulateDrawing: vi.fn(),
    onResetData: vi.fn(),
    onConfirmBets: vi.fn(),
    onCancelPreview: vi.fn(),
  };
  const view = (extra: Partial<React.ComponentProps<typeof InputSection>>) => (
    <ToastProvider>
      <InputSection totalBets={0} isPreviewMode={false} allBets={[]} {...handlers} {...props} {...extra} />
    </ToastProvider>
  );
  const utils = render(view({}));
  return { handlers, rerender: (extra: Partial<React.ComponentProps<typeof InputSection>>) => utils.rerender(view(extra)) };
}

describe('InputSection', () => {
  it('hands each parse result over once, however often the page draws it again', () => {
    const { handlers, rerender } = renderPanel();
    const bets = [bet(43)];
    act(() => parserState.set!({ bets, errors: [] }));
    expect(handlers.onBetsUpdate).toHaveBeenCalledWith(bets);
    rerender({ onBetsUpdate: vi.fn(), totalBets: 10 });
    rerender({ totalBets: 20 });
    expect(handlers.onBetsUpdate).toHaveBeenCalledTimes(1);
    expect(screen.getAllByText('成功解析 1 条投注记录')).toHaveLength(1);
  });

  it('keeps the errors that came with bets in the box without a toast', () => {
    renderPanel();
    act(() =>
      parserState.set!({
        bets: [bet(1)],
        errors: [
          { field: 'number', message: 'A' },
          { field: 'amount', message: 'B' },
        ],
      }),
    );
    expect(screen.getByTestId('parse-errors').textContent).toBe('1. A\n2. B');
    expect(screen.queryAllByRole('status').map((t) => t.textContent)).toEqual(['成功解析 1 条投注记录']);
  });

  it('shows the odds in force and follows them when the page restores others', () => {
    const { handlers, rerender } = renderPanel({ odds: 48 });
    const field = screen.getByLabelText('赔率') as HTMLInputElement;
    expect(field.value).toBe('48');
    rerender({ odds: 30 });
    expect(field.value).toBe('30');
    fireEvent.change(field, { target: { value: '4' } });
    expect(handlers.onOddsChange).toHaveBeenLastCalledWith(4);
    expect(field.value).toBe('4');
  });

  it('lets odds that come from elsewhere replace the text being typed, and leaving keeps them', () => {
    const { handlers, rerender } = renderPanel({ odds: 48 });
    const field = screen.getByLabelText('赔率') as HTMLInputElement;
    field.focus();
    fireEvent.change(field, { target: { value: '46' } });
    rerender({ odds: 46 });
    rerender({ odds: 40 });
    expect(field.value).toBe('40');
    fireEvent.blur(field);
    expect(field.value).toBe('40');
    expect(handlers.onOddsChange.mock.calls).toEqual([[46]]);
  });

  it('ends the preview when its text is edited', () => {
    const { handlers, rerender } = renderPanel();
    const box = screen.getByLabelText('批量投注输入');
    fireEvent.change(box, { target: { value: '30/100' } });
    expect(handlers.onCancelPreview).not.toHaveBeenCalled();
    rerender({ isPreviewMode: true });
    fireEvent.change(box, { target: { value: '30/1000' } });
    expect(handlers.onCancelPreview).toHaveBeenCalledTimes(1);
  });

  it('asks for bets before simulating when there are only adjustments', () => {
    const { handlers } = renderPanel({ totalBets: 50, allBets: [] });
    fireEvent.click(screen.getByRole('button', { name: /模拟开奖/ }));
    expect(handlers.onSimulateDrawing).not.toHaveBeenCalled();
    expect(screen.getByText('请先输入投注数据')).toBeInTheDocument();
  });
});
