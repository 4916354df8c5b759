// The "pinwell:" URL command parser, fed the way commands arrive: a command-line argument or a
// handed-over text read as a strict URL. Whatever it accepts must be something the program can
// act on and keep: a note text that is neither empty nor over the limit and was sent as UTF-8, a
// "later" time that the cue file can hold. A command handed to the first instance travels as the
// URL's encoded text and must mean the same there.
#include "FuzzSupport.h"
#include "Pinwell/app/PinwellLink.h"
#include "Pinwell/model/JsonCoding.h"
#include "Pinwell/model/UnicodeText.h"

#include <QStringDecoder>
#include <cmath>

using namespace pinwell;
using fuzz::require;

namespace {

void checkText(const QString& text, bool mayBeEmpty)
{
    require(mayBeEmpty || !text.isEmpty(), "a left note has a text");
    require(text::trimmed(text) == text, "a command text is trimmed");
    require(!text.startsWith(QChar(0xFEFF)),
            "a command text does not begin with a byte order mark");
    require(text::graphemeCount(text, PinwellLink::maximumTextLength + 1) <=
                PinwellLink::maximumTextLength,
            "a command text stays within the limit");
}

// Whether the bytes of the "text" item taken (the last one), percent-decoded, are UTF-8: a text
// made of other bytes is refused, never taken as replacement characters.
bool textIsUtf8(const QUrl& url)
{
    QByteArray taken;
    for (const QByteArray& item : url.query(QUrl::FullyEncoded).toUtf8().split('&')) {
        const qsizetype equals = item.indexOf('=');
        const QByteArray name = equals < 0 ? item : item.left(equals);
        if (QUrl::fromPercentEncoding(name) == u"text")
            taken =
                equals < 0 ? QByteArray() : QByteArray::fromPercentEncoding(item.mid(equals + 1));
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder.decode(taken);
    return !decoder.hasError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QUrl url(fuzz::textOf(data, size), QUrl::StrictMode);
    const std::optional<PinwellLink> link = PinwellLink::parse(url);
    if (!link)
        return 0;
    if (link->kind() == PinwellLink::Kind::leave || link->kind() == PinwellLink::Kind::compose)
        require(textIsUtf8(url), "a taken text was sent as UTF-8");
    if (const auto* leave = std::get_if<PinwellLink::Leave>(&link->value))
        checkText(leave->text, false);
    if (const auto* compose = std::get_if<PinwellLink::Compose>(&link->value))
        checkText(compose->text, true);
    if (const auto* later = std::get_if<PinwellLink::Later>(&link->value)) {
        require(later->until.isValid() && isStorableDate(later->until),
                "a later time is one the cue file can hold");
        require(std::llround(double(later->until.toMSecsSinceEpoch()) / 1000.0) >= 1,
                "a later time rounds to a whole second after 1970");
        require(!later->id.isNull(), "a command names a cue");
    }
    const QUrl handedOver(url.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    require(PinwellLink::parse(handedOver) == link, "a handed-over command means the same");
    return 0;
}
