#pragma once
// The dialog and clipboard services on Qt widgets. Dialogs show plain text only and never block
// the page: message boxes are window-modal and answer when they close.
#include <QPointer>
#include <QWidget>

#include "core/app_handle.h"

namespace zembrola {

class QtDialogs final : public DialogService {
 public:
  explicit QtDialogs(QString title) : title_(std::move(title)) {}
  void setParentWindow(QWidget* window) { parent_ = window; }

  std::optional<std::string> saveFile(const SaveDialogRequest& request) override;
  void message(const std::string& text, std::function<void()> done) override;
  void confirm(const std::string& text, std::function<void(bool)> done) override;

 private:
  QString title_;
  QPointer<QWidget> parent_;
};

class QtClipboard final : public ClipboardService {
 public:
  std::optional<std::string> readText() override;
  void writeText(const std::string& text) override;
};

}  // namespace zembrola
