// While an input method composes (pinyin and the like), its keys belong to it: the Enter that
// commits a candidate, or the Escape that drops one, is no command of the page. Engines mark such
// a key down with isComposing, or (the first key of a composition, and Safari's committing
// Enter) with the key code 229.

export interface KeyState {
  isComposing?: boolean;
  keyCode?: number;
}

const COMPOSITION_KEY_CODE = 229;

export function isInputMethodKey(event: KeyState): boolean {
  return event.isComposing === true || event.keyCode === COMPOSITION_KEY_CODE;
}
