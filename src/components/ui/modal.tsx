import * as React from 'react';
import { X } from 'lucide-react';
import { Button } from './button';
import { Overlay } from './overlay';
import { mergeClassNames } from '../../lib/utils';
import { isInputMethodKey } from '../../lib/inputMethod';
import { workspaceText } from '../../strings';

type ModalSize = 'sm' | 'md' | 'lg' | 'xl';

interface ModalProps {
  isOpen: boolean;
  onClose: () => void;
  title?: React.ReactNode;
  children?: React.ReactNode;
  className?: string;
  size?: ModalSize;
  preventClose?: boolean;
}

const sizeClasses: Record<ModalSize, string> = {
  sm: 'max-w-md',
  md: 'max-w-lg',
  lg: 'max-w-2xl',
  xl: 'max-w-4xl',
};

function Modal({ isOpen, onClose, title, children, className, size = 'md', preventClose = false }: ModalProps) {
  const titleId = React.useId();
  // The latest onClose, so the listener need not be re-registered on every drawing.
  const onCloseRef = React.useRef(onClose);
  onCloseRef.current = onClose;

  React.useEffect(() => {
    if (!isOpen) return undefined;
    const onKeyDown = (event: KeyboardEvent) => {
      // An input method's Escape drops its candidates; it does not close the dialog.
      if (event.key === 'Escape' && !preventClose && !isInputMethodKey(event)) onCloseRef.current();
    };
    document.addEventListener('keydown', onKeyDown);
    document.body.style.overflow = 'hidden';
    return () => {
      document.removeEventListener('keydown', onKeyDown);
      document.body.style.overflow = 'unset';
    };
  }, [isOpen, preventClose]);

  if (!isOpen) return null;

  return (
    <Overlay>
      <div
        data-testid="modal-backdrop"
        className="absolute inset-0 bg-black/50 backdrop-blur-sm"
        onClick={() => {
          if (!preventClose) onClose();
        }}
      />
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={title ? titleId : undefined}
        className={mergeClassNames(
          'relative mx-4 w-full rounded-lg bg-background shadow-lg',
          sizeClasses[size],
          className,
        )}
      >
        {title && (
          <div className="flex items-center justify-between border-b p-6">
            <h2 id={titleId} className="text-lg font-semibold">
              {title}
            </h2>
            {!preventClose && (
              <Button
                variant="ghost"
                size="icon"
                className="h-6 w-6"
                aria-label={workspaceText.kit.close}
                onClick={onClose}
              >
                <X className="h-4 w-4" />
              </Button>
            )}
          </div>
        )}
        <div className="p-6">{children}</div>
      </div>
    </Overlay>
  );
}

export { Modal };
export type { ModalProps, ModalSize };
