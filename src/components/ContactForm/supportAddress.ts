import { readSettings } from '../../services';

/** The support address the prepared e-mail goes to, shown so the user can write by hand. */
export function supportAddress(): string {
  return readSettings().toEmail;
}
