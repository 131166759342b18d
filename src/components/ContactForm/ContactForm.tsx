import { useEffect, useRef, useState, type ChangeEvent, type FormEvent } from 'react';
import { Loader2, Mail, Send } from 'lucide-react';
import { preparedMailText, type ContactChannel, type ContactFormData } from '../../services';
import { resultsText } from '../../strings';
import { mergeClassNames } from '../../lib/utils';
import { Button } from '../ui/button';
import { Input } from '../ui/input';
import { Textarea } from '../ui/textarea';
import { Overlay } from '../ui/overlay';
import { contactFormProblem } from './validation';
import { supportAddress } from './supportAddress';

export interface ContactFormProps {
  className?: string;
  isOpen: boolean;
  onClose: () => void;
  /**
   * Resolves with the channel that took the message; a failure counts as a failed send. `signal`
   * aborts when the user closes the form while it sends; the outcome is then ignored.
   */
  onSubmit?: (data: ContactFormData, signal: AbortSignal) => Promise<ContactChannel | void>;
}

/** "mail": the prepared e-mail went to the mail program; "unopened": not even that, the user copies it. */
export type SubmitStatus = 'idle' | 'success' | 'mail' | 'unopened' | 'error';

const CLOSE_AFTER_SUCCESS_MS = 3000;
const EMPTY_FORM: ContactFormData = { wechat: '', email: '', subject: '', message: '' };
const f = resultsText.contact;

