#include "Pinwell/details/PlainTextClipboard.h"

#include <QClipboard>
#include <QMimeData>

namespace pinwell {

PlainTextClipboard::PlainTextClipboard(QClipboard* clipboard) : m_clipboard(clipboard)
{
}

bool PlainTextClipboard::write(const QString& text)
{
    if (!m_clipboard)
        return false;
    m_clipboard->clear(QClipboard::Clipboard);
    auto* data = new QMimeData;
    data->setText(text);
    m_clipboard->setMimeData(data, QClipboard::Clipboard);
    return m_clipboard->text(QClipboard::Clipboard) == text;
}

} // namespace pinwell
