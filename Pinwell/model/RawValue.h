#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <string_view>

namespace pinwell {

// The raw texts of a stored enumeration, in declared order: specialise with a member
// `static constexpr std::array<std::u16string_view, N> texts`. Enumerators must be 0..N-1.
template <typename E> struct EnumTexts;

template <typename E>
concept HasRawValue = requires
{
    EnumTexts<E>::texts;
};

template <HasRawValue E> QString rawValue(E value)
{
    const std::u16string_view text = EnumTexts<E>::texts[std::size_t(value)];
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Exact reading: case matters, and any other text gives no value.
template <HasRawValue E> std::optional<E> fromRawValue(QStringView text)
{
    const auto& texts = EnumTexts<E>::texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (text == QStringView(texts[i].data(), qsizetype(texts[i].size())))
            return E(i);
    return std::nullopt;
}

// Every case, in declared order.
template <HasRawValue E> constexpr auto allCases()
{
    std::array<E, EnumTexts<E>::texts.size()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = E(i);
    return cases;
}

} // namespace pinwell
