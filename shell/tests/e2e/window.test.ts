// The real window: its title and size, the embedded page, and calls through the bridge.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { App, Display, fakeOpener, Page, TITLE, waitFor } from './support/harness';

describe('the program window', () => {
  let display: Display;
  let app: App;
  let page: Page;
  const opener = fakeOpener();

  beforeAll(async () => {
    display = await Display.start();
    app = await App.start({ display, pathPrefix: opener.dir });
    page = await app.page();
  });

  afterAll(async () => {
    page?.close();
    await app?.stop();
    app?.removeData();
    display?.stop();
  });

  it('opens one window titled "Zembrola v3.1.5", 1310 x 800, no smaller than 800 x 600', async () => {
    const [id] = await waitFor('the window', async () => {
      const ids = await display.windows(TITLE);
      return ids.length ? ids : undefined;
    });
    expect(await display.windows(TITLE)).toHaveLength(1);
    const g = await display.geometry(id);
    expect([g.width, g.height]).toEqual([1310, 800]);
    expect(g.x).toBe(Math.round((1920 - 1310) / 2)); // centred on the screen
    expect(await display.minimumSize(id)).toBe('800 by 600');
    expect(await page.evaluate('[window.innerWidth, window.innerHeight]')).toEqual([1310, 800]);
  });

  it('shows the page from the embedded assets', async () => {
    expect(await page.evaluate('location.href')).toBe('zembrola://app/index.html');
    // fetch() does not reach custom schemes in this engine; the page's own loads and XHR do.
    const get = (path: string) =>
      page.evaluate<{ status: number; type: string | null; body: string }>(`new Promise((ok, fail) => {
        const x = new XMLHttpRequest(); x.open('GET', ${JSON.stringify(path)});
        x.onload = () => ok({ status: x.status, type: x.getResponseHeader('content-type'), body: x.responseText });
        x.onerror = () => fail('request failed'); x.send(); })`);
    const doc = await get('/');
    expect(doc.type).toBe('text/html');
    expect(doc.body).toContain('<title>Zembrola v3.1.5</title>');
    expect((await get('/some/client/route')).body).toBe(doc.body);
    const script = await page.evaluate<string>(`document.querySelector('script[src]').getAttribute('src')`);
    const served = await get(script);
    expect(served.type).toBe('text/javascript');
    expect(served.body.length).toBeGreaterThan(1000);
    // The page's own script ran: it drew into its root.
    expect(await page.evaluate('document.getElementById("root").childElementCount')).toBeGreaterThan(0);
  });

  it('answers the version probe through the bridge', async () => {
    expect(await page.invoke('get_app_version')).toEqual({ ok: true, value: '3.1.5' });
    expect(await page.invoke('plugin:app|version')).toEqual({ ok: true, value: '3.1.5' });
    expect(await page.invoke('get_app_info')).toEqual({
      ok: true,
      value: { authors: 'Zembrola', description: 'Zembrola - 专业的彩票投注风险分析与盈亏计算工具', name: 'Zembrola', version: '3.1.5' },
    });
  });

  it.each([
    ['no_such_command', {}, 'Command no_such_command not found'],
    ['Get_App_Version', {}, 'Command Get_App_Version not found'],
    ['plugin:process|restart', {}, 'Command plugin:process|restart not allowed by ACL'],
    ['plugin:shell|execute', { program: 'explorer', args: ['/select,', 'x'], options: {} }, 'Command plugin:shell|execute not allowed by ACL'],
    ['plugin:opener|open_url', { url: 'https://example.com/' }, 'Command plugin:opener|open_url not allowed by ACL'],
    ['update_window_title', {}, 'invalid args `title` for command `update_window_title`: command update_window_title missing required key title'],
  ])('rejects %s with its exact text', async (cmd, args, text) => {
    expect(await page.invoke(cmd, args)).toEqual({ ok: false, error: text });
  });

  it('reads and writes the clipboard text', async () => {
    expect(await page.invoke('plugin:clipboard-manager|write_text', { text: '鼠 01 各10' })).toEqual({ ok: true, value: null });
    expect(await page.invoke('plugin:clipboard-manager|read_text')).toEqual({ ok: true, value: '鼠 01 各10' });
  });

  it('answers a text holding half an emoji, which the page writes as a lone surrogate escape', async () => {
    const half = '😀'.slice(0, 1);
    expect(await page.invoke('plugin:clipboard-manager|write_text', { text: `a${half}b` })).toEqual({ ok: true, value: null });
    expect(await page.invoke('plugin:clipboard-manager|read_text')).toEqual({ ok: true, value: 'a\ufffdb' });
  });

  it('keeps the title when the page asks for another one', async () => {
    expect(await page.invoke('update_window_title', { title: 'other' })).toEqual({ ok: true, value: null });
    expect(await page.invoke('activate_window')).toEqual({ ok: true, value: null });
    expect(await display.windows(TITLE)).toHaveLength(1);
  });

  it('shows an alert as a native box without blocking the page', async () => {
    const before = (await display.windows(TITLE)).length;
    // A blocking alert would hold this evaluation until the box is closed; ours returns at once.
    expect(await page.evaluate<string>(`(() => { alert('<b>号码</b> 01'); return 'went on'; })()`)).toBe('went on');
    const box = await waitFor('the message box', async () => {
      const all = await display.windows('Zembrola');
      return all.length ? all : undefined;
    });
    expect(box.length).toBeGreaterThan(0);
    // The page still runs while the box is open.
    expect(await page.evaluate('1 + 1')).toBe(2);
    expect((await display.windows(TITLE)).length).toBe(before);
  });

  it('hands a "_blank" https link to the system opener as one argument', async () => {
    const url = 'https://example.com/a?b=1&c=$(touch /tmp/x)';
    await page.evaluate(`(() => {
      const a = document.createElement('a');
      a.href = ${JSON.stringify(url)}; a.target = '_blank'; a.textContent = 'out';
      document.body.appendChild(a); a.click(); a.remove();
    })()`);
    const calls = await waitFor('the opener call', () => (opener.calls().length ? opener.calls() : undefined));
    expect(calls[calls.length - 1]).toEqual([new URL(url).href]);
  });

  it('refuses to navigate away and sends web and mail addresses to the opener instead', async () => {
    const before = opener.calls().length;
    await page.evaluate(`(() => { const a = document.createElement('a'); a.href = 'https://127.0.0.1:9/plain';
      document.body.appendChild(a); a.click(); a.remove(); })()`);
    await page.evaluate(`window.open('mailto:help@example.com?subject=hi'); true`);
    const calls = await waitFor('two more opener calls', () => (opener.calls().length >= before + 2 ? opener.calls() : undefined));
    expect(calls.slice(before).map((c) => c[0]).sort()).toEqual(['https://127.0.0.1:9/plain', 'mailto:help@example.com?subject=hi']);
    await page.evaluate(`location.href = 'file:///etc/hostname'; true`);
    await new Promise((r) => setTimeout(r, 500));
    expect(await page.evaluate('location.href')).toBe('zembrola://app/index.html');
    expect(await page.invoke('get_app_version')).toEqual({ ok: true, value: '3.1.5' });
  });

  it('hands a 60,000-character "_blank" link to the opener and stays up', async () => {
    const url = `https://example.com/${'a'.repeat(60_000)}`;
    const before = opener.calls().length;
    await page.evaluate(`(() => {
      const a = document.createElement('a');
      a.href = ${JSON.stringify(url)}; a.target = '_blank'; a.textContent = 'long';
      document.body.appendChild(a); a.click(); a.remove();
    })()`);
    const calls = await waitFor('the opener call', () => (opener.calls().length > before ? opener.calls() : undefined));
    expect(calls[calls.length - 1]).toEqual([url]);
    expect(app.alive()).toBe(true);
    expect(await page.invoke('get_app_version')).toEqual({ ok: true, value: '3.1.5' });
  });

  it('loads no frame of another origin into the page', async () => {
    const before = opener.calls().length;
    await page.evaluate(`(() => { const f = document.createElement('iframe'); f.id = 'foreign';
      f.src = 'https://127.0.0.1:9/frame'; document.body.appendChild(f); return true; })()`);
    await new Promise((r) => setTimeout(r, 800));
    const tree = await page.send<{ frameTree: { childFrames?: { frame: { url: string; unreachableUrl?: string } }[] } }>(
      'Page.getFrameTree',
    );
    const frames = (tree.frameTree.childFrames ?? []).map((c) => c.frame);
    expect(frames).toHaveLength(1);
    // Refused before loading: not even an error page for the address was made.
    expect(frames[0].url).not.toMatch(/^(https|chrome-error):/);
    expect(frames[0].unreachableUrl).toBeUndefined();
    expect(opener.calls().length).toBe(before); // a frame is not a navigation of the page
    await page.evaluate(`document.getElementById('foreign').remove(); true`);
  });

  // Last: the dialogs stay open until the program ends.
  it('answers the quick calls at once while 40 save dialogs are open', async () => {
    await page.evaluate(`(() => {
      for (let i = 0; i < 40; i++) window.__ZEMBROLA_INTERNALS__.invoke('plugin:dialog|save', { options: { defaultPath: 'a.xlsx' } });
      return true;
    })()`);
    await waitFor('the dialogs', async () => ((await display.windows('Save As')).length >= 8 ? true : undefined));
    // Bounded, so a call that waits behind the dialogs shows as still pending instead of hanging.
    const within = <T>(call: Promise<T>) =>
      Promise.race([call, new Promise<string>((ok) => setTimeout(() => ok('still pending after 20 s'), 20_000))]);
    expect(await within(page.invoke('get_app_version'))).toEqual({ ok: true, value: '3.1.5' });
    expect(await within(page.invoke('plugin:clipboard-manager|write_text', { text: '01' }))).toEqual({ ok: true, value: null });
  });
});
