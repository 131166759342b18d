import { describe, expect, it, vi } from 'vitest';
import { adjustment, bet } from '../../tests/unit/book/records';
import { BetBook } from './betBook';
import type { BetBookDeps } from './betBook';

function makeBook(deps: Partial<BetBookDeps> = {}) {
  const store = { updateBets: vi.fn(), clearTodayData: vi.fn() };
  const showMessage = vi.fn();
  const log = { log: vi.fn(), error: vi.fn() };
  const book = new BetBook({ store, showMessage, log, now: () => 1700000000000, ...deps });
  return { book, store, showMessage, log, view: () => book.getView() };
}

/** A book with confirmed bets and nothing alerted yet (restore alerts nothing). */
function bookWith(bets = [bet(5, 100)], deps: Partial<BetBookDeps> = {}) {
  const made = makeBook(deps);
  made.book.restore({ bets, odds: 48, adjustmentRecords: [] });
  return made;
}

describe('preview and confirmation', () => {
  it('shows a parse as preview, confirms it after the saved bets and stores all three parts', () => {
    const { book, store, view } = bookWith([bet(1, 10)]);
    const adj = adjustment(2, 5);
    book.handleBetAmountChange(2, 5, 'increase');
    store.updateBets.mockClear();
    const parsed = [bet(3, 30)];
    book.handleBetsUpdate(parsed);
    expect(view()).toMatchObject({ isPreviewMode: true, previewBets: parsed });
    expect(view().allBets.map((b) => b.number)).toEqual([1, 3]);
    expect(store.updateBets).not.toHaveBeenCalled();

    book.handleConfirmBets();
    expect(view()).toMatchObject({ isPreviewMode: false, previewBets: [] });
    expect(view().savedBets.map((b) => b.number)).toEqual([1, 3]);
    expect(store.updateBets).toHaveBeenCalledTimes(1);
    const [bets, odds, adjustments] = store.updateBets.mock.calls[0];
    expect(bets.map((b: { number: number }) => b.number)).toEqual([1, 3]);
    expect(odds).toBe(48);
    expect(adjustments).toHaveLength(1);
    expect(adjustments[0]).toMatchObject({ number: adj.number, adjustmentAmount: 5 });
  });

  it('adds the same parse twice when it is confirmed twice', () => {
    const { book, view } = makeBook();
    for (let i = 0; i < 2; i++) {
      book.handleBetsUpdate([bet(7, 10)]);
      book.handleConfirmBets();
    }
    expect(view().savedBets).toHaveLength(2);
  });

  it('does nothing at all when confirming without preview bets', () => {
    const { book, store, view } = bookWith();
    book.handleSimulate(5);
    const before = view();
    book.handleConfirmBets();
    expect(view()).toBe(before);
    expect(store.updateBets).not.toHaveBeenCalled();
  });

  it('cancels a preview without storing anything', () => {
    const { book, store, view } = bookWith();
    book.handleBetsUpdate([bet(9, 10)]);
    book.handleCancelPreview();
    expect(view()).toMatchObject({ isPreviewMode: false, previewBets: [] });
    expect(view().allBets).toHaveLength(1);
    expect(store.updateBets).not.toHaveBeenCalled();
  });

  it.each([
    { name: 'preview included', saved: [100], preview: [50], changes: [-30], total: 120 },
    // (0.1 + 0.2) + 0.3 would give 0.6000000000000001: stakes and adjustments are summed apart.
    { name: 'stakes summed apart from adjustments', saved: [0.1], preview: [], changes: [0.2, 0.3], total: 0.6 },
  ])('sums bets and adjustments of what is shown: $name', ({ saved, preview, changes, total }) => {
    const { book, view } = bookWith(saved.map((amount, i) => bet(i + 1, amount)));
    for (const change of changes) book.handleBetAmountChange(9, Math.abs(change), change < 0 ? 'decrease' : 'increase');
    if (preview.length > 0) book.handleBetsUpdate(preview.map((amount, i) => bet(i + 20, amount)));
    expect(view().totalAmountWithAdjustments).toBe(total);
    expect(view().analysisResult.totalBets).toBe(total);
  });
});

