/*
 * Checks in one scan from left to right whether a text is a plain number, and orders two such
 * texts by their characters. No value is converted to floating point, so no digit is lost to
 * rounding. The comparison splits its texts at sign and point without checking them, so both must
 * have passed the check first.
 */
#include "records/PlainNumber.h"

namespace {

constexpr qsizetype mostDigits = 15;

template <typename Char>
bool isDigit(Char c)
{
    return c >= '0' && c <= '9';
}

template <typename Text>
bool isPlain(Text text)
{
    qsizetype i = text.startsWith('-') ? 1 : 0;
    const qsizetype first = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    const qsizetype digits = i - first;
    // A lone "-" leaves no digit and fails; "0.5" passes, its whole part being the single "0". The
    // limit counts the digits before the point only.
    if (digits < 1 || digits > mostDigits || (digits > 1 && text[first] == '0'))
        return false;
    if (i == text.size())
        return true;
    if (text[i] != '.' || i + 1 == text.size() || text.back() == '0')
        return false;
    for (++i; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return false;
    }
    return true;
}

struct Parts
{
    bool negative;
    QStringView whole;
    QStringView fraction;
    bool isZero() const { return whole == u"0" && fraction.isEmpty(); }
};

Parts partsOf(QStringView number)
{
    const bool negative = number.startsWith(u'-');
    const QStringView digits = number.sliced(negative ? 1 : 0);
    const qsizetype point = digits.indexOf(u'.');
    return point < 0 ? Parts{negative, digits, {}} : Parts{negative, digits.first(point), digits.sliced(point + 1)};
}

int sign(int order) { return order < 0 ? -1 : order > 0 ? 1 : 0; }

// Without leading zeros the longer whole part is the larger; fractions end in
// no zero, so digit by digit, a fraction that is the start of another is the smaller.
int compareMagnitudes(const Parts &a, const Parts &b)
{
    if (a.whole.size() != b.whole.size())
        return a.whole.size() < b.whole.size() ? -1 : 1;
    if (const int order = a.whole.compare(b.whole); order != 0)
        return sign(order);
    return sign(a.fraction.compare(b.fraction));
}

} // namespace

bool isPlainNumber(QStringView text) { return isPlain(text); }

bool isPlainNumber(QByteArrayView text) { return isPlain(text); }

int comparePlainNumbers(QStringView a, QStringView b)
{
    const Parts x = partsOf(a);
    const Parts y = partsOf(b);
    // Settled before the signs are compared, or "-0" would come out smaller than "0".
    if (x.isZero() && y.isZero())
        return 0;
    if (x.negative != y.negative)
        return x.negative ? -1 : 1;
    const int magnitude = compareMagnitudes(x, y);
    // Of two negatives the larger magnitude is the smaller number: for "-10" and "-9" magnitude is
    // 1 and the result -1.
    return x.negative ? -magnitude : magnitude;
}
