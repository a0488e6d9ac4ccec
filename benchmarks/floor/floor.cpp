// The floor for start-up times: the least a Qt Widgets program does to show a
// maximized window with something painted in it. No Qt Widgets program starts
// faster on the same machine, so the trainer is measured against it.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Moltiplicazioni"));
    label.setAlignment(Qt::AlignCenter);
    label.showMaximized();
    return app.exec();
}
