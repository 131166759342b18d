import * as React from 'react';
import { Download, Menu, MessageCircle, RefreshCw, Shuffle, type LucideIcon } from 'lucide-react';
import { Button } from './button';
import { useOverlayOpen } from './overlay';
import { mergeClassNames } from '../../lib/utils';
import { isInputMethodKey } from '../../lib/inputMethod';
import { workspaceText } from '../../strings';

interface QuickMenuItem {
  icon: LucideIcon;
  label: string;
  action?: () => void;
  shortcut: string;
}

interface QuickMenuProps {
  className?: string;
  onExportData?: () => void;
  onSimulateDrawing?: () => void;
  onCheckUpdate?: () => void;
  onShowContactForm?: () => void;
}

const text = workspaceText.quickMenu;

function QuickMenu({ className, onExportData, onSimulateDrawing, onCheckUpdate, onShowContactForm }: QuickMenuProps) {
  const [isOpen, setIsOpen] = React.useState(false);
  const menuRef = React.useRef<HTMLDivElement>(null);
  const triggerRef = React.useRef<HTMLButtonElement>(null);
  // Under an open dialog the menu closes and neither pointer nor keyboard reaches it.
  const covered = useOverlayOpen();
  React.useEffect(() => {
    if (covered) setIsOpen(false);
  }, [covered]);

  const items: QuickMenuItem[] = [
    { icon: Download, label: text.export, action: onExportData, shortcut: text.exportShortcut },
    { icon: Shuffle, label: text.simulate, action: onSimulateDrawing, shortcut: text.simulateShortcut },
    { icon: RefreshCw, label: text.checkUpdate, action: onCheckUpdate, shortcut: '' },
    { icon: MessageCircle, label: text.contact, action: onShowContactForm, shortcut: '' },
  ];

  React.useEffect(() => {
    if (!isOpen) return undefined;
    const onPointerDown = (event: MouseEvent) => {
      const target = event.target as Node;
      // A press on the trigger is left to its click, which toggles the menu shut.
      if (menuRef.current?.contains(target) || triggerRef.current?.contains(target)) return;
      setIsOpen(false);
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && !isInputMethodKey(event)) setIsOpen(false);
    };
    document.addEventListener('mousedown', onPointerDown);
    document.addEventListener('keydown', onKeyDown);
    return () => {
      document.removeEventListener('mousedown', onPointerDown);
      document.removeEventListener('keydown', onKeyDown);
    };
  }, [isOpen]);

  // Focus goes back to the trigger before the entry's action, so a dialog it opens gives the
  // focus back there when it closes (the entry itself is gone with the menu).
  const choose = (item: QuickMenuItem) => {
    triggerRef.current?.focus();
    item.action?.();
    setIsOpen(false);
  };

  return (
    <div className={mergeClassNames('relative', className)} inert={covered}>
      <Button
        ref={triggerRef}
        variant="outline"
        size="sm"
        title={text.trigger}
        aria-label={text.trigger}
        aria-expanded={isOpen}
        onClick={() => setIsOpen((open) => !open)}
      >
        <Menu className="h-4 w-4" />
      </Button>
      {isOpen && (
        <div
          ref={menuRef}
          role="menu"
          className="absolute left-0 top-full z-50 mt-2 w-48 rounded-lg border border-gray-200 bg-white py-1 shadow-lg"
        >
          {items.map((item) => {
            const Icon = item.icon;
            const enabled = Boolean(item.action);
            return (
              <button
                key={item.label}
                type="button"
                role="menuitem"
                disabled={!enabled}
                onClick={() => choose(item)}
                className={mergeClassNames(
                  'flex w-full items-center gap-3 px-4 py-2 text-left text-sm',
                  enabled ? 'text-gray-700 hover:bg-gray-50' : 'cursor-not-allowed text-gray-400',
                )}
              >
                <Icon className="h-4 w-4" />
                <span className="flex-1">{item.label}</span>
                {item.shortcut && <span className="font-mono text-xs text-gray-400">{item.shortcut}</span>}
              </button>
            );
          })}
        </div>
      )}
    </div>
  );
}

export { QuickMenu };
export type { QuickMenuProps, QuickMenuItem };
