// Adds the DOM matchers; harmless in node-environment files.
import '@testing-library/jest-dom/vitest';
