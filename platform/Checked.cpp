/*
 * Turns text into an int digit by digit, reporting bad characters and overflow alike as
 * Failure::notAnInteger with the whole text.
 */
#include "platform/Checked.h"

int parseInteger(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == n)
        throw Failure::notAnInteger(text);
    // Accumulate negatively so the most negative value fits.
    long long value = 0;
    // The bound on the magnitude is 2147483648, one above the largest int: "-2147483648" passes,
    // while "2147483648" gets through the loop and is refused after it.
    constexpr long long limit = -static_cast<long long>(std::numeric_limits<int>::min());
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            throw Failure::notAnInteger(text);
        value = value * 10 + (c - u'0');
        // Checked after each digit, so value cannot overflow long long however many digits follow.
        if (value > limit)
            throw Failure::notAnInteger(text);
    }
    if (!negative && value > std::numeric_limits<int>::max())
        throw Failure::notAnInteger(text);
    return int(negative ? -value : value);
}
