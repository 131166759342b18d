import { describe, expect, it } from 'vitest';
import { contactFormProblem } from './validation';

const form = (email: string, message: string) => ({ email, message, wechat: '', subject: '' });

describe('feedback form checks', () => {
  it.each([
    ['a@b.cn', 'hello', null],
    ['  ', 'hello', '请填写必填字段'],
    ['a@b.cn', '   ', '请填写必填字段'],
    ['a@b', 'hello', '请输入有效的邮箱地址'],
    ['a@.cn', 'hello', '请输入有效的邮箱地址'],
    ['a@b.c.d', 'hello', null],
    ['a@b.', 'hello', '请输入有效的邮箱地址'],
    ['a b@c.d', 'hello', '请输入有效的邮箱地址'],
    ['a@b@c.d', 'hello', '请输入有效的邮箱地址'],
  ])('%j / %j', (email, message, problem) => {
    expect(contactFormProblem(form(email, message))).toBe(problem);
  });
});