describe('simulation and highlight', () => {
  it.each([
    ['a parse', (b: BetBook) => b.handleBetsUpdate([bet(2, 1)])],
    ['a confirmation', (b: BetBook) => (b.handleBetsUpdate([bet(2, 1)]), b.handleConfirmBets())],
    ['a cancel', (b: BetBook) => b.handleCancelPreview()],
    ['an adjustment', (b: BetBook) => b.handleBetAmountChange(2, 1, 'increase')],
    ['a reset', (b: BetBook) => b.resetAllData()],
    ['drawing 0', (b: BetBook) => b.handleSimulate(0)],
  ])('clears the result and the highlight on %s', (_, act) => {
    const { book, view } = bookWith();
    book.handleSimulate(5);
    if (view().isPreviewMode) book.handleCancelPreview();
    book.handleSimulate(5);
    act(book);
    expect(view()).toMatchObject({ simulationResult: null, highlightedNumber: null });
  });

  it('answers a draw from the analysis and keeps the highlight through an odds change', () => {
    const { book, store, view } = bookWith([bet(5, 100)]);
    book.handleSimulate(5);
    expect(view()).toMatchObject({ simulationResult: { drawnNumber: 5, profitLoss: -4700 }, highlightedNumber: 5 });
    book.handleOddsChange(40);
    expect(view()).toMatchObject({ odds: 40, simulationResult: null, highlightedNumber: 5 });
    expect(store.updateBets).toHaveBeenCalledWith(view().savedBets, 40, view().adjustmentRecords);
    expect(book.simulateDrawing(5)).toBe(100 - 4000);
  });

  it('opens the simulation and simulates only with bets; closing keeps the result', () => {
    const empty = makeBook();
    empty.book.openSimulation();
    empty.book.handleSimulate(5);
    expect(empty.view()).toMatchObject({ isSimulationModalOpen: false, simulationResult: null });

    const { book, view } = bookWith();
    book.openSimulation();
    book.handleSimulate(7);
    book.closeSimulation();
    expect(view()).toMatchObject({ isSimulationModalOpen: false, simulationResult: { drawnNumber: 7 } });
  });
});

describe('adjustments', () => {
  it('makes a signed record with its id and stores it with the bets and odds', () => {
    const { book, store, log, view } = bookWith();
    book.handleOddsChange(45);
    book.handleBetAmountChange(12, 80, 'decrease');
    const record = view().adjustmentRecords[0];
    expect(record).toMatchObject({ number: 12, adjustmentAmount: -80, timestamp: 1700000000000 });
    expect(record.id).toMatch(/^adjustment-12-1700000000000-[0-9a-z]{9}$/);
    expect(store.updateBets).toHaveBeenLastCalledWith(view().savedBets, 45, [record]);
    expect(log.log).toHaveBeenCalledWith('App: 收到金额调整请求', { number: 12, adjustmentAmount: 80, operation: 'decrease' });
    expect(log.log).toHaveBeenCalledWith('App: 创建新的调整记录', record);
  });
});

describe('reset', () => {
  it('empties the day, stores empty lists with the current odds, and leaves odds, threshold and an open alert', () => {
    const { book, store, view } = bookWith([bet(5, 2000)]);
    book.handleOddsChange(42);
    book.setHighAmountThreshold(1500);
    book.handleBetAmountChange(5, 1, 'increase');
    expect(view().isHighAmountAlertOpen).toBe(true);
    book.handleBetsUpdate([bet(1, 1)]);
    book.resetAllData();
    expect(view()).toMatchObject({
      savedBets: [],
      previewBets: [],
      isPreviewMode: false,
      adjustmentRecords: [],
      odds: 42,
      highAmountThreshold: 1500,
      isHighAmountAlertOpen: true,
      alertNumbers: [{ number: 5, amount: 2001 }],
    });
    expect(view().alertedNumbers.size).toBe(0);
    expect(store.clearTodayData).toHaveBeenCalledWith(42);
  });
});

