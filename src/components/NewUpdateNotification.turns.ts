// Which update check may still change the panel, and the release date as the panel shows it.

export interface CheckTurn {
  /** False once a later check has begun, or a download. */
  isCurrent(): boolean;
}

/**
 * The panel's checks in the order they began. Only the latest may change the panel, and while a
 * download runs none may: a check that ends late would put an old result over a newer one, or a
 * failure over the download's progress.
 */
export class PanelTurns {
  private latest = 0;
  private downloading = false;

  /** A new check's turn, or nothing while a download runs (the check then leaves the panel alone). */
  beginCheck(): CheckTurn | null {
    if (this.downloading) return null;
    const mine = ++this.latest;
    return { isCurrent: () => mine === this.latest && !this.downloading };
  }

  beginDownload(): void {
    this.downloading = true;
    this.latest += 1;
  }

  endDownload(): void {
    this.downloading = false;
  }
}

/** The release date in the web view's date format, or nothing when the text is no readable date. */
export function releaseDateText(date: string | undefined): string | undefined {
  if (!date) return undefined;
  const parsed = new Date(date);
  return Number.isNaN(parsed.getTime()) ? undefined : parsed.toLocaleDateString();
}
