// Every user-facing text of the page, one file per area.
export { workspaceText } from './workspace';
export { resultsText } from './results';
export { bookText } from './book';
export { servicesText } from './services';
export { parserText } from './parser';
