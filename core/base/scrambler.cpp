/*
 * Each character found in the reference alphabet is replaced by the character at the same position
 * in one of six fixed tables, and the table's digit is appended so that Descramble can pick the
 * same table back. Characters outside the alphabet pass through unchanged both ways, and each
 * table must be at least as long as the reference for at() to stay in range.
 */
#include "core/base/scrambler.h"

#include <QRandomGenerator>

namespace core {

namespace {

const QString &reference()
{
    static const QString r = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÇĞİÖŞÜçğıöşü");
    return r;
}

const QString &table(int t)
{
    static const QString tables[6] = {
        QStringLiteral("aEİşOtdçmq063yĞcüK1vl2HZÇJDAÜNBhPÖCzSxFn9ubUj4w8kWQöo7pfTğRVIGYe5ıXsrgŞLMi"),
        QStringLiteral("nQwaİfSzVbşNöÖXvMĞ2ÜkYhIRtrŞAp9m8s15Zyuq047PgUıO6ÇEKçTxdğoJjlDieCBLüFHG3cW"),
        QStringLiteral("6UctMplfzixLQPCS7eş403ĞdöbZBıüOmyKXwJ5svğçHÖnFRkŞqjYTDVA2GÜW9İI1uEN8Çarhgo"),
        QStringLiteral("ÖuSRs4YUk8rNW17IÇyıxizQ5qĞgcdüta69ovbÜJOMCmöGşHXFPeçhpŞ0AKBnLjTwZ3İEğ2fVDl"),
        QStringLiteral("ÜtÖBVdfğF3GjMWvöu4bx2şi7nqs5ye9hrRX1UmHw0ÇOoASçpŞĞlZİY6CıEüN8TPazDgQkcJILK"),
        QStringLiteral("IwSV5ZçkEsY0qgXı6ĞtvzÜm4rO9ŞMF1dİA2xW7uKLelUDBhTcğpRyöÇN38bnGÖaüoCHşJfPjQi"),
    };
    return tables[t];
}

} // namespace

QString ScrambleWith(const QString &plain, int t)
{
    // A blank value, or a table outside 0..5, gives the empty text.
    if (plain.trimmed().isEmpty() || t < 0 || t > 5)
        return QString();
    QString out;
    out.reserve(plain.size() + 1);
    for (const QChar c : plain) {
        const qsizetype p = reference().indexOf(c);
        out += p >= 0 ? table(t).at(p) : c;
    }
    // The table number is the last character: table 3 appends '3'.
    return out + QChar(u'0' + t);
}

QString Scramble(const QString &plain)
{
    return ScrambleWith(plain, int(QRandomGenerator::global()->bounded(6)));
}

QString Descramble(const QString &stored)
{
    // A form needs at least one character besides the table digit.
    if (stored.size() < 2)
        return QString();
    const QChar last = stored.back();
    // A last character that is no digit reads as table 0 and is still dropped.
    const int t = (last >= u'0' && last <= u'9') ? last.unicode() - u'0' : 0;
    const QString body = stored.left(stored.size() - 1);
    // Digits 6..9 name no table, so the body comes back as stored.
    if (t > 5)
        return body;
    QString out;
    out.reserve(body.size());
    for (const QChar c : body) {
        const qsizetype p = table(t).indexOf(c);
        out += p >= 0 ? reference().at(p) : c;
    }
    return out;
}

} // namespace core
