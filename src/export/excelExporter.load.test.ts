import { afterEach, describe, expect, it, vi } from 'vitest';
import { analyzeProfitLoss } from '../analysis/profitLoss';
import { bet } from '../../tests/unit/book/records';
import { readBack } from '../../tests/unit/book/workbook';

const result = analyzeProfitLoss([bet(5, 100)], 48, []);

afterEach(() => {
  vi.doUnmock('xlsx');
  vi.resetModules();
});

describe('the workbook library, fetched at the first export', () => {
  it('is not loaded by the exporter itself: a workbook before the load fails', async () => {
    vi.resetModules();
    const { ExcelExporter } = await import('./excelExporter');
    expect(() => ExcelExporter.createWorkbook(result)).toThrow('the workbook library is not loaded');
    await ExcelExporter.load();
    expect(readBack(ExcelExporter.toBytes(ExcelExporter.createWorkbook(result))).names[0]).toBe('盈亏明细');
  });

  it('keeps a failed load for the workbook call to throw, and tries again at the next export', async () => {
    vi.resetModules();
    vi.doMock('xlsx', () => {
      throw new Error('chunk not found');
    });
    const { ExcelExporter } = await import('./excelExporter');
    await expect(ExcelExporter.load()).resolves.toBeUndefined();
    // The load's own failure comes out, not the plain not-loaded text.
    expect(() => ExcelExporter.createWorkbook(result)).toThrow();
    expect(() => ExcelExporter.createWorkbook(result)).not.toThrow('the workbook library is not loaded');

    vi.doUnmock('xlsx');
    await ExcelExporter.load();
    expect(readBack(ExcelExporter.toBytes(ExcelExporter.createWorkbook(result))).names).toHaveLength(5);
  });
});
