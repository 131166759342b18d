/*
 * Implements dialogs and clipboard access on Qt widgets for callers on any thread. Each dialog is
 * built and opened on the event-loop thread and deletes itself when closed. A save dialog's answer
 * comes back to the caller through a promise. Message and confirm boxes answer later through the
 * given callback. Clipboard calls run on the event loop and wait for their result.
 */
#include "lib/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <future>
#include <memory>

#include "lib/gui_thread.h"

namespace zembrola {
namespace {

// Turns a filter into Qt's "name (patterns)" form; for example, name "Bets" with extensions "json"
// and "*" gives "Bets (*.json *)".
QString nameFilter(const FileFilter& f) {
  QStringList patterns;
  for (const auto& e : f.extensions) patterns << (e == "*" ? QStringLiteral("*") : "*." + QString::fromStdString(e));
  return QString::fromStdString(f.name) + " (" + patterns.join(' ') + ")";
}

}  // namespace

std::optional<std::string> QtDialogs::saveFile(const SaveDialogRequest& request) {
  // Shared, because the queued lambda and both dialog connections keep the promise alive after
  // this frame may be waiting.
  auto chosen = std::make_shared<std::promise<std::optional<std::string>>>();
  std::future<std::optional<std::string>> result = chosen->get_future();
  postToGui([this, request, chosen]() {
    auto* dialog = new QFileDialog(parent_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    QStringList filters;
    for (const auto& f : request.filters) filters << nameFilter(f);
    if (!filters.isEmpty()) dialog->setNameFilters(filters);
    if (request.proposedName) dialog->selectFile(QString::fromStdString(*request.proposedName));
    // A promise takes only one value. A save ends with fileSelected and then finished, and this
    // flag keeps the second signal from setting it again.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen, answered](const QString& file) {
      if (*answered) return;
      *answered = true;
      chosen->set_value(file.toStdString());
    });
    QObject::connect(dialog, &QDialog::finished, dialog, [chosen, answered](int) {
      if (*answered) return;
      *answered = true;
      chosen->set_value(std::nullopt);
    });
    dialog->open();
  });
  // Blocks until the dialog answers. It is meant for worker threads, because on the event-loop
  // thread the queued dialog could never open while this waits.
  return result.get();
}

void QtDialogs::message(const std::string& text, std::function<void()> done) {
  postToGui([this, text, done = std::move(done)]() {
    auto* box = new QMessageBox(QMessageBox::Information, title_, QString::fromStdString(text), QMessageBox::Ok, parent_);
    box->setTextFormat(Qt::PlainText);  // texts may quote pasted bet text: never markup
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QDialog::finished, box, [done](int) { done(); });
    box->open();
  });
}

void QtDialogs::confirm(const std::string& text, std::function<void(bool)> done) {
  postToGui([this, text, done = std::move(done)]() {
    auto* box = new QMessageBox(QMessageBox::Question, title_, QString::fromStdString(text),
                                QMessageBox::Ok | QMessageBox::Cancel, parent_);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Ok is the clicked button only when Ok was pressed. Cancel, Escape or closing the window all
    // give false.
    QObject::connect(box, &QDialog::finished, box, [box, done](int) {
      done(box->clickedButton() == box->button(QMessageBox::Ok));
    });
    box->open();
  });
}

std::optional<std::string> QtClipboard::readText() {
  return runOnGui([]() -> std::optional<std::string> {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // With no text on the clipboard the result is empty rather than an empty string.
    if (!data || !data->hasText()) return std::nullopt;
    return data->text().toStdString();
  });
}

void QtClipboard::writeText(const std::string& text) {
  // runOnGui waits for the call to finish, so capturing `text` by reference stays valid.
  runOnGui([&text]() { QApplication::clipboard()->setText(QString::fromStdString(text)); });
}

}  // namespace zembrola
