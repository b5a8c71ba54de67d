#pragma once
// Every box of a window that has a length limit takes up to that many
// characters, an emoji (two UTF-16 units) as one, and never keeps half of
// one: the emoji typed as the last character that fits is kept whole, and
// one typed into a full box goes whole. A box whose own rule refuses an
// emoji refuses it whole.
#include "platform/widgets/character_limit.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>

namespace testing {

inline QStringList lengthLimitFaults(const QWidget *window)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    constexpr int kNoLimit = 32767;
    QStringList faults;
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        if (box->maxLength() >= kNoLimit)
            continue;
        const int limit = platform::widgets::characterLimit(box);
        // Digits pass every box's own rule.
        const QString fill(limit - 1, QLatin1Char('1'));
        const QSignalBlocker quiet(box); // the screen does not hear the probe
        const QString saved = box->text();
        const bool readOnly = box->isReadOnly();
        box->setReadOnly(false);
        // Whether the box's own rule takes an emoji at all.
        box->clear();
        box->insert(emoji);
        const bool refused = box->text().isEmpty();

        box->setText(fill);
        box->end(false);
        box->insert(emoji);
        const QString last = box->text();
        box->setText(fill + QLatin1Char('1'));
        box->end(false);
        box->insert(emoji);
        const QString full = box->text();

        box->setText(saved);
        box->setReadOnly(readOnly);
        const QString name = box->objectName().isEmpty() ? QStringLiteral("(a box)") : box->objectName();
        if (last != (refused ? fill : fill + emoji))
            faults << QStringLiteral("%1 (%2 characters): an emoji as the last character became %3 units")
                          .arg(name)
                          .arg(limit)
                          .arg(last.size() - fill.size());
        if (full != fill + QLatin1Char('1'))
            faults << QStringLiteral("%1 (%2 characters): an emoji typed into the full box became %3 units")
                          .arg(name)
                          .arg(limit)
                          .arg(full.size() - fill.size() - 1);
    }
    return faults;
}

} // namespace testing
