// The program's entry point: builds the application object and runs it.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zentu");
    QMainWindow window;
    window.setWindowTitle("Zentu");
    window.showMaximized();
    return app.exec();
}
