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

// Causes of the day store's failures; the page sees the contract's prefix before each one.
namespace zembrola::texts {
inline constexpr const char* kDayStoreDiskFull = "磁盘已满";
inline constexpr const char* kDayStoreNotWritable = "数据文件夹不可写";
inline constexpr const char* kDayStoreBusy = "数据库正被另一个进程使用";
inline constexpr const char* kDayStoreDamaged = "数据库文件已损坏";
// Around SQLite's own message when no cause above fits.
inline constexpr const char* kDayStoreFailedBefore = "数据库操作失败（";
inline constexpr const char* kDayStoreFailedAfter = "）";
inline constexpr const char* kDayStoreClosed = "程序正在退出，数据库已关闭";
// "<path> 不是普通文件，而是<kind>，请把它移走": the store opens only regular files.
inline constexpr const char* kDayStoreNotAFile = " 不是普通文件，而是";
inline constexpr const char* kDayStoreNotAFileAfter = "，请把它移走";
inline constexpr const char* kFileKindFolder = "文件夹";
inline constexpr const char* kFileKindPipe = "命名管道";
inline constexpr const char* kFileKindCharacterDevice = "字符设备";
inline constexpr const char* kFileKindBlockDevice = "块设备";
inline constexpr const char* kFileKindSocket = "套接字";
inline constexpr const char* kFileKindOther = "特殊文件";
}  // namespace zembrola::texts
