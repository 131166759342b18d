// Every user-facing text of the parser, validators and strategy framework.
// Numbers are inserted in their shortest decimal form, which is what String(n) gives.

const q = (text: string): string => `"${text}"`;
/** How the parser's messages quote a text. */
export const quotedText = q;
const AMOUNT_TOO_HIGH = '单次投注金额不能超过100万';

export const parserText = {
  // Validators
  mustBeNumber: (field: string) => `${field}必须是数字`,
  mustBeInteger: (field: string) => `${field}必须是整数`,
  mustBeBetween: (field: string, min: number, max: number) => `${field}必须在${min}-${max}之间`,
  betNumberNotNumber: '投注号码必须是数字',
  betNumberNotInteger: '投注号码必须是整数',
  numberOutOfRange: '号码超出范围(1-49)',
  drawnNumberNotNumber: '开奖号码必须是数字',
  drawnNumberNotInteger: '开奖号码必须是整数',
  oddsNotNumber: '赔率必须是数字',
  oddsNotPositive: '赔率必须大于0',
  oddsTooHigh: '赔率不能超过1000',
  amountNotNumber: '投注金额必须是数字',
  amountNegative: '投注金额不能为负数',
  amountTooHigh: AMOUNT_TOO_HIGH,
  required: (field: string) => `${field}不能为空`,
  tooShort: (field: string, min: number) => `${field}长度不能少于${min}个字符`,
  tooLong: (field: string, max: number) => `${field}长度不能超过${max}个字符`,
  unreadableNumbers: (text: string) => `无法解析号码: ${q(text)}`,
  unsupportedFormat: (piece: string) => `不支持的格式: ${q(piece)}. 请使用正确格式`,

  // Strategies
  invalidAmount: (amountText: string) => `无效的金额: ${amountText}`,
  noNumbersIn: (listText: string) => `未能从 ${q(listText)} 中提取到有效号码`,
  invalidNumber: (n: number) => `无效的号码: ${n} (有效范围: 1-49)`,
  amountMustBePositive: (amount: number) => `金额必须大于0: ${amount}`,
  amountAboveLimit: (amountText: string) => `${AMOUNT_TOO_HIGH}: ${amountText}`,
  noValidZodiac: (prefix: string) => `未找到有效的生肖: ${prefix}`,
  eachFailed: `解析${q('各')}格式投注时出错: `,
  slashFailed: '解析斜杠格式投注时出错: ',
  dotFailed: '解析点号格式投注时出错: ',
  hongkongFailed: '解析香港格式投注时出错: ',
  macauFailed: '解析澳门格式投注时出错: ',
  zodiacFailed: '解析生肖投注时出错: ',
  packageZodiacFailed: '解析包生肖投注时出错: ',
  packageZodiacEachFailed: '解析包生肖各号投注时出错: ',
  yixiaoFailed: '解析一肖投注时出错: ',

  // Strategy descriptions (the formats the parser reads)
  eachDescription: `解析${q('数字各金额')}格式投注`,
  slashDescription: '解析斜杠格式投注（数字/金额）',
  dotDescription: '解析点号格式投注（数字.金额米）',
  hongkongDescription: '解析香港格式投注（数字、数字、数字各金额米）',
  macauDescription: '解析澳门格式投注（数字 数字 数字各金额米）',
  yixiaoDescription: `解析${q('一肖')}格式投注`,
  packageZodiacEachDescription: '解析包生肖各号投注格式',
  packageZodiacDescription: '解析包生肖投注格式',
  zodiacDescription: '解析生肖投注格式',

  // Strategy framework
  strategyFailed: (name: string, cause: string) => `策略 ${name} 解析失败: ${cause}`,
  nameEmpty: '策略名称不能为空',
  priorityRange: '策略优先级必须在 0-1000 之间',
  noPatterns: '策略必须至少定义一个正则表达式模式',
  alreadyRegistered: (name: string) => `策略 ${q(name)} 已经注册`,
  notRegistered: (name: string) => `策略 ${q(name)} 未注册`,
  overlapOnInput: (input: string) => `两个策略都可以处理输入: ${q(input)}`,
  overlapSuggestion: '考虑调整策略优先级或细化匹配条件',
  samePriority: (priority: number) => `两个策略具有相同的优先级: ${priority}`,
  samePrioritySuggestion: '考虑调整其中一个策略的优先级',
  patternOverlap: (a: string, b: string) => `策略 ${q(a)} 和 ${q(b)} 存在模式重叠`,
  patternOverlapSuggestion: '检查策略的匹配条件和优先级设置',

  // Parse context and loop
  duplicateId: (id: string) => `发现重复的投注ID: ${id}`,
  numberOutOfValidRange: (n: number) => `号码超出有效范围(1-49): ${n}`,
  unprocessedInput: (text: string) => `存在未处理的输入: ${q(text)}`,
  cancelledLine: (word: string, line: string) => `含有${q(word)}的行未计入投注，请人工核对: ${q(line)}`,
  quotedLine: (line: string) => `引用他人消息的行未计入投注，请人工核对: ${q(line)}`,
  tooManyParts: (line: string) => `含有过多时间、日期或金额写法的行未计入投注，请人工核对: ${q(line)}`,
  unreadLeftOver: (rest: string, line: string) => `行中有无法识别的内容${q(rest)}，整行未计入投注，请人工核对: ${q(line)}`,
  flaggedLine: (line: string) => `有错误的行整行未计入投注，请人工核对: ${q(line)}`,
  amountOfEarlier: (line: string, earlier: string) => `可能是前一行${q(earlier)}"各"后的金额，未计入投注，请人工核对: ${q(line)}`,
  takenBack: (line: string, later: string) => `被后面的行${q(later)}撤销或更改，未计入投注，请人工核对: ${q(line)}`,
  unreadNumeralForm: (found: string, line: string) => `含有无法识别的数字或字母写法${q(found)}的行未计入投注，请人工核对: ${q(line)}`,
  unsupportedBetType: (type: string, line: string) => `含有本程序不计的玩法${q(type)}的行未计入投注，请人工结算: ${q(line)}`,
  noBetsFound: '未能解析出任何有效的投注数据',
  depthReached: (limit: number) => `达到最大解析深度 ${limit}，可能存在无限循环`,
  parserInternal: (cause: string) => `解析器内部错误: ${cause}`,
  parseFailedGeneral: '解析失败，请检查输入格式',
} as const;
