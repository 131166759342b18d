import * as React from 'react';
import { cva, type VariantProps } from 'class-variance-authority';
import { X } from 'lucide-react';
import { mergeClassNames } from '../../lib/utils';
import { workspaceText } from '../../strings';

type ToastVariant = 'default' | 'destructive' | 'success';

interface ToastMessage {
  id: string;
  message: React.ReactNode;
  variant: ToastVariant;
}

const TOAST_LIFETIME_MS = 3000;

/** Up to nine base-36 characters: the digits after "0." of a random fraction. */
function makeToastId(): string {
  return Math.random().toString(36).slice(2, 11);
}

const toastVariants = cva(
  'group pointer-events-auto relative flex w-full items-center justify-between space-x-4 overflow-hidden rounded-md border p-6 pr-8 shadow-lg transition-all',
  {
    variants: {
      variant: {
        default: 'border bg-background text-foreground',
        destructive: 'border-destructive bg-destructive text-destructive-foreground',
        success: 'border-green-200 bg-green-50 text-green-800',
      },
    },
    defaultVariants: { variant: 'default' },
  },
);

type ToastProps = React.HTMLAttributes<HTMLDivElement> &
  VariantProps<typeof toastVariants> & {
    onClose?: () => void;
    ref?: React.Ref<HTMLDivElement>;
  };

function Toast({ className, variant, onClose, children, ...props }: ToastProps) {
  return (
    <div role="status" className={mergeClassNames(toastVariants({ variant }), className)} {...props}>
      {/* Messages may be formatted error lists: their line breaks are kept. */}
      <div className="flex-1 whitespace-pre-line">{children}</div>
      {onClose && (
        <button
          type="button"
          aria-label={workspaceText.kit.close}
          onClick={onClose}
          className="absolute right-2 top-2 rounded-md p-1 text-current opacity-0 transition-opacity hover:opacity-100 focus:opacity-100 focus:outline-none focus-visible:ring-2 focus-visible:ring-ring group-hover:opacity-100"
        >
          <X className="h-4 w-4" />
        </button>
      )}
    </div>
  );
}

type ToastViewportProps = React.HTMLAttributes<HTMLDivElement> & { ref?: React.Ref<HTMLDivElement> };

function ToastViewport({ className, ...props }: ToastViewportProps) {
  return (
    <div
      className={mergeClassNames(
        'fixed top-0 z-[100] flex max-h-screen w-full flex-col-reverse p-4 sm:bottom-0 sm:right-0 sm:top-auto sm:flex-col md:max-w-[420px]',
        className,
      )}
      {...props}
    />
  );
}

interface ToastApi {
  toasts: ToastMessage[];
  addToast: (message: React.ReactNode, variant?: ToastVariant) => void;
  removeToast: (id: string) => void;
  success: (message: React.ReactNode) => void;
  error: (message: React.ReactNode) => void;
  info: (message: React.ReactNode) => void;
}

const ToastContext = React.createContext<ToastApi | null>(null);

function ToastProvider({ children }: { children?: React.ReactNode }) {
  const [toasts, setToasts] = React.useState<ToastMessage[]>([]);
  const timers = React.useRef(new Set<ReturnType<typeof setTimeout>>());

  React.useEffect(() => {
    const pending = timers.current;
    return () => {
      pending.forEach(clearTimeout);
      pending.clear();
    };
  }, []);

  const removeToast = React.useCallback((id: string) => {
    setToasts((queue) => (queue.some((t) => t.id === id) ? queue.filter((t) => t.id !== id) : queue));
  }, []);

  const addToast = React.useCallback(
    (message: React.ReactNode, variant: ToastVariant = 'default') => {
      const id = makeToastId();
      setToasts((queue) => [...queue, { id, message, variant }]);
      const timer = setTimeout(() => {
        timers.current.delete(timer);
        removeToast(id);
      }, TOAST_LIFETIME_MS);
      timers.current.add(timer);
    },
    [removeToast],
  );

  const api = React.useMemo<ToastApi>(
    () => ({
      toasts,
      addToast,
      removeToast,
      success: (message) => addToast(message, 'success'),
      error: (message) => addToast(message, 'destructive'),
      info: (message) => addToast(message, 'default'),
    }),
    [toasts, addToast, removeToast],
  );

  return (
    <ToastContext.Provider value={api}>
      {children}
      <ToastViewport>
        {toasts.map((t) => (
          <Toast key={t.id} variant={t.variant} onClose={() => removeToast(t.id)}>
            {t.message}
          </Toast>
        ))}
      </ToastViewport>
    </ToastContext.Provider>
  );
}

/** The queue of the nearest enclosing ToastProvider. */
function useToast(): ToastApi {
  const api = React.useContext(ToastContext);
  if (!api) throw new Error('useToast must be used inside a ToastProvider');
  return api;
}

export { Toast, ToastViewport, ToastProvider, useToast, toastVariants, makeToastId, TOAST_LIFETIME_MS };
export type { ToastMessage, ToastVariant, ToastProps, ToastApi };
