// A fixed day of bet lines in the forms the entry accepts (one number, three numbers each, a
// zodiac sign), the same every run: the large days of the tests and the bench.
export function dayOfLines(count: number): string {
  const signs = Array.from('鼠牛虎兔龙蛇马羊猴鸡狗猪');
  const two = (n: number) => String(n).padStart(2, '0');
  const lines: string[] = [];
  for (let i = 0; i < count; i++) {
    const n = (i % 49) + 1;
    const amount = 10 * ((i % 9) + 1);
    if (i % 3 === 0) lines.push(`${two(n)}/${amount}`);
    else if (i % 3 === 1) lines.push(`${two(n)}.${two(((n + 16) % 49) + 1)}.${two(((n + 32) % 49) + 1)}各${amount}`);
    else lines.push(`生肖${signs[i % 12]}各${amount}`);
  }
  return lines.join('\n');
}
