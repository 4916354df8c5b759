#pragma once

#include <QByteArray>
#include <QJsonDocument>

namespace pinwell::platform {

// QJsonDocument's text for `document`, with every U+FEFF written as the escape "\ufeff". Qt writes
// the character as its bytes, and its reader drops those bytes where they begin a string (a key
// that begins with them then reads as another key): every JSON file the program writes goes
// through here, so that it reads back as it was.
QByteArray jsonDocumentText(const QJsonDocument& document, QJsonDocument::JsonFormat format);

} // namespace pinwell::platform
