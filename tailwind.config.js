/** @type {import('tailwindcss').Config} */

// The page's fixed palette: these shades and no others.
const palette = {
  gray: {
    50: '#f9fafb', 100: '#f3f4f6', 200: '#e5e7eb', 300: '#d1d5db', 400: '#9ca3af',
    500: '#6b7280', 600: '#4b5563', 700: '#374151', 800: '#1f2937', 900: '#111827',
  },
  red: {
    50: '#fef2f2', 100: '#fee2e2', 200: '#fecaca', 300: '#fca5a5', 400: '#f87171',
    500: '#ef4444', 600: '#dc2626', 700: '#b91c1c', 800: '#991b1b',
  },
  orange: { 50: '#fff7ed', 200: '#fed7aa', 500: '#f97316', 600: '#ea580c' },
  yellow: { 50: '#fefce8', 200: '#fef08a', 600: '#ca8a04' },
  green: {
    50: '#f0fdf4', 100: '#dcfce7', 200: '#bbf7d0', 300: '#86efac', 400: '#4ade80',
    500: '#22c55e', 600: '#16a34a', 700: '#15803d', 800: '#166534',
  },
  emerald: { 500: '#10b981', 600: '#059669', 700: '#047857' },
  blue: {
    50: '#eff6ff', 100: '#dbeafe', 200: '#bfdbfe', 300: '#93c5fd', 400: '#60a5fa',
    500: '#3b82f6', 600: '#2563eb', 700: '#1d4ed8', 800: '#1e40af',
  },
  indigo: { 50: '#eef2ff' },
  purple: { 50: '#faf5ff', 100: '#f3e8ff', 500: '#a855f7', 600: '#9333ea', 700: '#7e22ce' },
  pink: { 500: '#ec4899', 600: '#db2777', 700: '#be185d' },
};

// Theme tokens live as HSL triples in index.css so opacity modifiers (bg-primary/90) work.
const token = (name) => `hsl(var(--${name}) / <alpha-value>)`;

// Every named animation of the page; Tailwind's others (ping, bounce) are left out on purpose.
const animation = {
  none: 'none',
  'fade-in': 'fade-in 0.5s ease-in-out',
  'slide-up': 'slide-up 0.3s ease-out',
  'bounce-in': 'bounce-in 0.6s ease-out',
  'bounce-subtle': 'bounce-subtle 2s ease-in-out infinite',
  pulse: 'pulse 2s cubic-bezier(0.4, 0, 0.6, 1) infinite',
  spin: 'spin 1s linear infinite',
};

// An endless animation makes the engine composite the whole window every frame. The decorative
// ones run only while the page's motion rule marks the root data-motion="live"
// (src/lib/pageMotion.ts): for a short spell after input, in an active and shown window. A spinner
// says work is under way and is shown only while it is, so it keeps turning when the user waits
// without touching anything; under reduced motion nothing endless runs at all. The rules start
// with :root so they outweigh the utilities they stop, which come later in the sheet.
const busy = ['spin'];
function stillWhileIdle({ addBase }) {
  const endless = Object.keys(animation).filter((name) => animation[name].includes('infinite'));
  const decorative = endless.filter((name) => !busy.includes(name));
  addBase({
    [decorative.map((name) => `:root:not([data-motion='live']) .animate-${name}`).join(',\n')]: { animation: 'none' },
    '@media (prefers-reduced-motion: reduce)': {
      [endless.map((name) => `:root .animate-${name}`).join(',\n')]: { animation: 'none' },
    },
  });
}

export default {
  content: ['./index.html', './src/**/*.{ts,tsx}'],
  theme: {
    screens: { sm: '640px', md: '768px', lg: '1024px', xl: '1280px' },
    container: { center: true, padding: '2rem', screens: { '2xl': '1400px' } },
    colors: {
      transparent: 'transparent',
      current: 'currentColor',
      white: '#ffffff',
      black: '#000000',
      ...palette,
      border: token('border'),
      input: token('input'),
      ring: token('ring'),
      background: token('background'),
      foreground: token('foreground'),
      primary: { DEFAULT: token('primary'), foreground: token('primary-foreground') },
      secondary: { DEFAULT: token('secondary'), foreground: token('secondary-foreground') },
      destructive: { DEFAULT: token('destructive'), foreground: token('destructive-foreground') },
      muted: { DEFAULT: token('muted'), foreground: token('muted-foreground') },
      accent: { DEFAULT: token('accent'), foreground: token('accent-foreground') },
      card: { DEFAULT: token('card'), foreground: token('card-foreground') },
    },
    extend: {
      borderRadius: {
        lg: 'var(--radius)',
        md: 'calc(var(--radius) - 2px)',
      },
      fontFamily: {
        // Colour-emoji fonts come before the generic families: Linux's generic sans-serif
        // (DejaVu) carries black-and-white animal glyphs that would win otherwise.
        sans: [
          '-apple-system', 'BlinkMacSystemFont', '"Segoe UI"', 'Roboto', '"Helvetica Neue"', 'Arial',
          '"Noto Sans"', '"PingFang SC"', '"Microsoft YaHei"', '"WenQuanYi Micro Hei"',
          '"Apple Color Emoji"', '"Segoe UI Emoji"', '"Segoe UI Symbol"', '"Noto Color Emoji"',
          'system-ui', 'sans-serif',
        ],
      },
    },
    keyframes: {
      'fade-in': { from: { opacity: '0' }, to: { opacity: '1' } },
      'slide-up': {
        from: { opacity: '0', transform: 'translateY(20px)' },
        to: { opacity: '1', transform: 'translateY(0)' },
      },
      'bounce-in': {
        '0%': { opacity: '0', transform: 'scale(0.3)' },
        '50%': { opacity: '1', transform: 'scale(1.05)' },
        '70%': { transform: 'scale(0.9)' },
        '100%': { transform: 'scale(1)' },
      },
      'bounce-subtle': {
        '0%, 100%': { transform: 'translateY(0)' },
        '50%': { transform: 'translateY(-3px)' },
      },
      pulse: { '0%, 100%': { opacity: '1' }, '50%': { opacity: '0.5' } },
      spin: { to: { transform: 'rotate(360deg)' } },
    },
    animation,
  },
  plugins: [stillWhileIdle],
};
