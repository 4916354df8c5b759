/*
 * Translates a stored key combination into Qt's key and modifiers, into display text and into
 * JSON, and supplies the default shortcuts. One table pairs stored key codes with Qt keys; qtKey
 * and keyCodeFor search it in opposite directions, so an edited row changes both. The modifier
 * flags are decoded by bit tests that pass over unknown bits, while equality, hashing and JSON use
 * the raw value, so two shortcuts can display alike and still be unequal. Two text predicates at
 * the end judge whether a text is one character and whether it consists of letters, marks and
 * numbers.
 */
#include "Pinwell/model/CueShortcut.h"

#include "Pinwell/model/UnicodeText.h"

#include <QTextBoundaryFinder>

namespace pinwell {

namespace {

// One row of the table. Lookups scan from the top and take the first hit, so a code or key must
// not appear twice if qtKey and keyCodeFor are to stay inverses.
struct KeyCodeKey {
    quint32 keyCode;
    Qt::Key key;
};

// The stored key codes (those of an ANSI keyboard) and the keys they name.
constexpr KeyCodeKey keyCodeTable[] = {
    {0x00, Qt::Key_A},         {0x01, Qt::Key_S},          {0x02, Qt::Key_D},
    {0x03, Qt::Key_F},         {0x04, Qt::Key_H},          {0x05, Qt::Key_G},
    {0x06, Qt::Key_Z},         {0x07, Qt::Key_X},          {0x08, Qt::Key_C},
    {0x09, Qt::Key_V},         {0x0B, Qt::Key_B},          {0x0C, Qt::Key_Q},
    {0x0D, Qt::Key_W},         {0x0E, Qt::Key_E},          {0x0F, Qt::Key_R},
    {0x10, Qt::Key_Y},         {0x11, Qt::Key_T},          {0x12, Qt::Key_1},
    {0x13, Qt::Key_2},         {0x14, Qt::Key_3},          {0x15, Qt::Key_4},
    {0x16, Qt::Key_6},         {0x17, Qt::Key_5},          {0x18, Qt::Key_Equal},
    {0x19, Qt::Key_9},         {0x1A, Qt::Key_7},          {0x1B, Qt::Key_Minus},
    {0x1C, Qt::Key_8},         {0x1D, Qt::Key_0},          {0x1E, Qt::Key_BracketRight},
    {0x1F, Qt::Key_O},         {0x20, Qt::Key_U},          {0x21, Qt::Key_BracketLeft},
    {0x22, Qt::Key_I},         {0x23, Qt::Key_P},          {0x25, Qt::Key_L},
    {0x26, Qt::Key_J},         {0x27, Qt::Key_Apostrophe}, {0x28, Qt::Key_K},
    {0x29, Qt::Key_Semicolon}, {0x2A, Qt::Key_Backslash},  {0x2B, Qt::Key_Comma},
    {0x2C, Qt::Key_Slash},     {0x2D, Qt::Key_N},          {0x2E, Qt::Key_M},
    {0x2F, Qt::Key_Period},    {0x32, Qt::Key_QuoteLeft},  {0x7A, Qt::Key_F1},
    {0x78, Qt::Key_F2},        {0x63, Qt::Key_F3},         {0x76, Qt::Key_F4},
    {0x60, Qt::Key_F5},        {0x61, Qt::Key_F6},         {0x62, Qt::Key_F7},
    {0x64, Qt::Key_F8},        {0x65, Qt::Key_F9},         {0x6D, Qt::Key_F10},
    {0x67, Qt::Key_F11},       {0x6F, Qt::Key_F12},        {0x69, Qt::Key_F13},
    {0x6B, Qt::Key_F14},       {0x71, Qt::Key_F15},        {0x6A, Qt::Key_F16},
    {0x40, Qt::Key_F17},       {0x4F, Qt::Key_F18},        {0x50, Qt::Key_F19},
    {0x5A, Qt::Key_F20},       {0x7B, Qt::Key_Left},       {0x7C, Qt::Key_Right},
    {0x7D, Qt::Key_Down},      {0x7E, Qt::Key_Up},
};

} // namespace

bool CueShortcut::operator==(const CueShortcut& other) const
{
    // All modifier bits take part, including those outside countedModifiers.
    return keyCode == other.keyCode && text::sameText(key, other.key) &&
           modifiers == other.modifiers;
}

QMap<QString, CueShortcut> CueShortcut::defaultShortcuts()
{
    struct Default {
        quint32 keyCode;
        const char16_t* key;
    };
    // Rows follow the declaration order of CueShortcutAction, because the loop uses int(action) as
    // the index; a new action needs its row here or the index runs past the end. The codes are
    // decimal: 40, 4, 3 and 35 are 0x28, 0x04, 0x03 and 0x23 in keyCodeTable, the keys K, H, F and
    // P.
    const Default table[] = {{40, u"k"}, {4, u"h"}, {3, u"f"}, {35, u"p"}};
    QMap<QString, CueShortcut> shortcuts;
    for (CueShortcutAction action : allCases<CueShortcutAction>()) {
        const Default& d = table[int(action)];
        // The flags combine to 0x100000 | 0x20000 = 0x120000.
        shortcuts.insert(rawValue(action),
                         CueShortcut{d.keyCode, QString::fromUtf16(d.key), super | shift});
    }
    return shortcuts;
}

QStringList CueShortcut::modifierNames() const
{
    // The order of these tests is the order of the names on display, not the order of the bits.
    QStringList names;
    if (modifiers & control)
        names.append(QStringLiteral("Ctrl"));
    if (modifiers & alt)
        names.append(QStringLiteral("Alt"));
    if (modifiers & shift)
        names.append(QStringLiteral("Shift"));
    if (modifiers & super)
        names.append(QStringLiteral("Super"));
    return names;
}

QString CueShortcut::displayString() const
{
    // The key is added to the list before joining, so a shortcut without modifiers shows as "K"
    // with no leading plus sign.
    return (modifierNames() << key.toUpper()).join(QLatin1Char('+'));
}

// A key outside the table, such as Tab, gives nullopt rather than 0, because 0 is the valid code
// of A.
std::optional<quint32> CueShortcut::keyCodeFor(Qt::Key key)
{
    for (const KeyCodeKey& entry : keyCodeTable) {
        if (entry.key == key)
            return entry.keyCode;
    }
    return std::nullopt;
}

// Only keyCode is consulted; the stored key text plays no part, even if it names another
// character. A code with no row, such as 0x0A, gives nullopt.
std::optional<Qt::Key> CueShortcut::qtKey() const
{
    for (const KeyCodeKey& entry : keyCodeTable) {
        if (entry.keyCode == keyCode)
            return entry.key;
    }
    return std::nullopt;
}

Qt::KeyboardModifiers CueShortcut::qtModifiers() const
{
    Qt::KeyboardModifiers held;
    if (modifiers & shift)
        held |= Qt::ShiftModifier;
    if (modifiers & control)
        held |= Qt::ControlModifier;
    if (modifiers & alt)
        held |= Qt::AltModifier;
    if (modifiers & super)
        held |= Qt::MetaModifier;
    return held;
}

size_t qHash(const CueShortcut& shortcut, size_t seed)
{
    // Canonically equivalent keys are equal, so they must hash alike.
    return qHashMulti(seed, shortcut.keyCode, shortcut.key.normalized(QString::NormalizationForm_C),
                      shortcut.modifiers);
}

QJsonObject toJson(const CueShortcut& shortcut, const JsonOptions& options)
{
    JsonWriter w(options);
    w.put("keyCode", shortcut.keyCode);
    w.put("key", shortcut.key);
    w.put("modifiers", shortcut.modifiers);
    return w.object();
}

// All three members must be present. Whether the code has a row in keyCodeTable is not checked, so
// an unknown code still decodes and shows up later as an empty qtKey.
template <> Decoded<CueShortcut> fromJson<CueShortcut>(const JsonInput& v, const JsonOptions& o)
{
    JsonReader r(v, o);
    CueShortcut shortcut;
    r.required("keyCode", shortcut.keyCode);
    r.required("key", shortcut.key);
    r.required("modifiers", shortcut.modifiers);
    return r.finish(std::move(shortcut));
}

QString actionTitle(CueShortcutAction action)
{
    switch (action) {
    case CueShortcutAction::capture:
        return QStringLiteral("Open composer");
    case CueShortcutAction::dashboard:
        return QStringLiteral("Open Dashboard");
    case CueShortcutAction::search:
        return QStringLiteral("Search cues");
    // Leaves the switch to reach the final return. With no default label, a compiler can warn when
    // a new action is not handled.
    case CueShortcutAction::pause:
        break;
    }
    return QStringLiteral("Pause / resume Pinwell");
}

bool isOneCharacter(const QString& text)
{
    if (text.isEmpty())
        return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The finder starts at 0, so its first step lands at the end of the first character. A letter
    // plus a combining accent has size 2 and boundary 2 and passes; "ab" has size 2 but boundary 1
    // and fails.
    return finder.toNextBoundary() == text.size();
}

bool isSingleLetterOrNumber(const QString& text)
{
    // Code points are needed here, not UTF-16 units: a letter beyond U+FFFF is stored as two
    // surrogates, and each taken alone would fall into the default branch and be refused.
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        // Marks pass so that an accented letter in decomposed form is accepted like its composed
        // form.
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other:
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace pinwell
