#pragma once
// Failure texts of the shell's own services (the page receives them as the rejection reason).
namespace zembrola::texts {
inline constexpr const char* kFsBodyNotBytes = "the file contents must be sent as a byte body";
inline constexpr const char* kFsPathMissing = "the file path header is missing";
inline constexpr const char* kFsPathUndecodable = "the file path header is not valid percent-encoded UTF-8";
inline constexpr const char* kFsPathHasNul = "the file path contains a NUL byte";
inline constexpr const char* kFsPathRelative = "the file path is not absolute";
inline constexpr const char* kFsPathForbidden = "forbidden path: ";  // + the path
inline constexpr const char* kShellOpenRefused = "address not allowed to open: ";  // + the address
inline constexpr const char* kRequestUnreadable = "the request cannot be read: ";  // + why
inline constexpr const char* kClipboardEmpty = "the clipboard holds no text";
}  // namespace zembrola::texts
