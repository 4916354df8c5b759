// A small application for the accessibility tests: a titled main window with a labelled,
// focused entry holding known text, part of it selected, and a second, empty entry.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Accessible Probe"));
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    auto* address = new QLineEdit(central);
    address->setAccessibleName(QStringLiteral("Address"));
    address->setText(QStringLiteral("example.org/probe"));
    layout->addWidget(address);
    auto* other = new QLineEdit(central);
    other->setAccessibleName(QStringLiteral("Other field"));
    layout->addWidget(other);
    window.setCentralWidget(central);
    window.show();
    window.activateWindow();
    address->setFocus();
    address->setSelection(0, 7);
    return QApplication::exec();
}
