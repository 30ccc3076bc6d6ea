#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Poolwick"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("QVR Poolwick 6.6"));
    window.resize(900, 600);
    window.show();
    return app.exec();
}
