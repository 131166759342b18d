// The feedback form's own checks, run after the web view's required and e-mail checks.
import type { ContactFormData } from '../../services';
import { resultsText } from '../../strings';

const EMAIL_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** The refusal text, or null when the form may be sent. */
export function contactFormProblem(form: ContactFormData): string | null {
  const email = form.email.trim();
  if (email === '' || form.message.trim() === '') return resultsText.contact.missingFields;
  if (!EMAIL_PATTERN.test(form.email)) return resultsText.contact.invalidEmail;
  return null;
}
