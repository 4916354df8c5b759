// A small application for the accessibility tests: a titled main window with a labelled,
// focused entry holding known text, part of it selected, and a second, empty entry. Given
// "--second-window TITLE", it also shows a second window of that title, not activated.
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
    QWidget second;
    const QStringList arguments = QApplication::arguments();
    const qsizetype titleAt = arguments.indexOf(QStringLiteral("--second-window")) + 1;
    if (titleAt > 0 && titleAt < arguments.size()) {
        second.setWindowTitle(arguments.at(titleAt));
        second.setAttribute(Qt::WA_ShowWithoutActivating);
        second.show();
    }
    return QApplication::exec();
}
