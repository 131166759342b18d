// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as React from 'react';
import { Modal } from './modal';
import { ToastProvider, useToast, type ToastApi } from './toast';
import { Tooltip } from './tooltip';
import { Button } from './button';
import { ErrorBoundary } from '../ErrorBoundary';
import { BackToTop } from '../BackToTop';
import { QuickMenu } from './quick-menu';

afterEach(cleanup);

function withToasts(): { api: () => ToastApi } {
  let current: ToastApi | null = null;
  function Probe() {
    current = useToast();
    return null;
  }
  render(
    <ToastProvider>
      <Probe />
    </ToastProvider>,
  );
  return { api: () => current! };
}

describe('toast queue', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('shows equal texts twice and removes each 3000 ms after its own creation', () => {
    const { api } = withToasts();
    act(() => api().info('同一条'));
    act(() => vi.advanceTimersByTime(1000));
    act(() => api().success('同一条'));
    expect(screen.getAllByText('同一条')).toHaveLength(2);
    expect(new Set(api().toasts.map((t) => t.id)).size).toBe(2);
    act(() => vi.advanceTimersByTime(2000));
    expect(screen.getAllByText('同一条')).toHaveLength(1);
    act(() => vi.advanceTimersByTime(1000));
    expect(screen.queryByText('同一条')).toBeNull();
  });

  it('closes at once by its button and the late timer removes nothing else', () => {
    const { api } = withToasts();
    act(() => api().error('第一'));
    act(() => vi.advanceTimersByTime(1000));
    act(() => api().info('第二'));
    fireEvent.click(screen.getAllByRole('button', { name: '关闭' })[0]);
    expect(screen.queryByText('第一')).toBeNull();
    act(() => vi.advanceTimersByTime(2000));
    expect(screen.getByText('第二')).toBeInTheDocument();
  });

  it('gives ids of at most nine base-36 characters and the asked variants', () => {
    const { api } = withToasts();
    act(() => {
      api().addToast('a');
      api().error('b');
      api().success('c');
    });
    expect(api().toasts.map((t) => t.variant)).toEqual(['default', 'destructive', 'success']);
    for (const t of api().toasts) expect(t.id).toMatch(/^[0-9a-z]{1,9}$/);
  });
});