describe('high-amount alerts', () => {
  it('orders items by amount, ties by ascending number', () => {
    const { book, view } = makeBook();
    book.handleBetsUpdate([bet(30, 2000), bet(8, 1500), bet(4, 999), bet(2, 1000), bet(2, 500)]);
    book.handleConfirmBets();
    expect(view().alertNumbers).toEqual([
      { number: 30, amount: 2000 },
      { number: 2, amount: 1500 },
      { number: 8, amount: 1500 },
    ]);
    expect(view().isHighAmountAlertOpen).toBe(true);
  });

  it('alerts a number once until reset, while later numbers form their own alert', () => {
    const { book, view } = makeBook();
    book.handleBetsUpdate([bet(5, 1000)]);
    book.handleConfirmBets();
    book.closeHighAmountAlert();
    book.setHighAmountThreshold(10);
    book.handleBetsUpdate([bet(5, 500)]);
    book.handleConfirmBets();
    expect(view().isHighAmountAlertOpen).toBe(false);
    book.handleBetsUpdate([bet(6, 20)]);
    book.handleConfirmBets();
    expect(view().alertNumbers).toEqual([{ number: 6, amount: 20 }]);
    book.closeHighAmountAlert();
    book.resetAllData();
    book.handleBetsUpdate([bet(5, 20)]);
    book.handleConfirmBets();
    expect(view()).toMatchObject({ isHighAmountAlertOpen: true, alertNumbers: [{ number: 5, amount: 20 }] });
  });

  it('counts adjustments but never preview bets', () => {
    const { book, view } = bookWith([bet(3, 900)]);
    book.handleBetsUpdate([bet(3, 500)]);
    book.handleBetAmountChange(3, 50, 'increase');
    expect(view().isHighAmountAlertOpen).toBe(false);
    book.handleBetAmountChange(3, 50, 'increase');
    expect(view().alertNumbers).toEqual([{ number: 3, amount: 1000 }]);
  });

  it('alerts a restored number at the first confirmation after the start', () => {
    const { book, view } = bookWith([bet(11, 1200)]);
    expect(view().isHighAmountAlertOpen).toBe(false);
    book.handleBetsUpdate([bet(1, 1)]);
    book.handleConfirmBets();
    expect(view().alertNumbers).toEqual([{ number: 11, amount: 1200 }]);
  });

  it.each([
    ['switched off', (b: BetBook) => b.setHighAmountAlertEnabled(false)],
    ['threshold 0', (b: BetBook) => b.setHighAmountThreshold(0)],
  ])('alerts and marks nothing when %s, and switching back re-examines nothing', (_, disable) => {
    const { book, view } = makeBook();
    disable(book);
    book.handleBetsUpdate([bet(5, 5000)]);
    book.handleConfirmBets();
    expect(view()).toMatchObject({ isHighAmountAlertOpen: false, alertNumbers: [] });
    book.setHighAmountAlertEnabled(true);
    book.setHighAmountThreshold(1000);
    expect(view().isHighAmountAlertOpen).toBe(false);
    book.handleBetAmountChange(9, 1, 'increase');
    expect(view().alertNumbers).toEqual([{ number: 5, amount: 5000 }]);
  });
});

describe('restore', () => {
  it('restores once, writes nothing back and alerts nothing', () => {
    const { book, store, view } = makeBook();
    const bets = [bet(5, 3000)];
    const adjustments = [adjustment(5, 10)];
    book.restore({ bets, odds: 40, adjustmentRecords: adjustments });
    book.restore({ bets: [bet(1, 1)], odds: 30, adjustmentRecords: [] });
    expect(view()).toMatchObject({ savedBets: bets, odds: 40, adjustmentRecords: adjustments, dailyDataLoaded: true });
    expect(view().isHighAmountAlertOpen).toBe(false);
    expect(store.updateBets).not.toHaveBeenCalled();
    expect(store.clearTodayData).not.toHaveBeenCalled();
  });

  it.each([
    { odds: 0, expected: 48 },
    { odds: undefined, expected: 48 },
    { odds: 30, expected: 30 },
  ])('takes stored odds $odds as $expected', ({ odds, expected }) => {
    const { book, view } = makeBook();
    book.restore({ bets: [], odds, adjustmentRecords: [] });
    expect(view().odds).toBe(expected);
  });
});