export function ContactForm({ className, isOpen, onClose, onSubmit }: ContactFormProps) {
  const [formData, setFormData] = useState<ContactFormData>(EMPTY_FORM);
  const [isSubmitting, setIsSubmitting] = useState(false);
  const [submitStatus, setSubmitStatus] = useState<SubmitStatus>('idle');
  // The uncancelled close timer calls the owner's current onClose, as the owner sees it then.
  const onCloseRef = useRef(onClose);
  useEffect(() => {
    onCloseRef.current = onClose;
  });
  // The running send; closing the form aborts it, and an aborted send's outcome is dropped.
  const sendingRef = useRef<AbortController | null>(null);

  const change = (key: keyof ContactFormData) => (e: ChangeEvent<HTMLInputElement | HTMLTextAreaElement>) => {
    const value = e.target.value;
    setFormData((prev) => ({ ...prev, [key]: value }));
  };

  const submit = async (e: FormEvent<HTMLFormElement>) => {
    e.preventDefault();
    const problem = contactFormProblem(formData);
    if (problem) {
      window.alert(problem);
      return;
    }
    const sending = new AbortController();
    sendingRef.current = sending;
    setIsSubmitting(true);
    setSubmitStatus('idle');
    try {
      const channel = onSubmit ? await onSubmit(formData, sending.signal) : undefined;
      if (sending.signal.aborted) return;
      if (channel === 'mail' || channel === 'none') {
        // Nothing has been delivered yet (at most the prepared e-mail was opened), so the
        // text stays and the dialog stays open.
        setSubmitStatus(channel === 'mail' ? 'mail' : 'unopened');
      } else {
        setSubmitStatus('success');
        setFormData(EMPTY_FORM);
        // Never cancelled: it closes whatever dialog is open when it runs.
        setTimeout(() => {
          onCloseRef.current();
          setSubmitStatus('idle');
        }, CLOSE_AFTER_SUCCESS_MS);
      }
    } catch (error) {
      if (sending.signal.aborted) return;
      console.error(f.sendFailedLog, error);
      setSubmitStatus('error');
    } finally {
      if (sendingRef.current === sending) {
        sendingRef.current = null;
        setIsSubmitting(false);
      }
    }
  };

  // Also while sending: the send is abandoned and the text stays for the next opening.
  const close = () => {
    const sending = sendingRef.current;
    if (sending) {
      sendingRef.current = null;
      sending.abort();
      setIsSubmitting(false);
    }
    onClose();
    setSubmitStatus('idle');
  };

  if (!isOpen) return null;
  const support = supportAddress();

  return (
    <Overlay className="bg-black/50 p-4" data-testid="contact-form">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="contact-form-title"
        className={mergeClassNames('max-h-[90vh] w-full max-w-[28rem] overflow-y-auto rounded-lg bg-white shadow-xl', className)}
      >
        <div className="flex items-center justify-between border-b p-4">
          <div className="flex items-center gap-2">
            <Mail className="h-5 w-5" style={{ color: 'rgb(37, 99, 235)' }} aria-hidden />
            <h2 id="contact-form-title" className="text-lg font-semibold text-gray-800">
              {f.heading}
            </h2>
          </div>
          <Button variant="ghost" size="sm" className="h-8 w-8 p-0 text-lg" onClick={close}>
            {f.close}
          </Button>
        </div>

        <form className="space-y-4 p-4" onSubmit={submit}>
          {submitStatus === 'success' && (
            <div
              role="status"
              className="rounded-md border p-3 text-sm"
              style={{ backgroundColor: 'rgb(240, 253, 244)', borderColor: 'rgb(187, 247, 208)', color: 'rgb(22, 101, 52)' }}
            >
              {f.success}
            </div>
          )}
          {submitStatus === 'mail' && (
            <div role="status" className="rounded-md border border-blue-200 bg-blue-50 p-3 text-sm text-blue-800">
              {f.mailOpened}
              {support !== '' && (
                <span className="mt-1 block select-all font-mono" data-testid="support-address">
                  {support}
                </span>
              )}
            </div>
          )}
          {submitStatus === 'unopened' && (
            <div role="alert" className="space-y-2 rounded-md border border-orange-200 bg-orange-50 p-3 text-sm text-gray-800">
              <p>{f.mailUnopened}</p>
              {support !== '' && (
                <p>
                  {f.supportAddressLabel}
                  <span className="select-all font-mono" data-testid="support-address">
                    {support}
                  </span>
                </p>
              )}
              <Textarea
                readOnly
                rows={5}
                aria-label={f.mailTextLabel}
                className="resize-none bg-white font-mono text-xs"
                value={preparedMailText(formData).body}
                onFocus={(e) => e.currentTarget.select()}
              />
            </div>
          )}
          {submitStatus === 'error' && (
            <div
              role="alert"
              className="rounded-md border p-3 text-sm"
              style={{ backgroundColor: 'rgb(254, 242, 242)', borderColor: 'rgb(254, 202, 202)', color: 'rgb(153, 27, 27)' }}
            >
              {f.failure}
            </div>
          )}

          <div className="space-y-1">
            <label htmlFor="email" className="text-sm font-medium text-gray-700">
              {f.emailLabel}
              <span className="text-red-500">{f.required}</span>
            </label>
            <Input
              id="email"
              type="email"
              required
              autoFocus
              placeholder={f.emailPlaceholder}
              value={formData.email}
              onChange={change('email')}
              disabled={isSubmitting}
            />
          </div>
          <div className="space-y-1">
            <label htmlFor="wechat" className="text-sm font-medium text-gray-700">
              {f.wechatLabel}
            </label>
            <Input
              id="wechat"
              placeholder={f.wechatPlaceholder}
              value={formData.wechat}
              onChange={change('wechat')}
              disabled={isSubmitting}
            />
          </div>
          <div className="space-y-1">
            <label htmlFor="message" className="text-sm font-medium text-gray-700">
              {f.messageLabel}
              <span className="text-red-500">{f.required}</span>
            </label>
            <Textarea
              id="message"
              rows={4}
              required
              className="resize-none"
              placeholder={f.messagePlaceholder}
              value={formData.message}
              onChange={change('message')}
              disabled={isSubmitting}
            />
          </div>

          <div className="grid grid-cols-2 gap-3">
            <Button type="button" variant="outline" onClick={close}>
              {f.cancel}
            </Button>
            <Button type="submit" disabled={isSubmitting || submitStatus === 'success'}>
              {isSubmitting ? (
                <>
                  <Loader2 className="mr-2 h-4 w-4 animate-spin text-white" aria-hidden />
                  {f.sending}
                </>
              ) : (
                <>
                  <Send className="mr-2 h-4 w-4" aria-hidden />
                  {f.send}
                </>
              )}
            </Button>
          </div>
        </form>

        <p className="px-4 pb-4 text-xs text-gray-500">{f.privacy}</p>
      </div>
    </Overlay>
  );
}
