// What the strategy selector saw in one parse, pass by pass: the console lines it writes in
// place of its lines per asked text, so that a long paste writes a few lines, not one per line.

interface Asked {
  count: number;
  features: readonly string[];
  candidates: readonly string[];
}

interface Pass {
  texts: number;
  chars: number;
  firstText: string;
  // By feature set: a paste asks about a few sets many times over.
  bySet: Map<string, Asked>;
}

function tally(names: Map<string, number>, add: readonly string[], count: number): void {
  for (const name of add) names.set(name, (names.get(name) ?? 0) + count);
}

export class SelectionSummary {
  private readonly passes: Pass[] = [];

  /** One question of the selector: the text, in which pass over it, and the answer. */
  record(pass: number, text: string, featureSet: string, features: readonly string[], candidates: readonly string[]): void {
    const at = (this.passes[pass] ??= { texts: 0, chars: 0, firstText: text, bySet: new Map() });
    at.texts++;
    at.chars += text.length;
    const asked = at.bySet.get(featureSet);
    if (asked) asked.count++;
    else at.bySet.set(featureSet, { count: 1, features, candidates });
  }

  /** Three lines per pass: what was asked, how often each feature held, how often each strategy was named. */
  write(): void {
    this.passes.forEach((pass, i) => {
      if (!pass) return;
      const round = i + 1;
      console.log(pass.texts === 1
        ? `[StrategySelector] 第 ${round} 轮输入: "${pass.firstText}"`
        : `[StrategySelector] 第 ${round} 轮输入: ${pass.texts} 行, 共 ${pass.chars} 个字符`);
      const features = new Map<string, number>();
      const candidates = new Map<string, number>();
      for (const asked of pass.bySet.values()) {
        tally(features, asked.features, asked.count);
        tally(candidates, asked.candidates, asked.count);
      }
      console.log(`[StrategySelector] 第 ${round} 轮提取特征:`, Object.fromEntries(features));
      console.log(`[StrategySelector] 第 ${round} 轮候选策略:`, Object.fromEntries(candidates));
    });
    this.passes.length = 0;
  }
}
