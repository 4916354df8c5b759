#pragma once

#include <QImage>
#include <QRect>

namespace pinwell::e2e {

class XConnection;

// A real capture of what the X server shows: the root window's pixels, read back with GetImage
// (the same read `import -window root` makes), windows of every client and the compositor's
// output included. A null image when the server's pixel layout is not 32-bit true colour.
QImage captureScreen(const XConnection& x, QRect area = {});

// True when the capture holds more than one colour in `area`: something is drawn there.
bool showsDetail(const QImage& capture, QRect area);

} // namespace pinwell::e2e