describe('Modal', () => {
  it('closes on Escape and on the backdrop, and unlocks the body with "unset"', () => {
    const onClose = vi.fn();
    document.body.style.overflow = 'scroll';
    const { rerender } = render(
      <Modal isOpen onClose={onClose}>
        内容
      </Modal>,
    );
    expect(document.body.style.overflow).toBe('hidden');
    expect(screen.queryByRole('button', { name: '关闭' })).toBeNull();
    fireEvent.keyDown(document, { key: 'Escape' });
    fireEvent.click(screen.getByTestId('modal-backdrop'));
    fireEvent.click(screen.getByText('内容'));
    expect(onClose).toHaveBeenCalledTimes(2);
    rerender(
      <Modal isOpen={false} onClose={onClose}>
        内容
      </Modal>,
    );
    expect(document.body.style.overflow).toBe('unset');
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it('with preventClose ignores Escape and the backdrop and draws no close button', () => {
    const onClose = vi.fn();
    render(
      <Modal isOpen onClose={onClose} title="标题" preventClose>
        内容
      </Modal>,
    );
    fireEvent.keyDown(document, { key: 'Escape' });
    fireEvent.click(screen.getByTestId('modal-backdrop'));
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.queryByRole('button', { name: '关闭' })).toBeNull();
  });

  it('lets the caller override the width through className', () => {
    render(
      <Modal isOpen onClose={() => {}} size="sm" className="max-w-xl" title="t">
        x
      </Modal>,
    );
    const dialog = screen.getByRole('dialog');
    expect(dialog.className).toContain('max-w-xl');
    expect(dialog.className).not.toContain('max-w-md');
  });
});

describe('dialogs over the floating controls', () => {
  it('closes the quick menu and takes it out of reach while any dialog is open', () => {
    const view = (open: boolean) => (
      <>
        <QuickMenu onExportData={() => {}} />
        <Modal isOpen={open} onClose={() => {}} title="甲">
          x
        </Modal>
      </>
    );
    const { rerender } = render(view(false));
    const trigger = screen.getByRole('button', { name: '快捷菜单' });
    fireEvent.click(trigger);
    expect(screen.getByRole('menu')).toBeInTheDocument();
    rerender(view(true));
    expect(screen.queryByRole('menu')).toBeNull();
    expect(trigger.closest('[inert]')).not.toBeNull();
    // The dialog is drawn in document.body, outside the page's own tree.
    expect(screen.getByRole('dialog').parentElement!.parentElement).toBe(document.body);
    rerender(view(false));
    expect(trigger.closest('[inert]')).toBeNull();
  });
});

describe('Tooltip', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('shows after the delay in document.body and not when left early', () => {
    render(
      <div style={{ overflow: 'hidden' }}>
        <Tooltip content="提示">触发</Tooltip>
      </div>,
    );
    const trigger = screen.getByText('触发');
    fireEvent.mouseEnter(trigger);
    act(() => vi.advanceTimersByTime(299));
    fireEvent.mouseLeave(trigger);
    act(() => vi.advanceTimersByTime(500));
    expect(screen.queryByRole('tooltip')).toBeNull();
    fireEvent.mouseEnter(trigger);
    act(() => vi.advanceTimersByTime(300));
    expect(screen.getByRole('tooltip').parentElement).toBe(document.body);
    fireEvent.mouseLeave(trigger);
    expect(screen.queryByRole('tooltip')).toBeNull();
  });
});

describe('ErrorBoundary', () => {
  it('shows the error screen and draws the children again on 重试', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    let fail = true;
    function Fragile() {
      if (fail) throw new Error('坏了');
      return <p>好了</p>;
    }
    render(
      <ErrorBoundary>
        <Fragile />
      </ErrorBoundary>,
    );
    expect(screen.getByText('应用出现错误')).toBeInTheDocument();
    expect(screen.getByText('坏了')).toBeInTheDocument();
    fireEvent.click(screen.getByText('重试'));
    expect(screen.getByText('应用出现错误')).toBeInTheDocument();
    fail = false;
    fireEvent.click(screen.getByText('重试'));
    expect(screen.getByText('好了')).toBeInTheDocument();
    expect(console.error).toHaveBeenCalledWith('ErrorBoundary caught an error:', expect.any(Error), expect.any(String));
    vi.restoreAllMocks();
  });
});

describe('BackToTop', () => {
  it('shows only beyond the threshold, looking at scroll events alone', () => {
    Object.defineProperty(window, 'scrollY', { value: 500, configurable: true, writable: true });
    render(<BackToTop />);
    expect(screen.queryByRole('button', { name: '返回顶部' })).toBeNull();
    act(() => {
      (window as { scrollY: number }).scrollY = 300;
      window.dispatchEvent(new Event('scroll'));
    });
    expect(screen.queryByRole('button', { name: '返回顶部' })).toBeNull();
    act(() => {
      (window as { scrollY: number }).scrollY = 301;
      window.dispatchEvent(new Event('scroll'));
    });
    expect(screen.getByRole('button', { name: '返回顶部' })).toBeInTheDocument();
  });
});

describe('Button', () => {
  it('merges the caller className last and passes the ref', () => {
    const ref = React.createRef<HTMLButtonElement>();
    render(
      <Button ref={ref} size="sm" className="h-20">
        按钮
      </Button>,
    );
    expect(ref.current).toBe(screen.getByRole('button'));
    expect(ref.current!.className).toContain('h-20');
    expect(ref.current!.className).not.toContain('h-9');
  });
});
