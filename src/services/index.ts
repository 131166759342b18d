// The page's services: shell bridge, platform service, errors, shortcuts, updates and feedback.
export { bridgeInvoke, hasShellMarker, NOT_AVAILABLE } from './bridge';
export type { BridgeOptions, ChannelDelivery } from './bridge';
export { Channel } from './channel';
export { bridgeContract } from './contract';
export { ErrorType, ErrorLevel, ErrorLogger, ErrorHandler, failureMessage } from './errors';
export type { ErrorContext, ErrorContextData, SafeResult, ValidationOutcome, LogEntry } from './errors';
export { detectPlatform, invokeCommand, PlatformService, platformService } from './platform';
export type {
  PlatformKind,
  FileFilter,
  SaveDialogSettings,
  SaveFileRequest,
  WriteFileRequest,
  FileData,
} from './platform';
export { applyShortcuts, isTextField } from './shortcuts';
export type { KeyboardShortcut, KeyEventLike } from './shortcuts';
export { useKeyboardShortcuts } from './useKeyboardShortcuts';
export { UpdateService, updateService } from './updateService';
export type { UpdateMetadata, UpdateInfo, UpdateDownloadEvent } from './updateService';
export { estimateProgress, roundProgress, reasonFor, CHECK_REASONS, INSTALL_REASONS } from './updateReasons';
export {
  ContactService,
  contactService,
  sendContactEmail,
  chatPlatformText,
  preparedMailText,
  WEBHOOK_TIME_LIMIT_MS,
  FORM_TIME_LIMIT_MS,
} from './contactService';
export type { ContactSettings, ContactEnvironment } from './contactService';
export type { ContactFormData, ContactConfig, ContactChannel, PreparedMail } from './contactTypes';
export { AIService, aiService, cleanBetText } from './aiService';
export type { AIConfig, AIParseResult } from './aiService';
export { readSettings } from './settings';
export type { ServiceSettings } from './settings';
