import * as React from 'react';
import { workspaceText } from '../strings';

interface ErrorBoundaryProps {
  children?: React.ReactNode;
  fallback?: React.ReactNode;
}

interface ErrorBoundaryState {
  hasError: boolean;
  error: Error | null;
  componentStack: string | null;
}

const text = workspaceText.kit;

/** Replaces a subtree that failed while drawing with an error screen, so the page is never blank. */
class ErrorBoundary extends React.Component<ErrorBoundaryProps, ErrorBoundaryState> {
  state: ErrorBoundaryState = { hasError: false, error: null, componentStack: null };

  static getDerivedStateFromError(error: unknown): Partial<ErrorBoundaryState> {
    return { hasError: true, error: error instanceof Error ? error : new Error(String(error)) };
  }

  componentDidCatch(error: unknown, info: React.ErrorInfo) {
    console.error(text.errorLog, error, info.componentStack);
    this.setState({ componentStack: info.componentStack ?? null });
  }

  handleReset = () => {
    this.setState({ hasError: false, error: null, componentStack: null });
  };

  handleReload = () => {
    window.location.reload();
  };

  render() {
    if (!this.state.hasError) return this.props.children;
    if (this.props.fallback !== undefined) return this.props.fallback;

    const { error, componentStack } = this.state;
    return (
      <div className="flex min-h-screen items-center justify-center bg-gradient-to-br from-red-50 via-white to-orange-50 p-4">
        <div className="w-full max-w-md space-y-4 rounded-lg bg-white p-6 text-center shadow-lg">
          <div className="text-6xl text-red-500">💥</div>
          <h2 className="text-xl font-semibold text-gray-800">{text.errorTitle}</h2>
          <p className="text-gray-600">{text.errorLine}</p>
          {error && (
            <details className="rounded bg-gray-100 p-3 text-left text-sm">
              <summary className="cursor-pointer font-medium">{text.errorDetails}</summary>
              <div className="mt-2 space-y-2">
                <div>
                  <strong>{text.errorLabel}</strong>
                  <pre className="whitespace-pre-wrap break-words text-red-600">{error.message}</pre>
                </div>
                {componentStack && (
                  <div>
                    <strong>{text.stackLabel}</strong>
                    <pre className="whitespace-pre-wrap break-words text-xs text-gray-600">{componentStack}</pre>
                  </div>
                )}
              </div>
            </details>
          )}
          <div className="flex justify-center gap-3">
            <button
              type="button"
              onClick={this.handleReset}
              className="rounded-md bg-blue-500 px-4 py-2 text-white transition-colors hover:bg-blue-600"
            >
              {text.retry}
            </button>
            <button
              type="button"
              onClick={this.handleReload}
              className="rounded-md bg-gray-500 px-4 py-2 text-white transition-colors hover:bg-gray-600"
            >
              {text.reload}
            </button>
          </div>
        </div>
      </div>
    );
  }
}

export { ErrorBoundary };
export type { ErrorBoundaryProps };
