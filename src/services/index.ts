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
export type { ContactFormData, ContactConfig, ContactChannel } from './contactTypes';
