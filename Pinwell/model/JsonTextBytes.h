#pragma once

#include <QtGlobal>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pinwell {

// Where the run of bytes from `at` that need no second look inside a JSON string ends: printable
// ASCII other than the quote and the backslash. Most of a cue file's bytes are such runs; they
// are passed over sixteen at a time where the processor allows.
inline qsizetype endOfPlainJsonRun(const char* data, qsizetype size, qsizetype at)
{
#ifdef __SSE2__
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    // Signed: bytes from 0x80 count as below 0x20 too.
    const __m128i firstPrintable = _mm_set1_epi8(0x20);
    while (size - at >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
            _mm_cmplt_epi8(bytes, firstPrintable));
        const int mask = _mm_movemask_epi8(special);
        if (mask != 0)
            return at + __builtin_ctz(unsigned(mask));
        at += 16;
    }
#endif
    while (at < size) {
        const auto c = static_cast<unsigned char>(data[at]);
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\')
            break;
        ++at;
    }
    return at;
}

// The length of the well-formed UTF-8 sequence at `at` (no overlong form, surrogate or code point
// past U+10FFFF), or 0 where there is none.
inline int strictUtf8SequenceLength(const char* data, qsizetype size, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(data[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (size - at < length || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xbf)
            return 0;
    }
    return length;
}

} // namespace pinwell
