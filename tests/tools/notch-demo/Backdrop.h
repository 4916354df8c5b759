#pragma once

#include <QWidget>

class QScreen;

namespace demo {

// A stand-in desktop for one display: a soft gradient and an application window, so the
// surface can be seen against something (a bare X server shows black).
class Backdrop : public QWidget {
public:
    explicit Backdrop(QScreen* screen);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace demo
