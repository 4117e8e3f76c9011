#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tessaline");
    QMainWindow window;
    window.setObjectName("frmMain");
    window.setWindowTitle("Tessaline");
    auto *label = new QLabel("Tessaline: the main window is not built yet.", &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(800, 500);
    window.show();
    return app.exec();
}
