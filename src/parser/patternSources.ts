// Pattern texts of the number-list formats, kept apart so the cache and the builder share them.
import { INSIDE_AMOUNT, WHOLE_AMOUNT } from './amounts';
import { HORIZONTAL_SPACE_CLASS as H, SIGN_CLASS } from './textClasses';

export const PATTERN_FRAGMENTS = {
  integer: '\\d+',
  decimal: '\\d+(?:\\.\\d+)?',
  numberList: '[\\d.,、\\s]+',
  separators: '[.,、\\s]+',
  slashSeparator: '\\/',
  eachKeyword: '各',
  meterUnit: '(?:米)?',
  amount: '\\d+(?:\\.\\d+)?(?:米)?',
  numberGroup: '[\\d.,、\\s]+',
} as const;

export type PatternFragment = keyof typeof PATTERN_FRAGMENTS;

// A number list holds only horizontal white space, so it never reaches back over a line
// break into the previous bet, and two numbers with nothing but white space between them
// are not one each or hongkong list (that is a macau list): otherwise the amount of the bet
// before could be read as the list's first number.
const NO_SPACE_ONLY_GAP = `(?!\\d[${H}]+\\d)`;

// Before 各数, 各号 or 各 and white space, which macau does not read, numbers with only
// horizontal white space between them are one each list, also after a separator (「老陈，9 44
// 29各数100」). It never begins right after a decimal point, nor inside the amount of a bet
// before it (after 各, 数, 号 or "/", white space between, or directly after a sign), so that
// amount never becomes a number.
const SPACED_LIST =
  `(?<![\\d.]|[各数号/][${H}]*|${SIGN_CLASS})\\d+(?:[${H}]+\\d+)+(?=[${H}]*各(?!\\d))`;

/**
 * Group 1 the list, group 2 the amount; the white space around 各 stays on the line. Like every
 * list, it never begins inside the amount of a bet before it on the line, but after it
 * (「5/10.5、6、7各20」 holds no bet on 5), and an amount with a magnitude is not read.
 */
export const EACH_PATTERN_SOURCE =
  `((?!${INSIDE_AMOUNT})(?:${NO_SPACE_ONLY_GAP}[\\d${H}.,，、\\-/])+?|${SPACED_LIST})[${H}]*各[${H}]*(?:数|号)?[${H}]*${WHOLE_AMOUNT}[${H}]*(?:米)?`;

/** Group 1 the list (some digit next to a 、), group 2 the amount; nothing around 各. */
export const HONGKONG_PATTERN_SOURCE =
  `((?!${INSIDE_AMOUNT})(?=[\\d、${H}]*?(?:\\d、|、\\d))(?:${NO_SPACE_ONLY_GAP}[\\d、${H}])+)各(?:数)?${WHOLE_AMOUNT}(?:米)?`;

/**
 * Group 1 the list, group 2 the amount. A run of digits and spaces that follows 各, 数, 号 or
 * "/" begins with the amount of the bet before it, so the list starts after that amount; so
 * does a run that opens with the decimals of such an amount (「5/10.5 3 4各20」: not 5) or with
 * the amount after a sign (「龙10 3 4各20」: not 10).
 */
export const MACAU_PATTERN_SOURCE =
  `((?<![0-9${H}各数号/])(?!${INSIDE_AMOUNT})[0-9${H}]+|(?<=(?:[各数号/][${H}]*|${SIGN_CLASS})\\d+(?:\\.\\d+)?)(?!\\d)[0-9${H}]+)各(?:数)?${WHOLE_AMOUNT}(?:米)?`;

export const SLASH_PATTERN_SOURCE = '(\\d+(?:\\.\\d+)?)\\/(\\d+(?:\\.\\d+)?)';

