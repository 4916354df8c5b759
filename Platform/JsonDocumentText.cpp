#include "JsonDocumentText.h"

namespace pinwell::platform {

QByteArray jsonDocumentText(const QJsonDocument& document, QJsonDocument::JsonFormat format)
{
    QByteArray text = document.toJson(format);
    // Qt's text is well-formed UTF-8, where these bytes are U+FEFF and nothing else; outside
    // strings the text is ASCII.
    static constexpr QByteArrayView markBytes("\xef\xbb\xbf");
    if (text.contains(markBytes))
        text.replace(markBytes, QByteArrayView("\\ufeff"));
    return text;
}

} // namespace pinwell::platform
