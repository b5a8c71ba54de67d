#include "core/base/value_utils.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"

#include <charconv>
#include <cmath>

namespace core {

QString TrimBlanks(QString s)
{
    // Read through a const view: a shared text is not copied to be looked at.
    const QChar *c = s.constData();
    int b = 0, e = int(s.size());
    while (b < e && c[b] == u' ')
        ++b;
    while (e > b && c[e - 1] == u' ')
        --e;
    if (b == 0 && e == s.size())
        return s; // nothing to cut: the text itself, not a copy
    return s.mid(b, e - b);
}

QVariant Nz(const QVariant &value, std::optional<bool> keepBlanks, std::optional<bool> blankAsSpace)
{
    QVariant result = QString();
    try {
        if (value.isValid() && !value.isNull())
            result = keepBlanks ? value : QVariant(TrimBlanks(CStr(value)));
    } catch (...) {
    }
    if (blankAsSpace && result.typeId() == QMetaType::QString && result.toString().isEmpty())
        result = QStringLiteral(" ");
    return result;
}

QString NzText(const QVariant &value)
{
    // A text, the common case, without the round through Nz's variant.
    if (value.typeId() == QMetaType::QString)
        return value.isNull() ? QString() : TrimBlanks(*static_cast<const QString *>(value.constData()));
    return Nz(value).toString();
}

QVariant NumOrZero(const QVariant &value)
{
    const QString text = NzText(value);
    if (isRegionalNumber(text))
        return text;
    return 0;
}

double NumOrZeroValue(const QVariant &value)
{
    // A stored number reads back from its text at 15 significant digits:
    // the same rounding, without the text.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const double v = value.toDouble();
        if (!std::isfinite(v) || v == 0.0)
            return 0.0;
        // A whole number of at most 15 digits is its own text.
        if (std::fabs(v) < 1e15 && std::trunc(v) == v)
            return v;
        char buf[64];
        const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
        double read = 0;
        std::from_chars(buf, written.ptr, read, std::chars_format::scientific);
        return v < 0 ? -read : read;
    }
    default:
        return readRegionalOrZero(NzText(value));
    }
}

QVariant NumOrBlank(const QVariant &value)
{
    const QVariant n = NumOrZero(value);
    if (CDbl(n) == 0)
        return QString();
    return n;
}

AdSoyad &adSoyad()
{
    static AdSoyad names;
    return names;
}

namespace {
// Splits at every blank: the first part and the others, each trimmed; the
// given placeholders stand for a missing part.
AdSoyad splitName(const QString &fullName, const AdSoyad &placeholders)
{
    AdSoyad names = placeholders;
    if (fullName.isEmpty())
        return names;
    const QStringList parts = fullName.split(u' ');
    names.Ad = parts.first();
    if (parts.size() >= 2) {
        QString soyad;
        for (int i = 1; i < parts.size(); ++i)
            soyad += TrimBlanks(parts[i]) + u' ';
        names.Soyad = soyad;
    }
    names.Ad = TrimBlanks(names.Ad);
    names.Soyad = TrimBlanks(names.Soyad);
    return names;
}
} // namespace

void SplitAdSoyad(const QString &fullName) { adSoyad() = splitName(fullName, AdSoyad{}); }

AdSoyad AdSoyadAyir(const QString &fullName)
{
    const QStringList words = fullName.split(u' ', Qt::SkipEmptyParts);
    return splitName(words.join(u' '), AdSoyad{QString(), QString()});
}

AdSoyad AdSoyadAyir(const QString &fullName, const QString &kartAdi, const QString &kartSoyadi)
{
    const QStringList words = fullName.split(u' ', Qt::SkipEmptyParts);
    const QStringList ad = kartAdi.split(u' ', Qt::SkipEmptyParts);
    const QStringList kart = ad + kartSoyadi.split(u' ', Qt::SkipEmptyParts);
    if (TrUpper(words.join(u' ')) != TrUpper(kart.join(u' ')))
        return AdSoyadAyir(fullName);
    return AdSoyad{words.mid(0, ad.size()).join(u' '), words.mid(ad.size()).join(u' ')};
}

} // namespace core