describe('a stored day brought in by a change of date', () => {
  it('replaces what the book shows, keeps the preview, writes nothing and alerts the new day afresh', () => {
    const { book, store, view } = bookWith([bet(5, 1500)]);
    book.handleBetsUpdate([bet(1, 1)]);
    book.handleConfirmBets();
    expect(view().alertedNumbers).toEqual(new Set([5]));
    book.handleSimulate(5);
    const preview = [bet(2, 2)];
    book.handleBetsUpdate(preview);
    store.updateBets.mockClear();

    const bets = [bet(5, 1200)];
    const adjustments = [adjustment(5, -100)];
    book.loadDay({ bets, odds: 40, adjustmentRecords: adjustments });
    expect(view()).toMatchObject({
      savedBets: bets, odds: 40, adjustmentRecords: adjustments, simulationResult: null, highlightedNumber: null, previewBets: preview,
    });
    expect(view().allBets.map((b) => b.number)).toEqual([5, 2]);
    expect(store.updateBets).not.toHaveBeenCalled();
    expect(store.clearTodayData).not.toHaveBeenCalled();

    book.handleConfirmBets();
    expect(store.updateBets).toHaveBeenCalledWith([...bets, ...preview], 40, adjustments);
    expect(view().alertNumbers).toEqual([{ number: 5, amount: 1100 }]);
  });

  it.each([
    { name: 'an empty day', day: { bets: [], odds: 48, adjustmentRecords: [] } },
    { name: 'a day without odds or lists', day: {} },
  ])('empties the book for $name', ({ day }) => {
    const { book, view } = bookWith([bet(5, 100)]);
    book.handleOddsChange(30);
    book.handleBetAmountChange(5, 10, 'increase');
    book.loadDay(day);
    expect(view()).toMatchObject({ savedBets: [], odds: 48, adjustmentRecords: [], hasData: false });
  });
});

describe('export and feedback', () => {
  it('refuses to export without bets', async () => {
    const exportToExcel = vi.fn();
    const { book, showMessage } = makeBook({ exportToExcel });
    await book.handleExport();
    expect(showMessage).toHaveBeenCalledWith('没有数据可导出');
    expect(exportToExcel).not.toHaveBeenCalled();
  });

  it('exports the analysis including the preview, and shows one message when the export fails', async () => {
    const exportToExcel = vi.fn().mockRejectedValueOnce(new Error('导出Excel文件失败，请重试'));
    const { book, showMessage, log, view } = bookWith([bet(1, 10)], { exportToExcel });
    book.handleBetsUpdate([bet(2, 20)]);
    await book.handleExport();
    expect(exportToExcel).toHaveBeenCalledWith(view().analysisResult);
    expect(view().analysisResult.totalBets).toBe(30);
    expect(showMessage).toHaveBeenCalledWith('导出Excel失败，请重试');
    expect(log.error).toHaveBeenCalledWith('导出Excel失败:', expect.any(Error));
    await book.handleExport();
    expect(showMessage).toHaveBeenCalledTimes(1);
  });

  it('passes a feedback failure on unchanged', async () => {
    const sendContact = vi.fn().mockRejectedValueOnce('offline').mockResolvedValueOnce('webhook');
    const { book, log } = makeBook({ sendContact });
    const form = { wechat: '', email: 'a@b.c', subject: 's', message: 'm' };
    await expect(book.handleContactSubmit(form)).rejects.toBe('offline');
    expect(log.error).toHaveBeenCalledWith('联系表单发送失败:', 'offline');
    await expect(book.handleContactSubmit(form)).resolves.toBe('webhook');
    expect(log.log).toHaveBeenCalledWith('联系表单发送成功:', form);
  });
});
