import { describe, expect, it } from 'vitest';
import { clampPercent, formatSize, formatSpeed, progressBarColour, progressText, transferLine } from './NewUpdateNotification.progress';

describe('update progress picture', () => {
  it.each([
    [0, '准备下载...', 'rgb(59, 130, 246)'],
    [25, '下载中... 25%', 'rgb(59, 130, 246)'],
    [30, '下载中... 30%', 'rgb(34, 197, 94)'],
    [69.6, '下载中... 70%', 'rgb(34, 197, 94)'],
    [70, '下载中... 70%', 'rgb(16, 185, 129)'],
    [95, '下载中... 95%', 'rgb(16, 185, 129)'],
    [100, '下载完成，正在安装...', 'rgb(16, 185, 129)'],
  ])('%d %%', (p, text, colour) => {
    expect(progressText(p)).toBe(text);
    expect(progressBarColour(p)).toBe(colour);
  });

  it.each([
    [-5, 0],
    [140, 100],
    [Number.NaN, 0],
    [42, 42],
  ])('clamps %d to %d', (p, expected) => expect(clampPercent(p)).toBe(expected));

  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1536, '1.5 KB'],
    [1048575, '1024 KB'],
    [1048576, '1 MB'],
    [5 * 1024 ** 3, '5 GB'],
  ])('size %d is %s', (bytes, text) => expect(formatSize(bytes)).toBe(text));

  it('speed and transfer line', () => {
    expect(formatSpeed(1536)).toBe('1.5 KB/s');
    expect(transferLine({ percent: 10, transferred: 0, total: 100, bytesPerSecond: 0 })).toBe('正在获取文件信息...');
    expect(transferLine({ percent: 10, transferred: 1536, total: 1048576, bytesPerSecond: 0 })).toBe('1.5 KB / 1 MB');
  });
});
