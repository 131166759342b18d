// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ContactForm, type ContactFormProps } from './ContactForm';

function setup(props: Partial<ContactFormProps> = {}) {
  const onClose = vi.fn();
  const view = render(<ContactForm isOpen onClose={onClose} {...props} />);
  const fill = (email: string, message: string) => {
    fireEvent.change(screen.getByLabelText(/邮箱/), { target: { value: email } });
    fireEvent.change(screen.getByLabelText(/消息内容/), { target: { value: message } });
  };
  const submit = () => fireEvent.submit(screen.getByRole('button', { name: /发送/ }).closest('form')!);
  return { onClose, fill, submit, ...view };
}

/** A promise the test settles by hand. */
function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

describe('ContactForm sending', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
    vi.restoreAllMocks();
    vi.unstubAllEnvs();
  });

  it('shows the sending state with the fields disabled, then success, and closes 3000 ms later', async () => {
    const send = deferred<'webhook'>();
    const onSubmit = vi.fn((_data: unknown, _signal: AbortSignal) => send.promise);
    const { onClose, fill, submit } = setup({ onSubmit });
    fill('a@b.cn', '你好');
    submit();
    expect(onSubmit).toHaveBeenCalledWith({ wechat: '', email: 'a@b.cn', subject: '', message: '你好' }, expect.any(AbortSignal));
    expect(screen.getByRole('button', { name: /发送中/ })).toBeDisabled();
    expect(screen.getByRole('button', { name: '取消' })).toBeEnabled();
    expect(screen.getByRole('button', { name: '×' })).toBeEnabled();
    expect(screen.getByLabelText(/邮箱/)).toBeDisabled();

    await act(async () => send.resolve('webhook'));
    expect(screen.getByText('✅ 消息发送成功！我们会尽快回复您。')).toBeInTheDocument();
    expect(screen.getByLabelText(/邮箱/)).toHaveValue('');
    expect(screen.getByRole('button', { name: /发送消息/ })).toBeDisabled();
    act(() => vi.advanceTimersByTime(2999));
    expect(onClose).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('a failed send shows the red banner and keeps the text', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { fill, submit, onClose } = setup({ onSubmit: () => Promise.reject(new Error('offline')) });
    fill('a@b.cn', '你好');
    await act(async () => submit());
    expect(screen.getByRole('alert')).toHaveTextContent('❌ 发送失败，请稍后重试。');
    expect(screen.getByLabelText(/消息内容/)).toHaveValue('你好');
    expect(error).toHaveBeenCalledWith('发送联系表单失败:', expect.any(Error));
    act(() => vi.advanceTimersByTime(5000));
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: /发送消息/ })).toBeEnabled();
  });

  it('when only the prepared e-mail opened: says so with the address, keeps the text, stays open', async () => {
    vi.stubEnv('VITE_SUPPORT_EMAIL', 'help@zembrola.test');
    const { fill, submit, onClose } = setup({ onSubmit: () => Promise.resolve('mail' as const) });
    fill('a@b.cn', '你好');
    await act(async () => submit());
    expect(screen.getByRole('status')).toHaveTextContent('📧 已为您打开邮件程序，请在邮件中点击发送。help@zembrola.test');
    expect(screen.queryByText('✅ 消息发送成功！我们会尽快回复您。')).toBeNull();
    expect(screen.getByLabelText(/消息内容/)).toHaveValue('你好');
    act(() => vi.advanceTimersByTime(5000));
    expect(onClose).not.toHaveBeenCalled();
  });

  it.each(['取消', '×'])('%s while sending aborts the send, closes, and keeps the text for the next opening', async (button) => {
    const send = deferred<'webhook'>();
    const signals: AbortSignal[] = [];
    const onSubmit = vi.fn((_data: unknown, signal: AbortSignal) => {
      signals.push(signal);
      return send.promise;
    });
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { onClose, fill, submit, rerender } = setup({ onSubmit });
    fill('a@b.cn', '你好');
    submit();
    fireEvent.click(screen.getByRole('button', { name: button }));
    expect(signals[0].aborted).toBe(true);
    expect(onClose).toHaveBeenCalledTimes(1);
    rerender(<ContactForm isOpen={false} onClose={onClose} onSubmit={onSubmit} />);
    rerender(<ContactForm isOpen onClose={onClose} onSubmit={onSubmit} />);
    expect(screen.getByLabelText(/消息内容/)).toHaveValue('你好');
    expect(screen.getByLabelText(/邮箱/)).toBeEnabled();
    expect(screen.getByRole('button', { name: /发送消息/ })).toBeEnabled();
    // The abandoned send's late outcome changes nothing, a failure included.
    await act(async () => send.reject(new DOMException('aborted', 'AbortError')));
    act(() => vi.advanceTimersByTime(5000));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.queryByRole('status')).toBeNull();
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(error).not.toHaveBeenCalled();
    // and a new send runs as usual
    onSubmit.mockImplementationOnce(() => Promise.resolve('webhook'));
    await act(async () => submit());
    expect(screen.getByText('✅ 消息发送成功！我们会尽快回复您。')).toBeInTheDocument();
  });

  it('when not even the mail program opened: says so, shows the address and the text to copy, stays open', async () => {
    vi.stubEnv('VITE_SUPPORT_EMAIL', 'help@zembrola.test');
    const { fill, submit, onClose } = setup({ onSubmit: () => Promise.resolve('none' as const) });
    fill('a@b.cn', '导出时出错');
    await act(async () => submit());
    const banner = screen.getByRole('alert');
    expect(banner).toHaveTextContent('⚠️ 未能打开邮件程序，消息尚未发出。请复制下面的内容，用邮件发给我们。');
    expect(banner).toHaveTextContent('支持邮箱：help@zembrola.test');
    expect(banner).not.toHaveTextContent('已为您打开邮件程序');
    expect(screen.getByLabelText('要发送的内容')).toHaveValue('微信: 无\n邮箱: a@b.cn\n\n消息内容:\n导出时出错');
    expect(screen.getByLabelText(/消息内容/)).toHaveValue('导出时出错');
    act(() => vi.advanceTimersByTime(5000));
    expect(onClose).not.toHaveBeenCalled();
  });

  it('the close timer is never cancelled: it closes a dialog opened again within 3000 ms', async () => {
    const { fill, submit, onClose, rerender } = setup({ onSubmit: () => Promise.resolve('form' as const) });
    fill('a@b.cn', '你好');
    await act(async () => submit());
    fireEvent.click(screen.getByRole('button', { name: '取消' }));
    expect(onClose).toHaveBeenCalledTimes(1);
    rerender(<ContactForm isOpen={false} onClose={onClose} />);
    rerender(<ContactForm isOpen onClose={onClose} />);
    act(() => vi.advanceTimersByTime(3000));
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it('refusals use the modal message and send nothing', () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    const onSubmit = vi.fn();
    const { fill, submit } = setup({ onSubmit });
    fill('a@b', '你好');
    submit();
    expect(alert).toHaveBeenCalledWith('请输入有效的邮箱地址');
    expect(onSubmit).not.toHaveBeenCalled();
  });
});
