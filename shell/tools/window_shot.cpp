// Saves a PNG of one screen area (the program's window): window_shot <x> <y> <width> <height> <file>.
// Grabbing the screen rather than the window keeps native boxes over the window in the picture.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: window_shot <x> <y> <width> <height> <file.png>\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 1;
  const QPixmap shot = screen->grabWindow(0, atoi(argv[1]), atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
  return shot.save(QString::fromLocal8Bit(argv[5]), "PNG") ? 0 : 1;
}
