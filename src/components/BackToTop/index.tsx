import * as React from 'react';
import { ArrowUp } from 'lucide-react';
import { mergeClassNames } from '../../lib/utils';
import { workspaceText } from '../../strings';
import { useOverlayOpen } from '../ui/overlay';

interface BackToTopProps {
  className?: string;
  threshold?: number;
}

function BackToTop({ className, threshold = 300 }: BackToTopProps) {
  const [visible, setVisible] = React.useState(false);
  // Out of reach of the keyboard too while a dialog covers the page.
  const covered = useOverlayOpen();

  React.useEffect(() => {
    const onScroll = () => setVisible(window.scrollY > threshold);
    window.addEventListener('scroll', onScroll);
    return () => window.removeEventListener('scroll', onScroll);
  }, [threshold]);

  if (!visible) return null;

  return (
    <button
      type="button"
      title={workspaceText.kit.backToTop}
      aria-label={workspaceText.kit.backToTop}
      inert={covered}
      onClick={() => window.scrollTo({ top: 0, behavior: 'smooth' })}
      className={mergeClassNames(
        'fixed bottom-6 right-6 z-50 flex h-12 w-12 animate-bounce-subtle items-center justify-center rounded-full border border-white/20 bg-gradient-to-r from-blue-500 to-purple-600 text-white shadow-lg backdrop-blur-sm transition-all duration-300 ease-in-out hover:from-blue-600 hover:to-purple-700 hover:shadow-xl',
        className,
      )}
    >
      <ArrowUp className="h-5 w-5" strokeWidth={2} />
    </button>
  );
}

export { BackToTop };
export default BackToTop;
export type { BackToTopProps };
