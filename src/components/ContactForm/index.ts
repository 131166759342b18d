export { ContactForm } from './ContactForm';
export type { ContactFormProps, SubmitStatus } from './ContactForm';
