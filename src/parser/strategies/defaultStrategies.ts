// The default strategies, in the order they are registered.
import type { BaseStrategy } from './BaseStrategy';
import { DotStrategy } from './DotStrategy';
import { EachStrategy } from './EachStrategy';
import { HongkongStrategy } from './HongkongStrategy';
import { MacauStrategy } from './MacauStrategy';
import { PackageZodiacEachStrategy } from './PackageZodiacEachStrategy';
import { PackageZodiacStrategy } from './PackageZodiacStrategy';
import { SlashStrategy } from './SlashStrategy';
import { YixiaoStrategy } from './YixiaoStrategy';
import { ZodiacStrategy } from './ZodiacStrategy';

export const DEFAULT_STRATEGY_FACTORIES: ReadonlyArray<() => BaseStrategy> = [
  () => new YixiaoStrategy(),
  () => new PackageZodiacEachStrategy(),
  () => new PackageZodiacStrategy(),
  () => new ZodiacStrategy(),
  () => new EachStrategy(),
  () => new SlashStrategy(),
  () => new DotStrategy(),
  () => new HongkongStrategy(),
  () => new MacauStrategy(),
];
