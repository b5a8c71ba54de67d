#pragma once
// A series of one benchmark's times or ratios: its median, least and
// greatest.
#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>

namespace bench {

struct Sureler : QList<double> {
    // The middle value; the mean of the two middle ones for an even count.
    double ortanca() const
    {
        if (isEmpty())
            return 0;
        QList<double> v = *this;
        std::sort(v.begin(), v.end());
        const qsizetype n = v.size();
        return n % 2 ? v.at(n / 2) : (v.at(n / 2 - 1) + v.at(n / 2)) / 2;
    }
    double enAz() const { return isEmpty() ? 0 : *std::min_element(begin(), end()); }
    double enCok() const { return isEmpty() ? 0 : *std::max_element(begin(), end()); }
    QByteArray yazi() const
    {
        return QString::asprintf("%.1f ms median (min %.1f, max %.1f)", ortanca(), enAz(), enCok()).toUtf8();
    }
};

} // namespace bench
