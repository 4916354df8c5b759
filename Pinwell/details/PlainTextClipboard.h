#pragma once

#include <QString>

class QClipboard;

namespace pinwell {

// Puts plain text on the desktop's clipboard and says whether it took. The toolkit reports no
// failure of its own, so the text is read back: only a clipboard that now holds exactly what was
// written counts as written.
class PlainTextClipboard {
public:
    explicit PlainTextClipboard(QClipboard* clipboard);
    virtual ~PlainTextClipboard() = default;
    virtual bool write(const QString& text);

private:
    QClipboard* m_clipboard;
};

} // namespace pinwell
