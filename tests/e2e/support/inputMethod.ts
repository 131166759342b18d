// An input method driven the way the engine's own platform layer drives it. Chromium's
// debugging protocol hands a composition (Input.imeSetComposition / insertText) and key events
// (Input.dispatchKeyEvent) to the renderer through the same path as the system's IME and
// keyboard, so the engine itself sets isComposing and keyCode on the key events the page sees.
import type { CDPSession, Page } from '@playwright/test';

export interface KeyShape {
  name: string;
  /** The key arrives while a composition is open (isComposing), or on its own. */
  composing: boolean;
  event: { key: string; code: string; windowsVirtualKeyCode: number; text?: string };
}

export const KEY_SHAPES: KeyShape[] = [
  { name: 'Enter while composing', composing: true, event: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' } },
  { name: 'Escape while composing', composing: true, event: { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 } },
  { name: '"Process" with the code 229', composing: false, event: { key: 'Process', code: 'Enter', windowsVirtualKeyCode: 229 } },
  { name: 'Enter with the code 229', composing: false, event: { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 229, text: '\r' } },
];

/** Modifier bits of Input.dispatchKeyEvent. */
export const MODIFIERS = { ctrl: 2, shift: 8 } as const;

export class InputMethod {
  private constructor(private readonly cdp: CDPSession) {}

  static async of(page: Page): Promise<InputMethod> {
    return new InputMethod(await page.context().newCDPSession(page));
  }

  /** Opens (or updates) a composition at the caret showing this text. */
  async compose(text: string): Promise<void> {
    await this.cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
  }

  /** Ends the composition by committing this text. */
  async commit(text: string): Promise<void> {
    await this.cdp.send('Input.insertText', { text });
  }

  async press(event: KeyShape['event'], modifiers = 0): Promise<void> {
    const { text, ...key } = event;
    await this.cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', ...key, text, modifiers });
    await this.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key, modifiers });
  }
}
