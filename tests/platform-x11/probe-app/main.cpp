// A small window for the accessibility tests: a titled window with a labelled, focused entry
// holding known text with part of it selected.
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Accessible Probe"));
    auto* layout = new QVBoxLayout(&window);
    auto* address = new QLineEdit(&window);
    address->setAccessibleName(QStringLiteral("Address"));
    address->setPlaceholderText(QStringLiteral("Type a location"));
    address->setText(QStringLiteral("example.org/probe"));
    layout->addWidget(address);
    auto* other = new QLineEdit(&window);
    other->setAccessibleName(QStringLiteral("Other field"));
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    address->setFocus();
    address->setSelection(0, 7);
    return QApplication::exec();
}
