#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

namespace pinwell::e2e {

class XConnection;

// A real capture of what the X server shows: the root window's pixels, read back with GetImage
// (the same read `import -window root` makes), windows of every client and the compositor's
// output included. A null image when the server's pixel layout is not 32-bit true colour.
QImage captureScreen(const XConnection& x, QRect area = {});

// True when the capture holds more than one colour in `area`: something is drawn there.
bool showsDetail(const QImage& capture, QRect area);

// Keeps `capture` as the documentation picture `name` when the screenshot tools ask for pictures
// (PINWELL_SCREENSHOTS names the folder; a name may hold a subfolder); otherwise does nothing, so a
// test run never changes the source tree.
void keepScreenshot(const QImage& capture, const QString& name);
// The same, capturing only when a picture is asked for: an ordinary run does not wait for a
// capture that may take its time (one that waits for the screen to settle).
void keepScreenshot(const std::function<QImage()>& capture, const QString& name);

} // namespace pinwell::e2e
